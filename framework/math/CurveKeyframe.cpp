/*
 * Compares, hashes and copies a curve key through its five fields. CompareTo looks at the position
 * alone, so two keys can tie in order and still be unequal under OperatorEqual.
 */
#include "framework/math/CurveKeyframe.h"

#include <cmath>

#include "framework/math/FloatHash.h"

namespace fw {

std::shared_ptr<CurveKeyframe> CurveKeyframe::Clone() const {
    return std::make_shared<CurveKeyframe>(position_, value_, tangentIn_, tangentOut_, continuity_);
}

std::int32_t CurveKeyframe::CompareTo(const CurveKeyframe& other) const noexcept {
    const bool thisNan = std::isnan(position_);
    const bool otherNan = std::isnan(other.position_);
    if (thisNan || otherNan) {
        // Only this NaN gives 1, only the other gives -1, and both give 0.
        return static_cast<std::int32_t>(thisNan) - static_cast<std::int32_t>(otherNan);
    }
    if (position_ < other.position_) {
        return -1;
    }
    return position_ > other.position_ ? 1 : 0;
}

bool CurveKeyframe::OperatorEqual(const CurveKeyframe* a, const CurveKeyframe* b) noexcept {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->position_ == b->position_ && a->value_ == b->value_ && a->tangentIn_ == b->tangentIn_ &&
           a->tangentOut_ == b->tangentOut_ && a->continuity_ == b->continuity_;
}

bool CurveKeyframe::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for another held type instead of throwing, which
    // this noexcept method needs.
    const auto* key = std::any_cast<std::shared_ptr<CurveKeyframe>>(&other);
    return key != nullptr && *key != nullptr && OperatorEqual(this, key->get());
}

std::int32_t CurveKeyframe::GetHashCode() const noexcept {
    // Follows the settable fields, so the hash changes when the value, a tangent or the continuity
    // does.
    return HashFloat(position_) ^ HashFloat(value_) ^ HashFloat(tangentIn_) ^ HashFloat(tangentOut_) ^
           static_cast<std::int32_t>(continuity_);
}

}  // namespace fw

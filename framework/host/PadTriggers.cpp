/*
 * Limits trigger values on construction and provides comparison, hashing and text for the pair.
 */
#include "framework/host/PadTriggers.h"

#include "framework/host/InputTextParts.h"
#include "framework/math/FloatHash.h"
#include "framework/math/FloatText.h"

namespace fw {
namespace {

// NaN fails both comparisons and is returned as it came; infinities end at 0 or 1.
float ClampTrigger(float value) noexcept {
    if (value < 0.0f) {
        return 0.0f;
    }
    if (value > 1.0f) {
        return 1.0f;
    }
    return value;
}

}  // namespace

PadTriggers::PadTriggers(float left, float right) noexcept : Left(ClampTrigger(left)), Right(ClampTrigger(right)) {}

bool PadTriggers::EqualsObject(const std::any& other) const noexcept {
    // An empty or differently typed value gives null here, so the result is false without an
    // exception.
    const auto* triggers = std::any_cast<PadTriggers>(&other);
    return triggers != nullptr && OperatorEqual(*this, *triggers);
}

std::int32_t PadTriggers::GetHashCode() const noexcept { return HashCombine397(HashFloat(Left), HashFloat(Right)); }

std::string PadTriggers::ToString() const {
    return "{Left:" + FloatText(Left) + " Right:" + FloatText(Right) + InputTextParts::Close;
}

}  // namespace fw

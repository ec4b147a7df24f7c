#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "framework/math/KeyContinuity.h"

namespace fw {

// One key of a KeyframeCurve. Keys are shared by reference (std::shared_ptr): the same key object
// may sit in several key lists (a curve and its clone), and changing its value, tangents or
// continuity changes every curve that holds it. The position is fixed at construction, since the
// lists that hold the key keep it ordered by position.
class CurveKeyframe {
public:
    CurveKeyframe() noexcept = default;
    CurveKeyframe(float position, float value) noexcept : position_(position), value_(value) {}
    CurveKeyframe(float position, float value, float tangentIn, float tangentOut) noexcept
        : position_(position), tangentIn_(tangentIn), tangentOut_(tangentOut), value_(value) {}
    CurveKeyframe(float position, float value, float tangentIn, float tangentOut, KeyContinuity continuity) noexcept
        : continuity_(continuity), position_(position), tangentIn_(tangentIn), tangentOut_(tangentOut),
          value_(value) {}

    // A key has identity; Clone makes a separate one.
    CurveKeyframe(const CurveKeyframe&) = delete;
    CurveKeyframe& operator=(const CurveKeyframe&) = delete;

    float Position() const noexcept { return position_; }
    float Value() const noexcept { return value_; }
    void SetValue(float value) noexcept { value_ = value; }
    float TangentIn() const noexcept { return tangentIn_; }
    void SetTangentIn(float value) noexcept { tangentIn_ = value; }
    float TangentOut() const noexcept { return tangentOut_; }
    void SetTangentOut(float value) noexcept { tangentOut_ = value; }
    KeyContinuity Continuity() const noexcept { return continuity_; }
    void SetContinuity(KeyContinuity value) noexcept { continuity_ = value; }

    std::shared_ptr<CurveKeyframe> Clone() const;

    // Orders by position: negative, zero or positive. NaN positions sort after every number and
    // equal to each other, so a key list stays totally ordered even when such keys are added.
    std::int32_t CompareTo(const CurveKeyframe& other) const noexcept;

    // Both null: equal; one null: unequal; else position, value, tangents (exact float comparison)
    // and continuity all equal.
    static bool OperatorEqual(const CurveKeyframe* a, const CurveKeyframe* b) noexcept;
    static bool OperatorNotEqual(const CurveKeyframe* a, const CurveKeyframe* b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool Equals(const CurveKeyframe* other) const noexcept { return OperatorEqual(this, other); }
    // True only for a std::shared_ptr<CurveKeyframe> holding an equal key.
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;

private:
    KeyContinuity continuity_ = KeyContinuity::Smooth;
    float position_ = 0.0f;
    float tangentIn_ = 0.0f;
    float tangentOut_ = 0.0f;
    float value_ = 0.0f;
};

}  // namespace fw

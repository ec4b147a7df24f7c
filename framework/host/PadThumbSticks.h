#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/host/PadButton.h"
#include "framework/host/StickDeadZone.h"
#include "framework/math/Vec2f.h"

namespace fw {

// The two analogue sticks of a gamepad state, shaped by their dead-zone modes, and the stick-direction
// flags taken from the raw positions before shaping.
struct PadThumbSticks {
    // Also the thresholds of the stick-direction flags (bit patterns 0x3E75C28F and 0x3E87AE14).
    static constexpr float LeftDeadZone = 0.24f;
    static constexpr float RightDeadZone = 0.265f;

    PadButton StickButtons = PadButton::None;
    Vec2f Left;
    Vec2f Right;

    constexpr PadThumbSticks() noexcept = default;
    PadThumbSticks(Vec2f left, Vec2f right) noexcept
        : PadThumbSticks(left, right, StickDeadZone::None, StickDeadZone::None) {}
    PadThumbSticks(Vec2f left, Vec2f right, StickDeadZone leftMode, StickDeadZone rightMode) noexcept;

    static Vec2f ApplyDeadZone(StickDeadZone mode, float deadZone, Vec2f value) noexcept;
    // Both components through AxisDeadZone, without clamping.
    static Vec2f PerAxisDeadZone(Vec2f value, float deadZone) noexcept;
    static float AxisDeadZone(float value, float deadZone) noexcept;
    // The radially shaped vector, without the unit-length limit.
    static Vec2f RadialDeadZone(Vec2f value, float deadZone) noexcept;

    static bool OperatorEqual(const PadThumbSticks& a, const PadThumbSticks& b) noexcept {
        return a.Left == b.Left && a.Right == b.Right;
    }
    static bool OperatorNotEqual(const PadThumbSticks& a, const PadThumbSticks& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const PadThumbSticks& a, const PadThumbSticks& b) noexcept { return OperatorEqual(a, b); }
};

}  // namespace fw

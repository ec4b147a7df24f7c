#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace fw {

// The two analogue triggers of a gamepad state, 0..1.
struct PadTriggers {
    float Left = 0.0f;
    float Right = 0.0f;

    constexpr PadTriggers() noexcept = default;
    // Clamps each value to 0..1; a NaN stays NaN. Writing the fields afterwards does not clamp.
    PadTriggers(float left, float right) noexcept;

    static bool OperatorEqual(const PadTriggers& a, const PadTriggers& b) noexcept {
        return a.Left == b.Left && a.Right == b.Right;
    }
    static bool OperatorNotEqual(const PadTriggers& a, const PadTriggers& b) noexcept { return !OperatorEqual(a, b); }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const PadTriggers& a, const PadTriggers& b) noexcept { return OperatorEqual(a, b); }
};

}  // namespace fw

#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/host/ButtonPressState.h"

namespace fw {

// One hat of a joystick-style device.
struct StickDeviceHat {
    ButtonPressState Down = ButtonPressState::Released;
    ButtonPressState Left = ButtonPressState::Released;
    ButtonPressState Right = ButtonPressState::Released;
    ButtonPressState Up = ButtonPressState::Released;

    static bool OperatorEqual(const StickDeviceHat& a, const StickDeviceHat& b) noexcept {
        return a.Down == b.Down && a.Left == b.Left && a.Right == b.Right && a.Up == b.Up;
    }
    static bool OperatorNotEqual(const StickDeviceHat& a, const StickDeviceHat& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    // 1 down, 2 right, 4 up, 8 left: not the order of the gamepad's direction pad.
    std::int32_t GetHashCode() const noexcept;
    // The digits of Left, Up, Right, Down.
    std::string ToString() const;

    friend bool operator==(const StickDeviceHat& a, const StickDeviceHat& b) noexcept { return OperatorEqual(a, b); }
};

}  // namespace fw

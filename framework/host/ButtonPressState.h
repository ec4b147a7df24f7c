#pragma once

#include <cstdint>

namespace fw {

// State of one button or direction, as the mouse, gamepad and joystick getters report it.
enum class ButtonPressState : std::int32_t {
    Released = 0,
    Pressed = 1,
};

}  // namespace fw

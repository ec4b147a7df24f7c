/*
 * Converts one set of raw SDL readings into an extended gamepad profile and keeps no state of its
 * own. ToExtendedGamepad picks values by SDL's enum numbers, scales sticks and triggers to floats,
 * and gives each button, trigger and direction both a value and a pressed flag.
 */
#include "platform/gamecontroller/SdlControllerMapping.h"

#include <SDL2/SDL_gamecontroller.h>

namespace platform {
namespace {

// The reader fills these arrays by counting up to SDL's own maxima, so an SDL with more buttons or
// axes must fail to build instead of writing past their ends.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= SdlControllerReadings::ButtonCount);
static_assert(SDL_CONTROLLER_AXIS_MAX <= SdlControllerReadings::AxisCount);

ControllerButtonInput Digital(bool pressed) { return {pressed, pressed ? 1.0f : 0.0f}; }

ControllerButtonInput Analogue(float value, float threshold) { return {value >= threshold, value}; }

// Splits a stick into four one-sided directions: x -0.6 and y 0.3 give left 0.6, pressed, and up
// 0.3, not pressed, with right and down at 0.
ControllerDirectionPad Stick(float x, float y) {
    ControllerDirectionPad pad;
    pad.xAxis.value = x;
    pad.yAxis.value = y;
    const float t = SdlControllerMapping::StickPressThreshold;
    pad.up = Analogue(y > 0.0f ? y : 0.0f, t);
    pad.down = Analogue(y < 0.0f ? -y : 0.0f, t);
    pad.right = Analogue(x > 0.0f ? x : 0.0f, t);
    pad.left = Analogue(x < 0.0f ? -x : 0.0f, t);
    return pad;
}

}  // namespace

// The int16 range is lopsided: -32768 / 32767 falls just below -1, so only the lower end needs a
// clamp.
float SdlControllerMapping::StickAxis(std::int16_t raw) noexcept {
    const float value = static_cast<float>(raw) / 32767.0f;
    return value < -1.0f ? -1.0f : value;
}

// A negative reading counts as released. Raw 3277 gives just over 0.1 and is pressed later on;
// 3276 is not.
float SdlControllerMapping::TriggerAxis(std::int16_t raw) noexcept {
    const float value = static_cast<float>(raw) / 32767.0f;
    return value < 0.0f ? 0.0f : value;
}

ExtendedGamepad SdlControllerMapping::ToExtendedGamepad(const SdlControllerReadings& readings) noexcept {
    const auto button = [&](SDL_GameControllerButton b) { return Digital(readings.buttons[static_cast<int>(b)]); };
    const auto axis = [&](SDL_GameControllerAxis a) { return readings.axes[static_cast<int>(a)]; };

    ExtendedGamepad pad;
    pad.buttonA = button(SDL_CONTROLLER_BUTTON_A);
    pad.buttonB = button(SDL_CONTROLLER_BUTTON_B);
    pad.buttonX = button(SDL_CONTROLLER_BUTTON_X);
    pad.buttonY = button(SDL_CONTROLLER_BUTTON_Y);
    pad.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    pad.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.buttonMenu = button(SDL_CONTROLLER_BUTTON_START);
    pad.buttonOptions = button(SDL_CONTROLLER_BUTTON_BACK);
    pad.leftTrigger = Analogue(TriggerAxis(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)), TriggerPressThreshold);
    pad.rightTrigger = Analogue(TriggerAxis(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)), TriggerPressThreshold);

    pad.dpad.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.dpad.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.dpad.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.dpad.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Opposite directions held together cancel to 0 on the axis, though both stay pressed.
    pad.dpad.xAxis.value = (pad.dpad.right.isPressed ? 1.0f : 0.0f) - (pad.dpad.left.isPressed ? 1.0f : 0.0f);
    pad.dpad.yAxis.value = (pad.dpad.up.isPressed ? 1.0f : 0.0f) - (pad.dpad.down.isPressed ? 1.0f : 0.0f);

    // SDL's stick Y grows downwards; the profile's grows upwards.
    pad.leftThumbstick =
        Stick(StickAxis(axis(SDL_CONTROLLER_AXIS_LEFTX)), -StickAxis(axis(SDL_CONTROLLER_AXIS_LEFTY)));
    pad.rightThumbstick =
        Stick(StickAxis(axis(SDL_CONTROLLER_AXIS_RIGHTX)), -StickAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY)));
    return pad;
}

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>

#include "platform/gamecontroller/ControllerElements.h"

namespace platform {

// The raw readings of one SDL game controller: its buttons and axes in SDL's own numbering.
struct SdlControllerReadings {
    static constexpr int ButtonCount = 21;  // SDL_CONTROLLER_BUTTON_MAX of the SDL release we build on
    static constexpr int AxisCount = 6;     // SDL_CONTROLLER_AXIS_MAX
    std::array<bool, ButtonCount> buttons{};
    std::array<std::int16_t, AxisCount> axes{};
};

// Turns SDL readings into the extended profile: axes scaled to -1..1 with Y up positive, triggers to
// 0..1, Start as the menu button and Back as the options button.
class SdlControllerMapping {
public:
    // A trigger counts as pressed from this deflection on.
    static constexpr float TriggerPressThreshold = 0.1f;
    // A stick direction counts as pressed from this deflection on.
    static constexpr float StickPressThreshold = 0.5f;

    static ExtendedGamepad ToExtendedGamepad(const SdlControllerReadings& readings) noexcept;
    static float StickAxis(std::int16_t raw) noexcept;
    static float TriggerAxis(std::int16_t raw) noexcept;
};

}  // namespace platform

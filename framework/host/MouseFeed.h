#pragma once

#include <cstdint>

namespace fw {

// Where the desktop backend hands in mouse events, positions in drawable pixels. They update the
// primary window's mouse snapshot, and the primary button also acts as a touch (touch id 1) for the
// touch panel, which takes it in when its mouse-as-touch or mouse-gesture setting is on. The
// backend leaves out the mouse events the system makes up from fingers, which come as fingers.
// Without a primary window nothing happens. Main thread only.
class MouseFeed {
public:
    // Buttons by the desktop's common numbering (the one SDL and X11 use too): see the constants.
    static void ButtonDown(std::int32_t button, std::int32_t x, std::int32_t y);
    static void ButtonUp(std::int32_t button, std::int32_t x, std::int32_t y);
    static void Motion(std::int32_t x, std::int32_t y);
    // Wheel steps; one step is 120 scroll units.
    static void Wheel(std::int32_t horizontalSteps, std::int32_t verticalSteps);
    // Lets go of every button (the window lost the mouse while a button was held).
    static void ReleaseButtons();

    static constexpr std::int32_t PrimaryButton = 1;
    static constexpr std::int32_t MiddleButton = 2;
    static constexpr std::int32_t SecondaryButton = 3;
    static constexpr std::int32_t FirstExtraButton = 4;
    static constexpr std::int32_t SecondExtraButton = 5;

    static constexpr std::int32_t MouseNativeId = INT32_MIN;
    static constexpr std::int32_t ScrollUnitsPerStep = 120;
};

}  // namespace fw

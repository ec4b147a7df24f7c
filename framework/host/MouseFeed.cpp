/*
 * Applies desktop mouse events to the primary window's PointerSnapshot and turns the primary
 * button's presses, drags and releases into touch events. Each call fetches the window afresh, and
 * the touch-reporting ones consult Bit1 of the snapshot first. That bit is the one record here of
 * whether the mouse touch is down, so code that changes it must also report the matching touch
 * change.
 */
#include "framework/host/MouseFeed.h"

#include "framework/host/GameWindowBase.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"

namespace fw {
namespace {

// The desktop numbers the middle button 2 and the secondary 3; the snapshot keeps the secondary in
// bit 1 and the middle in bit 2.
std::uint8_t BitOf(std::int32_t button) noexcept {
    switch (button) {
        case MouseFeed::PrimaryButton: return PointerSnapshot::Bit1;
        case MouseFeed::MiddleButton: return PointerSnapshot::Bit2;
        case MouseFeed::SecondaryButton: return PointerSnapshot::Bit3;
        case MouseFeed::FirstExtraButton: return PointerSnapshot::Bit4;
        case MouseFeed::SecondExtraButton: return PointerSnapshot::Bit5;
        // A button outside the known five maps to no bit, so its events still move the pointer but
        // leave Buttons as it was.
        default: return 0;
    }
}

// Adds modulo 2^32, because signed overflow would be undefined: 2147483600 plus 120 gives
// -2147483576.
std::int32_t AddWrapping(std::int32_t a, std::int64_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void MouseFeed::ButtonDown(std::int32_t button, std::int32_t x, std::int32_t y) {
    GameWindowBase* window = PointerInput::PrimaryWindow();
    if (window == nullptr) {
        return;
    }
    PointerSnapshot& mouse = window->MouseState();
    mouse.X = x;
    mouse.Y = y;
    // Read before the bit is set, so a second down without an up in between sends no second
    // Pressed.
    const bool wasDown = (mouse.Buttons & PointerSnapshot::Bit1) != 0;
    mouse.Buttons = static_cast<std::uint8_t>(mouse.Buttons | BitOf(button));
    if (button == PrimaryButton && !wasDown) {
        TouchInputFacade::AddEvent(MouseNativeId, TouchPointState::Pressed,
                                   Vec2f(static_cast<float>(x), static_cast<float>(y)), true);
    }
}

void MouseFeed::ButtonUp(std::int32_t button, std::int32_t x, std::int32_t y) {
    GameWindowBase* window = PointerInput::PrimaryWindow();
    if (window == nullptr) {
        return;
    }
    PointerSnapshot& mouse = window->MouseState();
    mouse.X = x;
    mouse.Y = y;
    // Read before the bit is cleared, so an up with no earlier down, or one that comes after
    // ReleaseButtons, sends no Released.
    const bool wasDown = (mouse.Buttons & PointerSnapshot::Bit1) != 0;
    mouse.Buttons = static_cast<std::uint8_t>(mouse.Buttons & ~BitOf(button));
    if (button == PrimaryButton && wasDown) {
        TouchInputFacade::AddEvent(MouseNativeId, TouchPointState::Released,
                                   Vec2f(static_cast<float>(x), static_cast<float>(y)), true);
    }
}

void MouseFeed::Motion(std::int32_t x, std::int32_t y) {
    GameWindowBase* window = PointerInput::PrimaryWindow();
    if (window == nullptr) {
        return;
    }
    PointerSnapshot& mouse = window->MouseState();
    mouse.X = x;
    mouse.Y = y;
    // Motion without the primary button held updates the position but reports no touch.
    if ((mouse.Buttons & PointerSnapshot::Bit1) != 0) {
        TouchInputFacade::AddEvent(MouseNativeId, TouchPointState::Moved,
                                   Vec2f(static_cast<float>(x), static_cast<float>(y)), true);
    }
}

void MouseFeed::Wheel(std::int32_t horizontalSteps, std::int32_t verticalSteps) {
    GameWindowBase* window = PointerInput::PrimaryWindow();
    if (window == nullptr) {
        return;
    }
    PointerSnapshot& mouse = window->MouseState();
    // Widened to 64 bits before multiplying: 20000000 steps times 120 is 2400000000, which does
    // not fit in 32 signed bits.
    mouse.ScrollValue = AddWrapping(mouse.ScrollValue, std::int64_t{verticalSteps} * ScrollUnitsPerStep);
    mouse.HorizontalScrollValue =
        AddWrapping(mouse.HorizontalScrollValue, std::int64_t{horizontalSteps} * ScrollUnitsPerStep);
}

void MouseFeed::ReleaseButtons() {
    GameWindowBase* window = PointerInput::PrimaryWindow();
    if (window == nullptr) {
        return;
    }
    PointerSnapshot& mouse = window->MouseState();
    // No event brings a position here, so the release is reported where the mouse was last seen.
    // The test must come before Buttons is cleared, or the touch would stay down.
    if ((mouse.Buttons & PointerSnapshot::Bit1) != 0) {
        TouchInputFacade::AddEvent(MouseNativeId, TouchPointState::Released,
                                   Vec2f(static_cast<float>(mouse.X), static_cast<float>(mouse.Y)), true);
    }
    mouse.Buttons = 0;
}

}  // namespace fw

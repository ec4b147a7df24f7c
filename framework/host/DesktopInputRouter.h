#pragma once

namespace platform {
struct InputEvent;
}  // namespace platform

namespace fw {

// Hands the display driver's input events to the input devices: keys to KeyboardFeed, the mouse to
// MouseFeed, fingers to TouchFeed, typed text to the primary window's TextTyped, one character at a
// time. When the window loses focus, held keys and buttons are let go,
// since their releases will go elsewhere. Main thread only.
class DesktopInputRouter {
public:
    static void Route(const platform::InputEvent& event);
    // Makes Route the handler of the platform's input event sink (the platform does this when it
    // is built); Uninstall removes it again.
    static void Install();
    static void Uninstall();
};

}  // namespace fw

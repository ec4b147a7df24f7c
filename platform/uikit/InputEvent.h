#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One input event from the display driver, already in the terms the game's input devices take:
// keys as USB HID keyboard usage numbers, mouse and finger positions in the pixels of the frame
// the window shows (its drawable pixels unless the frame is letterboxed in a resized window), mouse
// buttons by the common desktop numbering (1 primary, 2 middle, 3 secondary, 4 and 5 extra).
struct InputEvent {
    enum class Kind : std::int32_t {
        KeyDown,
        KeyUp,
        MouseButtonDown,
        MouseButtonUp,
        MouseMotion,
        MouseWheel,
        FingerDown,
        FingerMotion,
        FingerUp,
        // The window lost the keyboard and mouse: releases of what is held will not arrive.
        FocusLost,
        // Text the user typed (after the keyboard layout and any input method), in Text.
        TextTyped,
    };

    Kind EventKind = Kind::KeyDown;
    std::int32_t KeyUsage = 0;
    std::int32_t Button = 0;
    // Mouse position in pixels, or the wheel's steps (X right, Y away from the user).
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int64_t FingerId = 0;
    float FingerX = 0.0f;
    float FingerY = 0.0f;
    // UTF-8.
    std::string Text;
};

}  // namespace platform

#pragma once

#include "platform/uikit/InputEvent.h"

union SDL_Event;

namespace platform {

// Turns SDL's input events into input events for the game. SDL scancodes are the USB HID keyboard
// usage numbers, so keys pass through. Mouse coordinates (window points) and finger coordinates
// (0..1 of the window) become drawable pixels and then, where the window shows a frame of its own
// size letterboxed, the frame's pixels: a press on a bar is no input, and other positions on a bar
// are clamped to the frame's edge. The mouse events SDL makes up from fingers are left out: the
// fingers arrive as fingers.
class SdlInputTranslation {
public:
    struct WindowSize {
        int width = 0;
        int height = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        // The frame the window shows, in pixels; 0: the frame fills the drawable.
        int frameWidth = 0;
        int frameHeight = 0;
    };

    // False for events that carry no input for the game.
    static bool Translate(const SDL_Event& event, const WindowSize& size, InputEvent& out);
};

}  // namespace platform

#pragma once

#include "platform/uikit/InputEvent.h"

union SDL_Event;

namespace platform {

// Turns SDL's input events into input events for the game. SDL scancodes are the USB HID keyboard
// usage numbers, so keys pass through. Mouse coordinates (window points) and finger coordinates
// (0..1 of the window) become drawable pixels. The mouse events SDL makes up from fingers are left
// out: the fingers arrive as fingers.
class SdlInputTranslation {
public:
    struct WindowSize {
        int width = 0;
        int height = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
    };

    // False for events that carry no input for the game.
    static bool Translate(const SDL_Event& event, const WindowSize& size, InputEvent& out);
};

}  // namespace platform

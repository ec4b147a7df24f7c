#include "platform/backend/sdl/SdlInputTranslation.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Window points to drawable pixels; a window without a known drawable size is taken as 1:1.
std::int32_t ToPixels(std::int32_t points, int size, int pixelSize) {
    if (size <= 0 || pixelSize <= 0 || size == pixelSize) {
        return points;
    }
    const double pixels = std::floor(static_cast<double>(points) * pixelSize / size);
    if (!(pixels >= -2147483648.0)) {
        return INT32_MIN;
    }
    if (pixels > 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(pixels);
}

float FingerToPixels(float fraction, int size, int pixelSize) {
    const int pixels = pixelSize > 0 ? pixelSize : size;
    return std::isfinite(fraction) ? fraction * static_cast<float>(pixels) : 0.0f;
}

std::int32_t Negated(std::int32_t steps, bool negate) {
    if (!negate) {
        return steps;
    }
    return steps == INT32_MIN ? INT32_MAX : -steps;
}

}  // namespace

bool SdlInputTranslation::Translate(const SDL_Event& event, const WindowSize& size, InputEvent& out) {
    out = InputEvent{};
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.EventKind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.KeyUsage = static_cast<std::int32_t>(event.key.keysym.scancode);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            out.EventKind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseButtonDown
                                                              : InputEvent::Kind::MouseButtonUp;
            out.Button = event.button.button;
            out.X = ToPixels(event.button.x, size.width, size.pixelWidth);
            out.Y = ToPixels(event.button.y, size.height, size.pixelHeight);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            out.EventKind = InputEvent::Kind::MouseMotion;
            out.X = ToPixels(event.motion.x, size.width, size.pixelWidth);
            out.Y = ToPixels(event.motion.y, size.height, size.pixelHeight);
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            // A flipped wheel reports its steps negated; the game wants them as the user meant them.
            const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            out.EventKind = InputEvent::Kind::MouseWheel;
            out.X = Negated(event.wheel.x, flipped);
            out.Y = Negated(event.wheel.y, flipped);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.EventKind = event.type == SDL_FINGERDOWN     ? InputEvent::Kind::FingerDown
                            : event.type == SDL_FINGERMOTION ? InputEvent::Kind::FingerMotion
                                                             : InputEvent::Kind::FingerUp;
            out.FingerId = event.tfinger.fingerId;
            out.FingerX = FingerToPixels(event.tfinger.x, size.width, size.pixelWidth);
            out.FingerY = FingerToPixels(event.tfinger.y, size.height, size.pixelHeight);
            return true;
        case SDL_TEXTINPUT:
            out.EventKind = InputEvent::Kind::TextTyped;
            out.Text.assign(event.text.text, ::strnlen(event.text.text, sizeof event.text.text));
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
                return false;
            }
            out.EventKind = InputEvent::Kind::FocusLost;
            return true;
        default:
            return false;
    }
}

}  // namespace platform

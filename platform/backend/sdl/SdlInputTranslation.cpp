/*
 * Turns one SDL event into one InputEvent and keeps nothing between calls. Translate clears the
 * output, picks the case by event type and hands positions to a mouse or a finger helper. Both
 * helpers scale to drawable pixels first and then, when a frame size is set, go through Letterbox
 * to the frame's pixels. They answer whether the position lay inside the frame, and Translate
 * weighs that against the event type. The output can be partly filled when the answer is false, so
 * the return value decides whether to use it.
 */
#include "platform/backend/sdl/SdlInputTranslation.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/backend/sdl/Letterbox.h"

namespace platform {

namespace {

// Window points to drawable pixels; a window without a known drawable size is taken as 1:1.
std::int32_t ToPixels(std::int32_t points, int size, int pixelSize) {
    // Besides saving work when both sizes agree, this keeps a zero size out of the division below.
    if (size <= 0 || pixelSize <= 0 || size == pixelSize) {
        return points;
    }
    // Floor keeps positions left of or above the window negative: at 3 points to 2 pixels, -1
    // becomes floor(-0.67) = -1, where truncation would give 0, a position inside.
    const double pixels = std::floor(static_cast<double>(points) * pixelSize / size);
    // The range is tested while the value is still a double, because converting one that does not
    // fit is undefined. The negated comparison would catch a NaN too.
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
    // A NaN or infinite fraction becomes 0, so the later mapping works on an ordinary number; 0.5
    // of 1920 pixels gives 960.
    return std::isfinite(fraction) ? fraction * static_cast<float>(pixels) : 0.0f;
}

bool HasFrame(const SdlInputTranslation::WindowSize& size) { return size.frameWidth > 0 && size.frameHeight > 0; }

// Drawable pixels to the frame's pixels, clamped to the frame; false on a bar.
bool ToFrame(double x, double y, const SdlInputTranslation::WindowSize& size, double& frameX, double& frameY) {
    // Falls back to the window size just as ToPixels and FingerToPixels do, so the position and
    // the letterbox are in the same units.
    const int width = size.pixelWidth > 0 ? size.pixelWidth : size.width;
    const int height = size.pixelHeight > 0 ? size.pixelHeight : size.height;
    const Letterbox fit = Letterbox::Fit(size.frameWidth, size.frameHeight, width, height);
    return fit.ToFrame(x, y, size.frameWidth, size.frameHeight, frameX, frameY);
}

// A mouse position in the frame; false when it lies on a bar.
bool MouseToFrame(std::int32_t x, std::int32_t y, const SdlInputTranslation::WindowSize& size, InputEvent& out) {
    // X and Y hold drawable pixels at first and are the input to ToFrame below, which replaces
    // them with frame pixels.
    out.X = ToPixels(x, size.width, size.pixelWidth);
    out.Y = ToPixels(y, size.height, size.pixelHeight);
    if (!HasFrame(size)) {
        // Without a frame nothing is clamped, so a position outside the window is passed on as it
        // is.
        return true;
    }
    double frameX = 0.0;
    double frameY = 0.0;
    const bool inside = ToFrame(out.X, out.Y, size, frameX, frameY);
    // Floor picks the pixel that contains the point: 12.7 lies in pixel 12.
    out.X = static_cast<std::int32_t>(std::floor(frameX));
    out.Y = static_cast<std::int32_t>(std::floor(frameY));
    return inside;
}

bool FingerToFrame(float x, float y, const SdlInputTranslation::WindowSize& size, InputEvent& out) {
    out.FingerX = FingerToPixels(x, size.width, size.pixelWidth);
    out.FingerY = FingerToPixels(y, size.height, size.pixelHeight);
    if (!HasFrame(size)) {
        return true;
    }
    double frameX = 0.0;
    double frameY = 0.0;
    const bool inside = ToFrame(out.FingerX, out.FingerY, size, frameX, frameY);
    // Still inside the frame once in single precision.
    out.FingerX = std::min(static_cast<float>(frameX), std::nextafter(static_cast<float>(size.frameWidth), 0.0f));
    // A double just under a height of 480 can round up to 480.0f, one past the last row; nextafter
    // gives the largest float below 480 as the upper bound.
    out.FingerY = std::min(static_cast<float>(frameY), std::nextafter(static_cast<float>(size.frameHeight), 0.0f));
    return inside;
}

std::int32_t Negated(std::int32_t steps, bool negate) {
    if (!negate) {
        return steps;
    }
    // The lowest 32-bit value has no positive counterpart, so it becomes the highest one instead
    // of overflowing.
    return steps == INT32_MIN ? INT32_MAX : -steps;
}

}  // namespace

bool SdlInputTranslation::Translate(const SDL_Event& event, const WindowSize& size, InputEvent& out) {
    // A caller may reuse one object, so text or coordinates from an earlier event must not show
    // through.
    out = InputEvent{};
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.EventKind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            // The scancode stands for the physical key, whatever the keyboard layout. Auto-repeat
            // is not filtered: repeats come through as further KeyDown events.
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
            // A press on a bar reaches nothing; a release there still lets go of what was held.
            return MouseToFrame(event.button.x, event.button.y, size, out) || event.type == SDL_MOUSEBUTTONUP;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            out.EventKind = InputEvent::Kind::MouseMotion;
            // The answer is not used: motion over a bar still counts, at the clamped position.
            MouseToFrame(event.motion.x, event.motion.y, size, out);
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            // A flipped wheel reports its steps negated; the game wants them as the user meant them.
            const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            out.EventKind = InputEvent::Kind::MouseWheel;
            // X and Y carry wheel steps here, not a position, so they are not scaled to the frame.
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
            // A finger put down on a bar is no touch; its later moves and lift then name no touch.
            return FingerToFrame(event.tfinger.x, event.tfinger.y, size, out) || event.type != SDL_FINGERDOWN;
        case SDL_TEXTINPUT:
            out.EventKind = InputEvent::Kind::TextTyped;
            // The length is bounded by the array, so text without a terminator is not read past
            // its end.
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

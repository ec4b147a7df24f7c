/*
 * Keeps a display's size, scale, refresh rate and modes behind one mutex, so one thread can read
 * while another writes. Each call locks separately: a width and a height read one after the other
 * may come from different SetBounds calls.
 */
#include "platform/uikit/Screen.h"

#include <utility>

namespace platform {

Screen& Screen::Main() {
    static Screen main;
    return main;
}

double Screen::BoundsWidth() const {
    std::lock_guard lock(mutex_);
    return boundsWidth_;
}

double Screen::BoundsHeight() const {
    std::lock_guard lock(mutex_);
    return boundsHeight_;
}

double Screen::Scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

void Screen::SetBounds(double width, double height) {
    std::lock_guard lock(mutex_);
    boundsWidth_ = width;
    boundsHeight_ = height;
}

void Screen::SetScale(double scale) {
    std::lock_guard lock(mutex_);
    scale_ = scale;
}

int Screen::MaximumFramesPerSecond() const {
    std::lock_guard lock(mutex_);
    return framesPerSecond_;
}

void Screen::SetMaximumFramesPerSecond(int rate) {
    std::lock_guard lock(mutex_);
    // A rate of 144 is kept, while 0 or -1 becomes 60, so readers can divide by the result.
    framesPerSecond_ = rate > 0 ? rate : DefaultFramesPerSecond;
}

std::vector<Screen::Mode> Screen::AvailableModes() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the caller's list is unaffected by later changes.
    return modes_;
}

void Screen::SetAvailableModes(std::vector<Mode> modes) {
    std::lock_guard lock(mutex_);
    modes_ = std::move(modes);
}

void Screen::Reset() {
    std::lock_guard lock(mutex_);
    // These values must match the member initialisers in the class.
    boundsWidth_ = 1920.0;
    boundsHeight_ = 1080.0;
    scale_ = 1.0;
    framesPerSecond_ = DefaultFramesPerSecond;
    modes_.clear();
}

}  // namespace platform

#include "platform/uikit/Screen.h"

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

void Screen::Reset() {
    std::lock_guard lock(mutex_);
    boundsWidth_ = 1920.0;
    boundsHeight_ = 1080.0;
    scale_ = 1.0;
}

}  // namespace platform

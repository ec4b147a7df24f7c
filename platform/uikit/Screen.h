#pragma once

#include <mutex>

namespace platform {

// Stand-in for the platform's screen object: bounds in points and the points-to-pixels scale.
// It does not track displays, modes, brightness or connection notifications; the main screen is a
// landscape 1920x1080 at scale 1 until someone (the desktop backend, a test) sets it otherwise.
// The bundle opener reads the main screen's scale to choose screen-scale variants of files.
class Screen {
public:
    static Screen& Main();

    Screen() = default;
    Screen(double boundsWidth, double boundsHeight, double scale)
        : boundsWidth_(boundsWidth), boundsHeight_(boundsHeight), scale_(scale) {}

    double BoundsWidth() const;
    double BoundsHeight() const;
    double Scale() const;

    void SetBounds(double width, double height);
    void SetScale(double scale);
    // Back to the landscape 1920x1080 at scale 1.
    void Reset();

private:
    mutable std::mutex mutex_;
    double boundsWidth_ = 1920.0;
    double boundsHeight_ = 1080.0;
    double scale_ = 1.0;
};

}  // namespace platform

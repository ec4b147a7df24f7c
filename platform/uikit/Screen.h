#pragma once

#include <mutex>
#include <vector>

namespace platform {

// Stand-in for the platform's screen object: bounds in points, the points-to-pixels scale, the
// display's refreshes per second and the modes the display offers. It does not track several
// displays, brightness or connection notifications; the main screen is a landscape 1920x1080 at
// scale 1 and 60 Hz with no known modes until someone (the desktop backend, a test) sets it
// otherwise. The bundle opener reads the main screen's scale to choose screen-scale variants of files.
class Screen {
public:
    // A display mode's size in pixels.
    struct Mode {
        int Width = 0;
        int Height = 0;
    };

    static Screen& Main();

    Screen() = default;
    Screen(double boundsWidth, double boundsHeight, double scale)
        : boundsWidth_(boundsWidth), boundsHeight_(boundsHeight), scale_(scale) {}

    double BoundsWidth() const;
    double BoundsHeight() const;
    double Scale() const;

    void SetBounds(double width, double height);
    void SetScale(double scale);
    int MaximumFramesPerSecond() const;
    // Values below 1 are taken as 60 (not known).
    void SetMaximumFramesPerSecond(int rate);
    // As the display reports them; empty when nobody knows (no display).
    std::vector<Mode> AvailableModes() const;
    void SetAvailableModes(std::vector<Mode> modes);
    // Back to the landscape 1920x1080 at scale 1, 60 Hz, no known modes.
    void Reset();

private:
    mutable std::mutex mutex_;
    double boundsWidth_ = 1920.0;
    double boundsHeight_ = 1080.0;
    double scale_ = 1.0;
    int framesPerSecond_ = DefaultFramesPerSecond;
    std::vector<Mode> modes_;

    static constexpr int DefaultFramesPerSecond = 60;
};

}  // namespace platform

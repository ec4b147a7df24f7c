/*
 * Turns a layer's size in points into whole pixels, one dimension at a time.
 */
#include "platform/uikit/Layer.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

int PixelsOf(double points, double scale) {
    const double pixels = std::nearbyint(points * scale);
    // Checked while still a double, because converting NaN or an out-of-range value to int is
    // undefined. At scale 1, 2.5 points give 2 and 3.5 give 4.
    if (!std::isfinite(pixels) || pixels < 0.0 || pixels > static_cast<double>(std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<int>(pixels);
}

}  // namespace

int Layer::DrawablePixelWidth() const { return PixelsOf(bounds_.Width, contentsScale_); }

int Layer::DrawablePixelHeight() const { return PixelsOf(bounds_.Height, contentsScale_); }

}  // namespace platform

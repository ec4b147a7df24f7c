/*
 * Computes the centred rectangle a frame fills in a window and maps window positions back through
 * it. Fit picks the side that limits the scale and derives the other from the aspect; ToFrame
 * undoes the offset and the scale.
 */
#include "platform/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// size x numerator / denominator, rounded, within 1..limit.
int Scaled(int size, int numerator, int denominator, int limit) noexcept {
    // Worked in doubles, so the product cannot overflow an int. The lower bound keeps very thin
    // frames visible: 1000x1 in a 100x100 window gives a height of 0.1, raised to 1.
    const double scaled = std::nearbyint(static_cast<double>(size) * numerator / denominator);
    return static_cast<int>(std::clamp(scaled, 1.0, static_cast<double>(limit)));
}

double Clamped(double value, double low, double high) noexcept {
    if (!(value >= low)) {  // also a NaN
        return low;
    }
    return value > high ? high : value;
}

}  // namespace

Letterbox Letterbox::Fit(int frameWidth, int frameHeight, int windowWidth, int windowHeight) noexcept {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return Letterbox{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    }
    Letterbox fit;
    // Compared crosswise in 64 bits: the window is relatively wider than the frame, or not.
    const bool pillarbox =
        static_cast<long long>(windowWidth) * frameHeight > static_cast<long long>(windowHeight) * frameWidth;
    // A 480x320 frame in a 1920x1080 window compares 614400 with 518400 and comes here: height
    // 1080, width 1620, X 150, Y 0.
    if (pillarbox) {
        fit.Height = windowHeight;
        fit.Width = Scaled(frameWidth, windowHeight, frameHeight, windowWidth);
    } else {
        fit.Width = windowWidth;
        fit.Height = Scaled(frameHeight, windowWidth, frameWidth, windowHeight);
    }
    // An odd leftover pixel goes to the right or bottom bar.
    fit.X = (windowWidth - fit.Width) / 2;
    fit.Y = (windowHeight - fit.Height) / 2;
    return fit;
}

bool Letterbox::ToFrame(double x, double y, int frameWidth, int frameHeight, double& frameX,
                        double& frameY) const noexcept {
    const double across = x - X;
    const double down = y - Y;
    const bool inside = across >= 0.0 && across < Width && down >= 0.0 && down < Height;
    // Without a frame size, positions map one to one onto the rectangle's own pixels.
    const double width = frameWidth > 0 ? frameWidth : Width;
    const double height = frameHeight > 0 ? frameHeight : Height;
    const double scaledX = Width > 0 ? across * width / Width : 0.0;
    const double scaledY = Height > 0 ? down * height / Height : 0.0;
    // The last pixel's far edge is not in the frame: clamp just inside it.
    frameX = Clamped(scaledX, 0.0, std::nextafter(width, 0.0));
    frameY = Clamped(scaledY, 0.0, std::nextafter(height, 0.0));
    // The outputs are written even when this is false, so a position on a bar yields the nearest
    // edge of the frame.
    return inside;
}

}  // namespace platform

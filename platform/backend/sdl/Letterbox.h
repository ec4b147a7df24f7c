#pragma once

namespace platform {

// Where a frame shows in a window of another size: scaled as large as fits with its aspect kept,
// centred, the rest of the window left to black bars (above and below, or at the sides). All in
// pixels, y counted down from the window's top edge. Never stretched, never cropped.
struct Letterbox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    // A frame or window without area gives the whole window (nothing to keep the aspect of).
    static Letterbox Fit(int frameWidth, int frameHeight, int windowWidth, int windowHeight) noexcept;

    // A window position to the frame's pixels (frameWidth x frameHeight), clamped to the frame;
    // false when the position lies on a bar.
    bool ToFrame(double x, double y, int frameWidth, int frameHeight, double& frameX, double& frameY) const noexcept;
};

}  // namespace platform

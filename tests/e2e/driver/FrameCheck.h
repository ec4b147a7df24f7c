#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend/headless/PresentedFrame.h"

namespace e2e {

// A colour as the screen shows it. Frames are compared by red, green and blue only: a window's
// surface may have no alpha channel (X visuals of depth 24), and what is shown does not depend on it.
struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Checks on presented frames read back from the window or the headless renderbuffer: a pixel
// against a colour, one frame against another, and frames kept as PNG files for people to look at.
class FrameCheck {
public:
    // The pixel at (x, y) counted from the top-left corner; nullopt outside the frame.
    static std::optional<Rgb> PixelAt(const platform::PresentedFrame& frame, int x, int y);

    // Empty when the pixel is within tolerance of the colour in every channel; otherwise what was
    // found, for the failure message.
    static std::string Probe(const platform::PresentedFrame& frame, int x, int y, Rgb expected, int tolerance);

    // How two frames differ. Frames of different sizes differ everywhere.
    struct Difference {
        bool SameSize = false;
        std::int64_t Pixels = 0;
        int LargestChannel = 0;
        // The first differing pixel from the top-left, row by row.
        int FirstX = -1;
        int FirstY = -1;

        bool None() const noexcept { return SameSize && Pixels == 0; }
        std::string Describe() const;
    };
    // Pixels count as different where a channel differs by more than the tolerance.
    static Difference Compare(const platform::PresentedFrame& a, const platform::PresentedFrame& b, int tolerance = 0);

    // Writes the frame as an RGB PNG, top row first, creating the folder; false when it cannot.
    static bool SavePng(const platform::PresentedFrame& frame, const std::filesystem::path& file);
    // Reads a PNG written by SavePng back as a frame (alpha 255); empty when it cannot.
    static platform::PresentedFrame LoadPng(const std::filesystem::path& file);

    // Where the runs keep their screenshots: e2e-screens in the build folder (kept by CI as artifacts).
    static std::filesystem::path ScreensFolder();
};

}  // namespace e2e

#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct EglPresentRequest;

// A presented frame read back from GL: RGBA8 rows from the bottom row up, as GL reads them.
struct PresentedFrame {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;

    bool Empty() const noexcept { return Rgba.empty(); }
    // The pixel at (x, y) counted from the top-left corner, packed 0xRRGGBBAA; 0 outside the frame.
    std::uint32_t PixelAt(int x, int y) const noexcept;

    // Reads the renderbuffer of the request through a framebuffer of its own, leaving GL's
    // framebuffer bindings as they were. Needs the presenting context current.
    static PresentedFrame ReadRenderbuffer(const EglPresentRequest& request);
    // Reads the bound read framebuffer (a window's back buffer) of the given size.
    static PresentedFrame ReadBound(int width, int height);
};

}  // namespace platform

/*
 * Copies rendered pixels from GL into memory and looks them up by top-left coordinates.
 * ReadRenderbuffer wraps the renderbuffer in a temporary read framebuffer and leaves the pixel
 * transfer to ReadBound, which works on whatever read framebuffer is bound.
 */
#include "platform/backend/headless/PresentedFrame.h"

#include <cstddef>

#include "platform/eagl/EaglGlFunctions.h"
#include "platform/eagl/EglBackend.h"

namespace platform {

namespace {

constexpr std::uint32_t GlReadFramebuffer = 0x8CA8;
constexpr std::uint32_t GlReadFramebufferBinding = 0x8CAA;
constexpr std::uint32_t GlRenderbuffer = 0x8D41;
constexpr std::uint32_t GlColorAttachment0 = 0x8CE0;
constexpr std::uint32_t GlRgba = 0x1908;
constexpr std::uint32_t GlUnsignedByte = 0x1401;
constexpr std::uint32_t GlPackAlignment = 0x0D05;

}  // namespace

std::uint32_t PresentedFrame::PixelAt(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return 0;
    }
    // Rows are stored bottom up, so y is flipped. In a 4x3 frame, (1, 0) lies in row 2 and starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t row = static_cast<std::size_t>(Height - 1 - y);
    const std::size_t at = (row * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    // The fields are public, so the buffer may be shorter than Width and Height imply.
    if (at + 3 >= Rgba.size()) {
        return 0;
    }
    return static_cast<std::uint32_t>(Rgba[at]) << 24 | static_cast<std::uint32_t>(Rgba[at + 1]) << 16 |
           static_cast<std::uint32_t>(Rgba[at + 2]) << 8 | static_cast<std::uint32_t>(Rgba[at + 3]);
}

PresentedFrame PresentedFrame::ReadBound(int width, int height) {
    PresentedFrame frame;
    if (width <= 0 || height <= 0) {
        return frame;
    }
    frame.Width = width;
    frame.Height = height;
    // Zero-filled, so a read that GL rejects leaves zeros.
    frame.Rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    std::int32_t alignment = 4;
    gl.GetIntegerv(GlPackAlignment, &alignment);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding. With 8, a row 3
    // pixels wide would take 16 bytes instead of 12 and overrun the buffer.
    gl.PixelStorei(GlPackAlignment, 4);
    gl.ReadPixels(0, 0, width, height, GlRgba, GlUnsignedByte, frame.Rgba.data());
    gl.PixelStorei(GlPackAlignment, alignment);
    return frame;
}

PresentedFrame PresentedFrame::ReadRenderbuffer(const EglPresentRequest& request) {
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    std::int32_t previous = 0;
    gl.GetIntegerv(GlReadFramebufferBinding, &previous);
    std::uint32_t framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GlReadFramebuffer, framebuffer);
    gl.FramebufferRenderbuffer(GlReadFramebuffer, GlColorAttachment0, GlRenderbuffer, request.renderbuffer);
    PresentedFrame frame = ReadBound(request.width, request.height);
    // Deleting the temporary framebuffer while bound would leave the read binding at 0, so the
    // caller's is put back.
    gl.BindFramebuffer(GlReadFramebuffer, previous > 0 ? static_cast<std::uint32_t>(previous) : 0u);
    gl.DeleteFramebuffers(1, &framebuffer);
    return frame;
}

}  // namespace platform

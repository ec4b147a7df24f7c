#pragma once

#include <cstdint>

namespace testsupport {

// A framebuffer with an RGBA8 colour and a 24-bit depth, 8-bit stencil renderbuffer, standing in
// for the game view's framebuffer that the device uses as its back buffer. Bound on creation;
// deleted with the object. Needs a current GL context.
class OffscreenFramebuffer {
public:
    OffscreenFramebuffer(std::int32_t width, std::int32_t height);
    ~OffscreenFramebuffer();
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    std::uint32_t Name() const noexcept { return framebuffer_; }
    // The RGBA bytes of one pixel (GL's bottom-left origin), packed red in the low byte.
    std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) const;

private:
    std::uint32_t framebuffer_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t depthStencil_ = 0;
};

}  // namespace testsupport

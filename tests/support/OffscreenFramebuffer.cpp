/*
 * Creates a framebuffer backed by two renderbuffers, reads single pixels back from it and deletes
 * all three objects at the end. Construction, reading and destruction each change the framebuffer
 * binding, so callers that depend on another one must bind it again.
 */
#include "tests/support/OffscreenFramebuffer.h"

#include <array>

#include "framework/gl/GlEntryPoints.h"

namespace testsupport {

using fw::GlEntryPoints;

OffscreenFramebuffer::OffscreenFramebuffer(std::int32_t width, std::int32_t height) {
    GlEntryPoints::glGenRenderbuffers(1, &colour_);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GlEntryPoints::glGenRenderbuffers(1, &depthStencil_);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    GlEntryPoints::glGenFramebuffers(1, &framebuffer_);
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // One packed renderbuffer serves both the depth and the stencil attachment.
    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
}

// Leaves framebuffer 0 bound, not the one that was bound before construction, and needs the
// context still current.
OffscreenFramebuffer::~OffscreenFramebuffer() {
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlEntryPoints::glDeleteFramebuffers(1, &framebuffer_);
    GlEntryPoints::glDeleteRenderbuffers(1, &colour_);
    GlEntryPoints::glDeleteRenderbuffers(1, &depthStencil_);
}

// Binds this framebuffer first and leaves it bound. Opaque red arrives as bytes FF 00 00 FF and
// packs to 0xFF0000FF.
std::uint32_t OffscreenFramebuffer::ReadPixel(std::int32_t x, std::int32_t y) const {
    std::array<std::uint8_t, 4> pixel{};
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    GlEntryPoints::ReadPixelsInto(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint8_t>(pixel));
    return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
           static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[3]) << 24;
}

}  // namespace testsupport

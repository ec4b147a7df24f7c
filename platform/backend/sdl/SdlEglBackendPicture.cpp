/*
 * Shows one movie picture over the whole window: its RGBA rows go into a short-lived texture, a
 * blit through a short-lived framebuffer carries them to the back buffer, and a swap displays
 * them. The caller has to make a context of the window current first, with the scissor test off,
 * because it is neither saved nor changed here and would clip the blit.
 */
#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/backend/sdl/SdlEglBackend.h"
#include "platform/eagl/EaglGlFunctions.h"

namespace platform {

namespace {

constexpr std::uint32_t GlTexture2D = 0x0DE1;
constexpr std::uint32_t GlReadFramebuffer = 0x8CA8;
constexpr std::uint32_t GlDrawFramebuffer = 0x8CA9;
constexpr std::uint32_t GlColorAttachment0 = 0x8CE0;
constexpr std::uint32_t GlColorBufferBit = 0x4000;
constexpr std::uint32_t GlLinear = 0x2601;
constexpr std::uint32_t GlRgba = 0x1908;
constexpr std::uint32_t GlUnsignedByte = 0x1401;
constexpr std::uint32_t GlUnpackAlignment = 0x0CF5;

}  // namespace

bool SdlEglBackend::PresentPicture(const PlatformImage& picture) {
    const int width = picture.width;
    const int height = picture.height;
    // Too little pixel data is refused, since TexImage2D would read past its end.
    if (width <= 0 || height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    // Until a window size is set, the picture's own size stands in.
    const int targetWidth = windowWidth_.load() > 0 ? windowWidth_.load() : width;
    const int targetHeight = windowHeight_.load() > 0 ? windowHeight_.load() : height;
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    std::uint32_t texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GlTexture2D, texture);
    gl.PixelStorei(GlUnpackAlignment, 4);
    gl.TexImage2D(GlTexture2D, 0, static_cast<std::int32_t>(GlRgba), width, height, 0, GlRgba, GlUnsignedByte,
                  picture.rgba.data());
    std::uint32_t source = 0;
    gl.GenFramebuffers(1, &source);
    gl.BindFramebuffer(GlReadFramebuffer, source);
    gl.FramebufferTexture2D(GlReadFramebuffer, GlColorAttachment0, GlTexture2D, texture, 0);
    gl.BindFramebuffer(GlDrawFramebuffer, 0);
    // The window's middle of the picture; the picture's top row is the texture's first, so the blit
    // turns it over into GL's bottom-up window.
    const int shownWidth = std::min(width, targetWidth);
    const int shownHeight = std::min(height, targetHeight);
    // A picture smaller than the window gives 0 here and is scaled up: 640x360 fills 1280x720 at
    // twice its size.
    const int left = (width - shownWidth) / 2;
    const int top = (height - shownHeight) / 2;
    gl.BlitFramebuffer(left, top, left + shownWidth, top + shownHeight, 0, targetHeight, targetWidth, 0,
                       GlColorBufferBit, GlLinear);
    // Read before the swap, while the back buffer still holds the picture.
    if (captureFrames_.load()) {
        gl.BindFramebuffer(GlReadFramebuffer, 0);
        PresentedFrame frame = PresentedFrame::ReadBound(targetWidth, targetHeight);
        std::lock_guard guard(frameLock_);
        lastFrame_ = std::move(frame);
    }
    gl.BindFramebuffer(GlReadFramebuffer, 0);
    gl.DeleteFramebuffers(1, &source);
    gl.BindTexture(GlTexture2D, 0);
    gl.DeleteTextures(1, &texture);
    const bool swapped = eglSwapBuffers(display_, windowSurface_) == EGL_TRUE;
    presentedFrames_.fetch_add(1);
    return swapped;
}

}  // namespace platform

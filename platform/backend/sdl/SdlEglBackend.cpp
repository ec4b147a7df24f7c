/*
 * Puts the game's frames and movie pictures into a desktop window through one EGL surface that it
 * borrows. ConfigFor and CreateSurface hand contexts the window's own config and surface, which is
 * why DestroySurface does nothing. Present runs in the game's context, so it saves the GL state it
 * changes, clears, blits the letterboxed frame, restores and swaps. PresentPicture uploads a
 * picture and blits it over the whole window. Both take the target size from SetWindowPixelSize
 * and, while capture is on, leave a copy of the back buffer for LastFrame under frameLock_.
 */
#include "platform/backend/sdl/SdlEglBackend.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/eagl/EaglError.h"
#include "platform/eagl/EaglGlFunctions.h"

namespace platform {

namespace {

// These have to equal the GL ES 3.0 enum values: GL takes them as plain numbers, and a wrong one
// shows up only as a GL error.
constexpr std::uint32_t GlReadFramebuffer = 0x8CA8;
constexpr std::uint32_t GlDrawFramebuffer = 0x8CA9;
constexpr std::uint32_t GlReadFramebufferBinding = 0x8CAA;
constexpr std::uint32_t GlDrawFramebufferBinding = 0x8CA6;
constexpr std::uint32_t GlRenderbuffer = 0x8D41;
constexpr std::uint32_t GlColorAttachment0 = 0x8CE0;
constexpr std::uint32_t GlColorBufferBit = 0x4000;
constexpr std::uint32_t GlLinear = 0x2601;
constexpr std::uint32_t GlScissorTest = 0x0C11;
constexpr std::uint32_t GlRasterizerDiscard = 0x8C89;
constexpr std::uint32_t GlTexture2D = 0x0DE1;
constexpr std::uint32_t GlRgba = 0x1908;
constexpr std::uint32_t GlUnsignedByte = 0x1401;
constexpr std::uint32_t GlUnpackAlignment = 0x0CF5;
constexpr std::uint32_t GlColor = 0x1800;
constexpr std::uint32_t GlColorWritemask = 0x0C23;
constexpr float Black[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// GL reports bindings as signed integers but takes names as unsigned; zero or less becomes 0, the
// window's own framebuffer.
std::uint32_t AsName(std::int32_t binding) { return binding > 0 ? static_cast<std::uint32_t>(binding) : 0u; }

}  // namespace

SdlEglBackend::SdlEglBackend(EGLDisplay display, EGLConfig config, EGLSurface windowSurface)
    : display_(display), config_(config), windowSurface_(windowSurface) {
    if (display_ == EGL_NO_DISPLAY || windowSurface_ == EGL_NO_SURFACE) {
        throw EaglError("the window has no EGL display or surface");
    }
}

// Renderable types are a bit mask, so one config may offer several versions. If the query fails,
// the mask stays 0 and this throws.
EGLConfig SdlEglBackend::ConfigFor(EAGLRenderingAPI api) {
    EGLint renderable = 0;
    eglGetConfigAttrib(display_, config_, EGL_RENDERABLE_TYPE, &renderable);
    const EGLint wanted = static_cast<int>(api) >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    if ((renderable & wanted) == 0) {
        throw EaglError("the window's EGL config does not offer GL ES " + std::to_string(static_cast<int>(api)));
    }
    return config_;
}

// The config passed in is ignored: contexts share the one surface, which Present compares requests
// against.
EGLSurface SdlEglBackend::CreateSurface(EGLConfig) { return windowSurface_; }

void SdlEglBackend::DestroySurface(EGLSurface) {
    // The window surface belongs to the window; contexts only borrow it.
}

// With a size of 0 or less, presents use the size of the frame or picture itself.
void SdlEglBackend::SetWindowPixelSize(int width, int height) noexcept {
    windowWidth_.store(width);
    windowHeight_.store(height);
}

bool SdlEglBackend::Present(const EglPresentRequest& request) {
    // Refused before any GL state is touched.
    if (request.surface != windowSurface_ || request.width <= 0 || request.height <= 0) {
        return false;
    }
    const int targetWidth = windowWidth_.load() > 0 ? windowWidth_.load() : request.width;
    const int targetHeight = windowHeight_.load() > 0 ? windowHeight_.load() : request.height;
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    // GL ES 3 binds read and draw framebuffers separately, and the game may have a different one
    // on each.
    std::int32_t previousRead = 0;
    std::int32_t previousDraw = 0;
    gl.GetIntegerv(GlReadFramebufferBinding, &previousRead);
    gl.GetIntegerv(GlDrawFramebufferBinding, &previousDraw);
    // The clear and the blit obey the scissor test, rasterizer discard and (the clear) the colour
    // mask the game may have left set.
    const bool scissor = gl.IsEnabled(GlScissorTest) != 0;
    const bool discard = gl.IsEnabled(GlRasterizerDiscard) != 0;
    std::uint8_t colourMask[4] = {1, 1, 1, 1};
    gl.GetBooleanv(GlColorWritemask, colourMask);
    gl.Disable(GlScissorTest);
    gl.Disable(GlRasterizerDiscard);
    gl.ColorMask(1, 1, 1, 1);

    // A renderbuffer can be blitted only through a framebuffer. It is made anew for each present
    // because framebuffer objects are not shared between contexts.
    std::uint32_t source = 0;
    gl.GenFramebuffers(1, &source);
    gl.BindFramebuffer(GlReadFramebuffer, source);
    gl.FramebufferRenderbuffer(GlReadFramebuffer, GlColorAttachment0, GlRenderbuffer, request.renderbuffer);
    gl.BindFramebuffer(GlDrawFramebuffer, 0);
    // The bars are black; the back buffer holds nothing from the last frame after a swap.
    gl.ClearBufferfv(GlColor, 0, Black);
    // The fit counts Y from the top. In a 721-row window, a rectangle with Y 0 and Height 720
    // starts at row 721 - 0 - 720 = 1 from the bottom.
    const Letterbox fit = Letterbox::Fit(request.width, request.height, targetWidth, targetHeight);
    // GL counts rows from the bottom.
    const int bottom = targetHeight - fit.Y - fit.Height;
    gl.BlitFramebuffer(0, 0, request.width, request.height, fit.X, bottom, fit.X + fit.Width, bottom + fit.Height,
                       GlColorBufferBit, GlLinear);
    // Has to come before the swap, after which the back buffer's contents are undefined. The lock
    // covers only the move, so LastFrame does not wait for the GL read.
    if (captureFrames_.load()) {
        gl.BindFramebuffer(GlReadFramebuffer, 0);
        PresentedFrame frame = PresentedFrame::ReadBound(targetWidth, targetHeight);
        std::lock_guard guard(frameLock_);
        lastFrame_ = std::move(frame);
    }
    gl.BindFramebuffer(GlReadFramebuffer, AsName(previousRead));
    gl.BindFramebuffer(GlDrawFramebuffer, AsName(previousDraw));
    // Deleted after the old bindings are back: deleting a bound framebuffer would reset that
    // binding to 0.
    gl.DeleteFramebuffers(1, &source);
    if (scissor) {
        gl.Enable(GlScissorTest);
    }
    if (discard) {
        gl.Enable(GlRasterizerDiscard);
    }
    gl.ColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    // The interval belongs to the surface bound to the current context, which is the window's.
    const int interval = request.swapInterval < 0 ? 0 : request.swapInterval;
    // EGL is called only when the interval changes. The field starts at -1 and the interval is at
    // least 0, so the first present sets it; a failed call leaves the field alone and the next
    // present tries again.
    if (interval != appliedSwapInterval_.load() && eglSwapInterval(display_, interval) == EGL_TRUE) {
        appliedSwapInterval_.store(interval);
    }
    const bool swapped = eglSwapBuffers(display_, windowSurface_) == EGL_TRUE;
    // Counts failed swaps too.
    presentedFrames_.fetch_add(1);
    return swapped;
}

// Returns a copy, since a later present may replace the stored frame.
PresentedFrame SdlEglBackend::LastFrame() const {
    std::lock_guard guard(frameLock_);
    return lastFrame_;
}

// Resets bindings to 0 where Present would restore them: ShowMoviePicture calls it with the
// window's own context, not the game's.
bool SdlEglBackend::PresentPicture(const PlatformImage& picture) {
    const int width = picture.width;
    const int height = picture.height;
    // The product is taken in size_t so that large sizes do not overflow int; a 1920x1080 picture
    // needs 8,294,400 bytes.
    if (width <= 0 || height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    const int targetWidth = windowWidth_.load() > 0 ? windowWidth_.load() : width;
    const int targetHeight = windowHeight_.load() > 0 ? windowHeight_.load() : height;
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    std::uint32_t texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GlTexture2D, texture);
    // Rows are width * 4 bytes long, so an alignment of 4 adds no padding.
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
    // A 1920x1080 picture in a 1280x720 window shows 1280x720 of it from left 320, top 180.
    const int left = (width - shownWidth) / 2;
    const int top = (height - shownHeight) / 2;
    gl.BlitFramebuffer(left, top, left + shownWidth, top + shownHeight, 0, targetHeight, targetWidth, 0,
                       GlColorBufferBit, GlLinear);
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

#pragma once

#include <atomic>
#include <mutex>

#include "platform/backend/headless/PresentedFrame.h"
#include "platform/eagl/EglBackend.h"
#include "platform/mediaplayer/PlatformImage.h"

namespace platform {

// GL ES contexts that draw into a desktop window: the EGL display, config and window surface of the
// window's own GL context (which the display driver makes through the window system and then leaves
// alone). Every context gets the window surface, so any of them can present; presenting clears the
// window to black, blits the view's renderbuffer into the largest rectangle of its aspect that fits
// the window (letterbox or pillarbox, never stretched) and swaps with the request's swap interval.
//
// What it does not do: multisampling, or a sharper scaling than linear filtering.
class SdlEglBackend : public EglBackend {
public:
    SdlEglBackend(EGLDisplay display, EGLConfig config, EGLSurface windowSurface);

    EGLDisplay Display() const override { return display_; }
    EGLConfig ConfigFor(EAGLRenderingAPI api) override;
    bool DebugContexts() const override { return false; }
    EGLSurface CreateSurface(EGLConfig config) override;
    void DestroySurface(EGLSurface surface) override;
    bool Present(const EglPresentRequest& request) override;
    // Shows a picture (rows top first) over the whole window and swaps: its middle when it is larger
    // than the window, as an aspect-filled movie picture is. Needs a context of the window current.
    bool PresentPicture(const PlatformImage& picture);

    // The window's size in pixels, into which presents fit the frame.
    void SetWindowPixelSize(int width, int height) noexcept;
    // The swap interval last handed to EGL; -1 before the first present.
    int AppliedSwapInterval() const noexcept { return appliedSwapInterval_.load(); }

    // While set, every present reads the window's back buffer after the blit (a screenshot).
    void SetCaptureFrames(bool capture) noexcept { captureFrames_.store(capture); }
    PresentedFrame LastFrame() const;
    std::int64_t PresentedFrames() const noexcept { return presentedFrames_.load(); }

private:
    EGLDisplay display_;
    EGLConfig config_;
    EGLSurface windowSurface_;
    std::atomic<int> windowWidth_{0};
    std::atomic<int> windowHeight_{0};
    std::atomic<bool> captureFrames_{false};
    std::atomic<int> appliedSwapInterval_{-1};
    std::atomic<std::int64_t> presentedFrames_{0};
    mutable std::mutex frameLock_;
    PresentedFrame lastFrame_;
};

}  // namespace platform

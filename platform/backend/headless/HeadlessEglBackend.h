#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/backend/headless/PresentedFrame.h"

#include "platform/eagl/EglBackend.h"

namespace platform {

// GL ES without a screen: Mesa's surfaceless EGL platform when it is there (the default display
// otherwise), contexts without surfaces when the display allows it and 1x1 pbuffers when not.
// Presenting shows nothing: the view's renderbuffer keeps the frame for read-back and the backend
// counts the frames.
class HeadlessEglBackend : public EglBackend {
public:
    struct Options {
        // Contexts above this API level are refused, as on hardware without GL ES 3.
        int highestApiLevel = 3;
        // Give every context a pbuffer even where surfaceless contexts work.
        bool forcePbuffer = false;
        // Create debug contexts, so that GL reports its errors through debug output.
        bool debugContexts = false;
    };

    // Raises EaglError when no EGL display can be initialised.
    HeadlessEglBackend();
    explicit HeadlessEglBackend(const Options& options);

    EGLDisplay Display() const override;
    EGLConfig ConfigFor(EAGLRenderingAPI api) override;
    bool DebugContexts() const override;
    EGLSurface CreateSurface(EGLConfig config) override;
    void DestroySurface(EGLSurface surface) override;
    bool Present(const EglPresentRequest& request) override;

    bool UsesSurfaceless() const noexcept { return surfaceless_; }
    std::int64_t PresentedFrames() const noexcept { return presentedFrames_.load(); }

    // While set, every present reads the presented renderbuffer back (a test's screenshot).
    void SetCaptureFrames(bool capture) noexcept { captureFrames_.store(capture); }
    // The last frame read back; empty before the first captured present.
    PresentedFrame LastFrame() const;

private:
    Options options_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    bool surfaceless_ = false;
    std::atomic<std::int64_t> presentedFrames_{0};
    std::atomic<bool> captureFrames_{false};
    mutable std::mutex frameLock_;
    PresentedFrame lastFrame_;
};

}  // namespace platform

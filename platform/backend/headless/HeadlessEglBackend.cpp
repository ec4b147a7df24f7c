/*
 * Sets up EGL without a window and serves configs, surfaces and presents from it. The constructor
 * opens and initialises the display and settles whether contexts go without a surface, which
 * CreateSurface then follows. Present flushes GL, optionally reads the frame back under a lock for
 * LastFrame, and counts it.
 */
#include "platform/backend/headless/HeadlessEglBackend.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/eagl/EaglError.h"
#include "platform/eagl/EaglGlFunctions.h"

namespace platform {

namespace {

// Compares whole space-separated words, so a name that is only the start of a longer extension
// does not match. A null list, which eglQueryString gives on failure, has no extensions.
bool HasExtension(const char* list, std::string_view name) {
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

std::string EglErrorText(const char* what) {
    char code[16];
    // eglGetError also resets the error, so this has to run before any further EGL call.
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

EGLDisplay OpenDisplay() {
    // Asked without a display, this gives the client extensions, or null where EGL does not
    // support them; the default display is used then.
    const char* const clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) {
            return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

HeadlessEglBackend::HeadlessEglBackend() : HeadlessEglBackend(Options{}) {}

HeadlessEglBackend::HeadlessEglBackend(const Options& options) : options_(options) {
    display_ = OpenDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        throw EaglError(EglErrorText("no EGL display"));
    }
    // EGL displays are shared by the process, so the display is never terminated here: another
    // backend may still use it.
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display_, &major, &minor) != EGL_TRUE) {
        throw EaglError(EglErrorText("cannot initialise the EGL display"));
    }
    // Read after eglInitialize, because a display's extension string is only available once it is
    // initialised.
    surfaceless_ = !options_.forcePbuffer &&
                   HasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
}

EGLDisplay HeadlessEglBackend::Display() const { return display_; }

bool HeadlessEglBackend::DebugContexts() const { return options_.debugContexts; }

EGLConfig HeadlessEglBackend::ConfigFor(EAGLRenderingAPI api) {
    const int level = static_cast<int>(api);
    // With highestApiLevel 2, a request for level 3 throws here before EGL is asked, even if the
    // driver could serve it.
    if (level > options_.highestApiLevel) {
        throw EaglError("GL ES " + std::to_string(level) + " is not offered");
    }
    // The colour sizes are minimums, and the pbuffer bit is asked for even when contexts go
    // without surfaces, so one config suits both ways.
    const EGLint attributes[] = {
        EGL_RENDERABLE_TYPE, level >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is checked as
    // well.
    if (eglChooseConfig(display_, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        throw EaglError(EglErrorText("no EGL config for GL ES"));
    }
    return config;
}

EGLSurface HeadlessEglBackend::CreateSurface(EGLConfig config) {
    if (surfaceless_) {
        // Here EGL_NO_SURFACE is a valid result and not a failure; a failed pbuffer throws
        // instead. DestroySurface accepts it and does nothing.
        return EGL_NO_SURFACE;
    }
    const EGLint attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    const EGLSurface surface = eglCreatePbufferSurface(display_, config, attributes);
    if (surface == EGL_NO_SURFACE) {
        throw EaglError(EglErrorText("cannot create a pbuffer"));
    }
    return surface;
}

void HeadlessEglBackend::DestroySurface(EGLSurface surface) {
    if (surface != EGL_NO_SURFACE) {
        eglDestroySurface(display_, surface);
    }
}

bool HeadlessEglBackend::Present(const EglPresentRequest& request) {
    // Nothing to show: submit the frame's work so that a read-back sees a finished frame.
    EaglGlFunctions::Get().Flush();
    if (captureFrames_.load()) {
        // The slow read-back runs outside the lock, which covers only the move into lastFrame_.
        PresentedFrame frame = PresentedFrame::ReadRenderbuffer(request);
        std::lock_guard guard(frameLock_);
        lastFrame_ = std::move(frame);
    }
    // Counted after the frame is stored, so with capture on, a thread that sees the new count
    // finds that frame or a later one.
    presentedFrames_.fetch_add(1);
    return true;
}

PresentedFrame HeadlessEglBackend::LastFrame() const {
    std::lock_guard guard(frameLock_);
    return lastFrame_;
}

}  // namespace platform

#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <memory>

#include "platform/eagl/EAGLRenderingAPI.h"

namespace platform {

// The renderbuffer a context is asked to present, with the size its drawable gave it and the
// number of display refreshes a swap waits for (0: none), which a backend without a display ignores.
struct EglPresentRequest {
    EGLSurface surface = EGL_NO_SURFACE;
    std::uint32_t renderbuffer = 0;
    int width = 0;
    int height = 0;
    int swapInterval = 1;
};

// Where GL ES contexts get their display and surfaces from. The headless backend draws into a
// pbuffer or no surface at all; a desktop backend gives the view's context a window surface and
// blits the presented renderbuffer into it. Contexts keep their backend alive.
class EglBackend {
public:
    virtual ~EglBackend() = default;

    // The initialised display every context of this backend lives on.
    virtual EGLDisplay Display() const = 0;
    // The config for a context of the API level. Raises EaglError when the level is refused.
    virtual EGLConfig ConfigFor(EAGLRenderingAPI api) = 0;
    // True when contexts are created with debug output on (test builds).
    virtual bool DebugContexts() const = 0;
    // The surface a new context draws into when made current; EGL_NO_SURFACE when the display
    // takes contexts without surfaces. Raises EaglError on failure.
    virtual EGLSurface CreateSurface(EGLConfig config) = 0;
    virtual void DestroySurface(EGLSurface surface) = 0;
    // Shows the presented renderbuffer; false when that fails. Runs with the context current.
    virtual bool Present(const EglPresentRequest& request) = 0;

    // The backend new contexts use: the installed one, or a headless backend made on first use.
    static std::shared_ptr<EglBackend> Active();
    // Chooses the backend for contexts created from now on; null goes back to the default.
    static void Install(std::shared_ptr<EglBackend> backend);
};

}  // namespace platform

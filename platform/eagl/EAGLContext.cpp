/*
 * Creates an EGL context and its surface from the active backend, tracks which context is current
 * on each thread, and ties a renderbuffer's storage to a drawable so that it can be presented.
 * Callers go in a fixed order: construct, SetCurrentContext, bind a renderbuffer,
 * RenderbufferStorageFromDrawable, draw, PresentRenderbuffer. The storage call records the
 * renderbuffer's name and size in State, and presenting relies on that record. Construction raises
 * EaglError on failure, while the later steps return false.
 */
#include "platform/eagl/EAGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/eagl/EaglGlFunctions.h"
#include "platform/eagl/EglBackend.h"

namespace platform {

namespace {

constexpr std::uint32_t GlRenderbuffer = 0x8D41;
constexpr std::uint32_t GlRenderbufferBinding = 0x8CA7;
constexpr std::uint32_t GlRgba8 = 0x8058;
constexpr std::uint32_t GlNoError = 0;

// Written only by SetCurrentContext, and compared by the storage, present and destructor code to
// tell whether this context is current here.
thread_local EAGLContext* currentContext = nullptr;

// Reading the error also resets it, so this must run directly after the failing EGL call on the
// same thread. A code of 0x3009 ends the text with "(EGL error 0x3009)".
std::string EglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

struct EAGLContext::State {
    // Shared ownership keeps the backend alive for the destructor even after another one has been
    // installed.
    std::shared_ptr<EglBackend> backend;
    std::shared_ptr<EAGLSharegroup> sharegroup;
    EAGLRenderingAPI api = EAGLRenderingAPI::OpenGLES3;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // The renderbuffer that got its storage from the drawable, and that storage's size.
    std::uint32_t drawableRenderbuffer = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    int swapInterval = 1;
};

EAGLContext::EAGLContext(EAGLRenderingAPI api) : EAGLContext(api, nullptr) {}

EAGLContext::EAGLContext(EAGLRenderingAPI api, std::shared_ptr<EAGLSharegroup> sharegroup)
    : state_(std::make_unique<State>()) {
    // An enum class can hold any int through a cast, and this value goes to EGL as the major
    // version below.
    if (api != EAGLRenderingAPI::OpenGLES2 && api != EAGLRenderingAPI::OpenGLES3) {
        throw EaglError("unknown rendering API level");
    }
    State& s = *state_;
    s.api = api;
    s.backend = EglBackend::Active();
    s.sharegroup = sharegroup ? std::move(sharegroup) : std::make_shared<EAGLSharegroup>();
    s.display = s.backend->Display();
    const EGLConfig config = s.backend->ConfigFor(api);

    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        throw EaglError(EglErrorText("EGL does not offer GL ES"));
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, static_cast<EGLint>(api),
        EGL_CONTEXT_MINOR_VERSION, 0,
        EGL_CONTEXT_OPENGL_DEBUG, s.backend->DebugContexts() ? EGL_TRUE : EGL_FALSE,
        EGL_NONE,
    };
    // Sharing with one member is enough to share with the whole group. An empty group gives null,
    // so the context starts without a partner.
    void* const shareWith = s.sharegroup->AnyMember();
    s.context = eglCreateContext(s.display, config, shareWith != nullptr ? static_cast<EGLContext>(shareWith) : EGL_NO_CONTEXT,
                                 attributes);
    if (s.context == EGL_NO_CONTEXT) {
        throw EaglError(EglErrorText("EGL refused a GL ES context"));
    }
    // The destructor does not run for a constructor that throws, so the context must be destroyed
    // here.
    try {
        s.surface = s.backend->CreateSurface(config);
    } catch (...) {
        eglDestroyContext(s.display, s.context);
        throw;
    }
    // Joining comes last, so the group never lists a handle whose construction failed.
    s.sharegroup->Join(s.context);
}

EAGLContext::~EAGLContext() {
    State& s = *state_;
    // Released first, because EGL postpones destroying a current context and the thread's pointer
    // would otherwise outlive the object. Leaving the group before the destroy keeps new contexts
    // from picking a dead handle.
    if (currentContext == this) {
        SetCurrentContext(nullptr);
    }
    s.sharegroup->Leave(s.context);
    if (s.surface != EGL_NO_SURFACE) {
        s.backend->DestroySurface(s.surface);
    }
    eglDestroyContext(s.display, s.context);
}

EAGLRenderingAPI EAGLContext::API() const noexcept { return state_->api; }

const std::shared_ptr<EAGLSharegroup>& EAGLContext::Sharegroup() const noexcept { return state_->sharegroup; }

void* EAGLContext::NativeHandle() const noexcept { return state_->context; }

void EAGLContext::SetSwapInterval(int interval) noexcept { state_->swapInterval = interval < 0 ? 0 : interval; }

int EAGLContext::SwapInterval() const noexcept { return state_->swapInterval; }

bool EAGLContext::SetCurrentContext(EAGLContext* context) {
    if (context == nullptr) {
        // With nothing current EGL reports no display, and the release counts as done.
        const EGLDisplay display = eglGetCurrentDisplay();
        if (display != EGL_NO_DISPLAY &&
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) != EGL_TRUE) {
            return false;
        }
        currentContext = nullptr;
        return true;
    }
    const State& s = *context->state_;
    // The bound API is per-thread state, and this thread may not be the one that built the
    // context. The pointer moves only after EGL accepts the switch.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE ||
        eglMakeCurrent(s.display, s.surface, s.surface, s.context) != EGL_TRUE) {
        return false;
    }
    currentContext = context;
    return true;
}

EAGLContext* EAGLContext::CurrentContext() { return currentContext; }

bool EAGLContext::RenderbufferStorageFromDrawable(std::uint32_t target, const EAGLDrawable* drawable) {
    State& s = *state_;
    // GL calls act on whichever context is current, so going on from another context would change
    // that one's renderbuffer.
    if (drawable == nullptr || target != GlRenderbuffer || currentContext != this) {
        return false;
    }
    const int width = drawable->DrawablePixelWidth();
    const int height = drawable->DrawablePixelHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const EaglGlFunctions& gl = EaglGlFunctions::Get();
    std::int32_t bound = 0;
    gl.GetIntegerv(GlRenderbufferBinding, &bound);
    if (bound <= 0) {
        return false;
    }
    gl.RenderbufferStorage(target, GlRgba8, width, height);
    if (gl.GetError() != GlNoError) {
        return false;
    }
    // Recorded only after success; a failed call leaves the earlier name and size in place.
    s.drawableRenderbuffer = static_cast<std::uint32_t>(bound);
    s.drawableWidth = width;
    s.drawableHeight = height;
    return true;
}

bool EAGLContext::PresentRenderbuffer(std::uint32_t target) {
    State& s = *state_;
    if (target != GlRenderbuffer || currentContext != this || s.drawableRenderbuffer == 0) {
        return false;
    }
    std::int32_t bound = 0;
    EaglGlFunctions::Get().GetIntegerv(GlRenderbufferBinding, &bound);
    // The sign is checked before the cast, which would turn -1 into 4294967295.
    if (bound < 0 || static_cast<std::uint32_t>(bound) != s.drawableRenderbuffer) {
        return false;
    }
    // The size is the one recorded with the storage: a 960x640 allocation is presented as 960x640
    // even if the drawable has grown since.
    return s.backend->Present(
        EglPresentRequest{s.surface, s.drawableRenderbuffer, s.drawableWidth, s.drawableHeight, s.swapInterval});
}

}  // namespace platform

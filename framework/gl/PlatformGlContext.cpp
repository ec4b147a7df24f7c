/*
 * Owns one platform GL ES context and forwards making it current, presenting and storage calls to
 * it. The constructor settles the API level, and a null Context is the sole mark of disposal,
 * which the forwarding methods test before use. Refusals that the platform reports as false become
 * exceptions in MakeCurrent and SwapBuffers, but are passed back as false by StorageFromDrawable
 * and MakeContextCurrent.
 */
#include "framework/gl/PlatformGlContext.h"

#include "framework/base/Errors.h"
#include "platform/eagl/EAGLContext.h"
#include "platform/eagl/HeapTuning.h"

namespace fw {

namespace {

// The binding point whose renderbuffer SwapBuffers presents.
constexpr std::uint32_t GlRenderbuffer = 0x8D41;

std::shared_ptr<platform::EAGLContext> CreateDefault(platform::EAGLRenderingAPI api) {
    return std::make_shared<platform::EAGLContext>(api);
}

}  // namespace

PlatformGlContext::PlatformGlContext() : PlatformGlContext(ContextCreator(CreateDefault)) {}

PlatformGlContext::PlatformGlContext(const ContextCreator& create) {
    // Calling an empty std::function would raise std::bad_function_call; this names the real
    // mistake instead.
    if (!create) {
        throw ArgumentNullError("no way to create the platform context");
    }
    try {
        Context = create(platform::EAGLRenderingAPI::OpenGLES3);
    } catch (const platform::EaglError&) {
        // Hardware without GL ES 3: the framework runs on GL ES 2 with fewer capabilities.
        Context = nullptr;
    }
    // A creator may refuse by throwing EaglError or by returning null, and both lead here. The
    // second attempt stands outside the try block, so its EaglError reaches the caller.
    if (Context == nullptr) {
        Context = create(platform::EAGLRenderingAPI::OpenGLES2);
        if (Context == nullptr) {
            throw platform::EaglError("no GL ES context could be created");
        }
    }
}

PlatformGlContext::~PlatformGlContext() { Dispose(); }

bool PlatformGlContext::IsCurrent() const {
    // Without the null test, a disposed object would count as current whenever the thread has no
    // current context.
    return Context != nullptr && platform::EAGLContext::CurrentContext() == Context.get();
}

void PlatformGlContext::MakeCurrent() {
    if (Context == nullptr) {
        throw ObjectDisposedError("PlatformGlContext");
    }
    if (!platform::EAGLContext::SetCurrentContext(Context.get())) {
        throw InvalidOperationError("the platform refused to make the GL context current");
    }
}

void PlatformGlContext::SwapBuffers() {
    if (Context == nullptr) {
        throw ObjectDisposedError("PlatformGlContext");
    }
    if (!Context->PresentRenderbuffer(GlRenderbuffer)) {
        throw InvalidOperationError("the platform refused to present the view's renderbuffer");
    }
}

void PlatformGlContext::SetSwapInterval(int interval) {
    if (Context == nullptr) {
        throw ObjectDisposedError("PlatformGlContext");
    }
    Context->SetSwapInterval(interval);
}

bool PlatformGlContext::StorageFromDrawable(std::uint32_t target, const platform::EAGLDrawable* drawable) {
    if (Context == nullptr) {
        throw ObjectDisposedError("PlatformGlContext");
    }
    return Context->RenderbufferStorageFromDrawable(target, drawable);
}

std::shared_ptr<platform::EAGLContext> PlatformGlContext::MakeSharedContext() const {
    if (Context == nullptr) {
        throw ObjectDisposedError("PlatformGlContext");
    }
    // The share group lets the new context use this one's textures and buffers. It is not made
    // current here.
    return std::make_shared<platform::EAGLContext>(Context->API(), Context->Sharegroup());
}

void PlatformGlContext::Dispose() {
    if (Context == nullptr) {
        return;
    }
    // Must come before Context is cleared, because IsCurrent answers false once it is null.
    if (IsCurrent()) {
        platform::EAGLContext::SetCurrentContext(nullptr);
    }
    // Drops only this object's reference; the platform context lives on while another holder of
    // the shared pointer keeps it.
    Context = nullptr;
}

bool PlatformGlContext::MakeContextCurrent(platform::EAGLContext& context) {
    // The identity test comes first, so a context that is already current costs no platform
    // switch.
    return platform::EAGLContext::CurrentContext() == &context || platform::EAGLContext::SetCurrentContext(&context);
}

void PlatformGlContext::KeepHeapAcrossFrames() { platform::KeepHeapAcrossFrames(); }

}  // namespace fw

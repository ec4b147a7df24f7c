#pragma once

#include <cstdint>
#include <memory>

#include "platform/eagl/EAGLDrawable.h"
#include "platform/eagl/EAGLRenderingAPI.h"
#include "platform/eagl/EAGLSharegroup.h"
#include "platform/eagl/EaglError.h"

namespace platform {

class EglBackend;

// A GL ES rendering context with the interface our code expects of the iOS one, over EGL.
//
// What it does not do: it never returns a context of a lower API level than asked (the caller
// falls back itself); the context reports the level it was asked for even where the driver hands
// out a newer compatible version; storage from a drawable is always RGBA8 and is not resized when
// the drawable changes size; presenting goes through the backend (blit and swap on a desktop
// window, nothing shown headless); multisampled drawables, retained backing and the layer's colour
// format properties are not offered. Destroy a context on the thread where it is current, or
// after releasing it there.
class EAGLContext {
public:
    // Raises EaglError when EGL or the backend refuses the API level or the context.
    explicit EAGLContext(EAGLRenderingAPI api);
    // Joins the share group of live contexts; a null group starts a new one.
    EAGLContext(EAGLRenderingAPI api, std::shared_ptr<EAGLSharegroup> sharegroup);
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    EAGLRenderingAPI API() const noexcept;
    const std::shared_ptr<EAGLSharegroup>& Sharegroup() const noexcept;

    // Makes the context current on the calling thread (null releases the current one). False
    // when EGL refuses.
    static bool SetCurrentContext(EAGLContext* context);
    // The context current on the calling thread, or null.
    static EAGLContext* CurrentContext();

    // Allocates RGBA8 storage of the drawable's pixel size for the renderbuffer bound to target
    // (GL_RENDERBUFFER) and remembers it as the renderbuffer to present. The context must be
    // current. False on a null drawable, a bad size, a context that is not current or a GL error.
    bool RenderbufferStorageFromDrawable(std::uint32_t target, const EAGLDrawable* drawable);
    // Presents the bound renderbuffer, which must be the one given storage from the drawable.
    // The context must be current. False otherwise or when the backend fails.
    bool PresentRenderbuffer(std::uint32_t target);
    // Display refreshes each present waits for (0: none; negative values count as 0), handed to
    // the backend with every present. 1 until set.
    void SetSwapInterval(int interval) noexcept;
    int SwapInterval() const noexcept;

    // The EGL context handle, for the share-group bookkeeping and the backends.
    void* NativeHandle() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform

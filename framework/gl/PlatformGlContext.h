#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The platform context stays out of this header: the binder's own sources and whoever reads Context
// include the EGL binder's header themselves.
namespace platform {
class EAGLContext;
class EAGLDrawable;
enum class EAGLRenderingAPI : int;
}  // namespace platform

namespace fw {

// The game view's GL ES rendering context: made for GL ES 3, or GL ES 2 where 3 is refused; made
// current before each frame and before the entry points load; presents the view's colour
// renderbuffer at the end of each frame. Main thread only: the current context is per thread.
class PlatformGlContext {
public:
    using ContextCreator = std::function<std::shared_ptr<platform::EAGLContext>(platform::EAGLRenderingAPI)>;

    // Creates the platform context for GL ES 3, falling back to GL ES 2 when that is refused; a
    // refusal of GL ES 2 as well reaches the caller as platform::EaglError.
    PlatformGlContext();
    // The same with the platform context made by create (tests refuse levels through it).
    explicit PlatformGlContext(const ContextCreator& create);
    ~PlatformGlContext();
    PlatformGlContext(const PlatformGlContext&) = delete;
    PlatformGlContext& operator=(const PlatformGlContext&) = delete;

    // The platform context; null once disposed. The host reads its API level and share group to
    // make the background context, and asks it for the view's renderbuffer storage.
    std::shared_ptr<platform::EAGLContext> Context;

    // True when the platform's current context on this thread is this one's, by identity.
    bool IsCurrent() const;
    bool IsDisposed() const noexcept { return Context == nullptr; }
    // Raises ObjectDisposedError when disposed, InvalidOperationError when the platform refuses.
    void MakeCurrent();
    // Presents the bound colour renderbuffer. Raises ObjectDisposedError when disposed,
    // InvalidOperationError when the platform refuses.
    void SwapBuffers();
    // Display refreshes each later present waits for (0: none); a backend without a display
    // ignores it. Raises ObjectDisposedError when disposed.
    void SetSwapInterval(int interval);
    // Gives the bound renderbuffer (target) its storage from the drawable (the view's layer);
    // false when the platform refuses, such as for a layer of no size. ObjectDisposedError when
    // disposed.
    bool StorageFromDrawable(std::uint32_t target, const platform::EAGLDrawable* drawable);
    // A new platform context of the same API level in this one's share group, for work other
    // threads hand over. ObjectDisposedError when disposed.
    std::shared_ptr<platform::EAGLContext> MakeSharedContext() const;
    // Makes context (another platform context, such as the background one) current on this thread
    // unless it already is; false when the platform refuses.
    static bool MakeContextCurrent(platform::EAGLContext& context);
    // Tunes the process heap for rendering (the platform's choice; see platform::KeepHeapAcrossFrames).
    static void KeepHeapAcrossFrames();
    // Releases the platform context (first making no context current when it is current here).
    // Later calls do nothing.
    void Dispose();
};

}  // namespace fw

#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace platform {
class EAGLContext;
}

namespace fw {

// Runs GL work of other threads on the main thread. A call from another thread is queued and its
// thread waits until the platform's next drain has run it (after the host's tick, with the
// background context current); a call on the main thread runs at once.
//
// An action that raises does not stop the drain: its error is handed to the waiting thread, which
// raises it again, and the actions after it still run. Once the dispatch is shut down, pending and
// later calls from other threads fail with InvalidOperationError instead of waiting for a drain that
// will never come.
class MainThreadDispatch {
public:
    // Makes the calling thread the main thread and accepts calls again after a shutdown. The
    // platform does this when it is built, on the thread that will run the frames.
    static void RecordMainThread();
    static bool IsOnMainThread();
    // Raises InvalidOperationError off the main thread.
    static void EnsureMainThread();

    // Raises ArgumentNullError for an empty action; raises whatever the action raised.
    static void RunOnMainThread(const std::function<void()>& action);

    // The same with a state argument. Nothing is allocated per call: the caller waits, so its
    // action and state outlive the queued entry.
    template <typename State, typename Action>
    static void RunOnMainThreadWith(const Action& action, State& state) {
        if constexpr (std::is_pointer_v<Action> || std::is_constructible_v<bool, const Action&>) {
            if (!static_cast<bool>(action)) {
                ThrowNullAction();
            }
        }
        Enqueue(
            [](const void* a, void* s) { (*static_cast<const Action*>(a))(*static_cast<State*>(s)); }, &action,
            const_cast<void*>(static_cast<const void*>(&state)));
    }

    // Runs every queued call in the order it was queued; main thread only.
    static void RunQueued();

    // Fails every pending call and refuses calls from other threads until the main thread is
    // recorded again.
    static void Shutdown();

    // The context the drain runs under; shares its objects with the view's context. Created by the
    // game view's first framebuffer.
    static std::shared_ptr<platform::EAGLContext> BackgroundContext();
    static void SetBackgroundContext(std::shared_ptr<platform::EAGLContext> context);

    // Calls waiting for the next drain; wait events idle in the pool (for tests).
    static std::size_t QueuedCount();
    static std::size_t PooledWaitEvents();

    // Internal: one queued call and the event its thread waits on.
    using Invoker = void (*)(const void* action, void* state);
    struct WaitEvent;
    struct QueuedCall;

private:

    [[noreturn]] static void ThrowNullAction();
    static void Enqueue(Invoker invoke, const void* action, void* state);
    static std::unique_ptr<WaitEvent> RentWaitEvent();
    static void ReturnWaitEvent(std::unique_ptr<WaitEvent> event);
};

}  // namespace fw

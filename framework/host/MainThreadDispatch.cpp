/*
 * Lets worker threads run work on the main thread and wait for it. Enqueue runs the call directly
 * when already on that thread; otherwise it queues the call with a pooled wait event and blocks.
 * RunQueued, called on the main thread, takes the queue, runs the calls and signals their events,
 * carrying an exception back to the caller that waits. Shutdown fails what is still queued and
 * turns later calls away until RecordMainThread reopens the queue.
 */
#include "framework/host/MainThreadDispatch.h"

#include <condition_variable>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/MainThreadIdentity.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"

namespace fw {

// Notifying under the lock means the waiter cannot wake, reset the event and return it to the pool
// while Signal is still using it.
struct MainThreadDispatch::WaitEvent {
    std::mutex lock;
    std::condition_variable signalled;
    bool set = false;
    std::exception_ptr error;

    void Signal(std::exception_ptr failure) {
        std::lock_guard guard(lock);
        error = std::move(failure);
        set = true;
        signalled.notify_all();
    }
    void Reset() {
        std::lock_guard guard(lock);
        set = false;
        error = nullptr;
    }
};

// The pointers are borrowed from the caller's stack. They stay valid because Enqueue does not
// return before the event is signalled.
struct MainThreadDispatch::QueuedCall {
    WaitEvent* event = nullptr;
    Invoker invoke = nullptr;
    const void* action = nullptr;
    void* state = nullptr;
};

namespace {

struct DispatchState {
    std::mutex queueLock;
    std::vector<MainThreadDispatch::QueuedCall> queued;
    bool stopped = false;

    std::mutex poolLock;
    std::vector<std::unique_ptr<MainThreadDispatch::WaitEvent>> pool;

    // Held around a whole drain; guards the background context too.
    std::mutex drainLock;
    std::shared_ptr<platform::EAGLContext> background;
};

DispatchState& State() {
    static DispatchState state;
    return state;
}

}  // namespace

void MainThreadDispatch::RecordMainThread() {
    DispatchState& s = State();
    MainThreadIdentity::Record();
    std::lock_guard guard(s.queueLock);
    s.stopped = false;
}

bool MainThreadDispatch::HasMainThread() { return MainThreadIdentity::IsRecorded(); }

bool MainThreadDispatch::IsOnMainThread() { return MainThreadIdentity::IsCurrent(); }

void MainThreadDispatch::EnsureMainThread() {
    if (!IsOnMainThread()) {
        throw InvalidOperationError("this operation must run on the main thread");
    }
}

void MainThreadDispatch::ThrowNullAction() { throw ArgumentNullError("action"); }

void MainThreadDispatch::RunOnMainThread(const std::function<void()>& action) {
    if (!action) {
        ThrowNullAction();
    }
    // The state is the action itself; the runner invokes it.
    RunOnMainThreadWith([](const std::function<void()>& f) { f(); }, action);
}

void MainThreadDispatch::Enqueue(Invoker invoke, const void* action, void* state) {
    // Queuing from the main thread would deadlock, as the thread would wait for a drain that it
    // has to perform itself. Exceptions pass straight to the caller here.
    if (IsOnMainThread()) {
        invoke(action, state);
        return;
    }
    DispatchState& s = State();
    std::unique_ptr<WaitEvent> event = RentWaitEvent();
    bool stopped = false;
    {
        std::lock_guard guard(s.queueLock);
        // The flag is read and the call added under one lock, the same one Shutdown takes. A call
        // is therefore either refused here or seen by Shutdown, and never left waiting in a closed
        // queue.
        stopped = s.stopped;
        if (!stopped) {
            s.queued.push_back(QueuedCall{event.get(), invoke, action, state});
        }
    }
    if (stopped) {
        ReturnWaitEvent(std::move(event));
        throw InvalidOperationError("the main thread no longer runs queued work");
    }
    std::exception_ptr error;
    {
        std::unique_lock wait(event->lock);
        // The predicate covers spurious wake-ups and a signal that arrives before the wait begins.
        event->signalled.wait(wait, [&] { return event->set; });
        error = event->error;
    }
    ReturnWaitEvent(std::move(event));
    if (error) {
        std::rethrow_exception(error);
    }
}

std::unique_ptr<MainThreadDispatch::WaitEvent> MainThreadDispatch::RentWaitEvent() {
    DispatchState& s = State();
    {
        std::lock_guard guard(s.poolLock);
        if (!s.pool.empty()) {
            std::unique_ptr<WaitEvent> event = std::move(s.pool.back());
            s.pool.pop_back();
            return event;
        }
    }
    return std::make_unique<WaitEvent>();
}

void MainThreadDispatch::ReturnWaitEvent(std::unique_ptr<WaitEvent> event) {
    // Resetting before pooling keeps the next renter from seeing an old signal, and drops the
    // stored exception.
    event->Reset();
    DispatchState& s = State();
    std::lock_guard guard(s.poolLock);
    s.pool.push_back(std::move(event));
}

void MainThreadDispatch::RunQueued() {
    EnsureMainThread();
    DispatchState& s = State();
    std::lock_guard drain(s.drainLock);
    // This happens before the queue is taken, so if it throws, the calls stay queued for a later
    // drain. Work run below must not call RunQueued, BackgroundContext or SetBackgroundContext,
    // because they take the drain lock, which is not recursive.
    if (s.background && !PlatformGlContext::MakeContextCurrent(*s.background)) {
        throw InvalidOperationError("the platform refused to make the background context current");
    }
    // Calls queued while these run wait for the next drain.
    std::vector<QueuedCall> calls;
    {
        std::lock_guard guard(s.queueLock);
        calls.swap(s.queued);
    }
    for (const QueuedCall& call : calls) {
        std::exception_ptr error;
        try {
            call.invoke(call.action, call.state);
        } catch (...) {
            // A failing call does not stop the drain: its exception goes to its own waiter and the
            // next call still runs.
            error = std::current_exception();
        }
        call.event->Signal(std::move(error));
    }
    // Objects made by the calls must be complete before the view's context uses them.
    if (!calls.empty() && GlEntryPoints::IsLoaded(GlEntryId::glFlush)) {
        GlEntryPoints::glFlush();
    }
}

void MainThreadDispatch::Shutdown() {
    DispatchState& s = State();
    std::vector<QueuedCall> calls;
    {
        std::lock_guard guard(s.queueLock);
        s.stopped = true;
        // Swapping the calls out lets the signals be sent without holding the queue lock.
        calls.swap(s.queued);
    }
    for (const QueuedCall& call : calls) {
        call.event->Signal(std::make_exception_ptr(InvalidOperationError("the main thread stopped before running this call")));
    }
}

std::shared_ptr<platform::EAGLContext> MainThreadDispatch::BackgroundContext() {
    DispatchState& s = State();
    std::lock_guard drain(s.drainLock);
    return s.background;
}

void MainThreadDispatch::SetBackgroundContext(std::shared_ptr<platform::EAGLContext> context) {
    DispatchState& s = State();
    std::lock_guard drain(s.drainLock);
    s.background = std::move(context);
}

std::size_t MainThreadDispatch::QueuedCount() {
    DispatchState& s = State();
    std::lock_guard guard(s.queueLock);
    return s.queued.size();
}

// Counts idle events only; those rented by waiting threads are not in the pool.
std::size_t MainThreadDispatch::PooledWaitEvents() {
    DispatchState& s = State();
    std::lock_guard guard(s.poolLock);
    return s.pool.size();
}

}  // namespace fw

/*
 * Runs GL work in place on the main thread and otherwise hands it to a shared, replaceable runner
 * guarded by lock_.
 */
#include "framework/resources/GlWorkDispatch.h"

#include <utility>

#include "framework/base/Errors.h"
#include "framework/resources/GfxDeviceLink.h"

namespace fw {

GlWorkDispatch& GlWorkDispatch::Instance() {
    static GlWorkDispatch instance;
    return instance;
}

void GlWorkDispatch::SetRunner(Runner runner) {
    const std::lock_guard<std::mutex> guard(lock_);
    runner_ = std::move(runner);
}

void GlWorkDispatch::RunOnMainThreadAndWait(const GfxDeviceLink& device, const Work& work) {
    if (device.IsMainThread()) {
        work();
        return;
    }
    Runner runner;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // Copied so that the lock is not held while the runner waits; a main thread calling
        // SetRunner meanwhile would otherwise block the very work being waited for.
        runner = runner_;
    }
    if (!runner) {
        throw InvalidOperationError("no main-thread dispatch is installed for GL work from another thread");
    }
    runner(work);
}

}  // namespace fw

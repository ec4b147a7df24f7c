#pragma once

#include <functional>
#include <mutex>

namespace fw {

class GfxDeviceLink;

// Where GPU resources send their GL work: on the device's main thread it runs at once; on any
// other thread it goes to the installed runner, which must run it on the main thread and return
// only once it has run, carrying any error back to the caller. The host installs its main-thread
// dispatch as the runner; without one, GL work off the main thread is refused.
class GlWorkDispatch {
public:
    using Work = std::function<void()>;
    using Runner = std::function<void(const Work&)>;

    static GlWorkDispatch& Instance();

    void SetRunner(Runner runner);
    // Runs work on the device's main thread and returns when it has run; its errors reach the caller.
    void RunOnMainThreadAndWait(const GfxDeviceLink& device, const Work& work);

private:
    std::mutex lock_;
    Runner runner_;
};

}  // namespace fw

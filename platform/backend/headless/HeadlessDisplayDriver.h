#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/gamecontroller/SdlControllerSubsystem.h"
#include "platform/uikit/DisplayDriver.h"

namespace platform {

class RunLoop;

// A display without a screen: GL through the headless EGL backend, no window events, and display
// refreshes as fast as the run loop asks for them (the host's fixed-step loop keeps its own time).
// A bounded driver ends the run after that many refreshes; tests step refreshes themselves. Pads
// still work: SDL's game controllers run while the driver exists (without their events).
class HeadlessDisplayDriver : public DisplayDriver {
public:
    // maxFrames < 0: unbounded.
    HeadlessDisplayDriver(std::shared_ptr<HeadlessEglBackend> backend, std::int64_t maxFrames);

    bool NextRefresh() override;
    std::shared_ptr<EglBackend> Backend() const override { return backend_; }
    const char* Name() const override { return "headless"; }

    HeadlessEglBackend& Headless() const noexcept { return *backend_; }
    std::int64_t Frames() const noexcept { return frames_; }
    // One display refresh of the loop, outside any run.
    void StepFrame(RunLoop& loop);

private:
    std::shared_ptr<HeadlessEglBackend> backend_;
    std::int64_t maxFrames_;
    std::int64_t frames_ = 0;
    SdlControllerSubsystem controllers_{SdlControllerSubsystem::PadEvents::Dropped};
};

}  // namespace platform

/*
 * Counts refreshes against an optional bound and drives the loop by hand for single steps.
 */
#include "platform/backend/headless/HeadlessDisplayDriver.h"

#include <utility>

#include "platform/eagl/EaglError.h"
#include "platform/uikit/RunLoop.h"

namespace platform {

HeadlessDisplayDriver::HeadlessDisplayDriver(std::shared_ptr<HeadlessEglBackend> backend, std::int64_t maxFrames)
    : backend_(std::move(backend)), maxFrames_(maxFrames) {
    if (!backend_) {
        throw EaglError("a headless display needs its EGL backend");
    }
}

bool HeadlessDisplayDriver::NextRefresh() {
    // With a bound of 2, two calls answer true and the third false, without counting it.
    if (maxFrames_ >= 0 && frames_ >= maxFrames_) {
        return false;
    }
    ++frames_;
    return true;
}

void HeadlessDisplayDriver::StepFrame(RunLoop& loop) {
    // Shares the count with NextRefresh, so manual steps use up the bound too, but are not stopped
    // by it.
    ++frames_;
    loop.Refresh();
}

}  // namespace platform

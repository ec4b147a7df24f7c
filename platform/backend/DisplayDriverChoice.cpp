/*
 * Tries a desktop window first, unless headless is forced, and otherwise builds a headless driver
 * with a finite frame count. The reason text ends up in the notice, which stays empty when a
 * window is returned.
 */
#include "platform/backend/DisplayDriverChoice.h"

#include "platform/backend/headless/HeadlessDisplayDriver.h"
#include "platform/backend/sdl/SdlDisplayDriver.h"

namespace platform {

std::unique_ptr<DisplayDriver> DisplayDriverChoice::Choose(const Request& request, std::string& notice) {
    notice.clear();
    std::string reason = "headless run requested";
    if (!request.forceHeadless) {
        SdlDisplayDriver::Options options;
        options.maxFrames = request.maxFrames;
        if (auto window = SdlDisplayDriver::TryCreate(options, reason)) {
            return window;
        }
    }
    // Zero is a real bound and ends the run before its first refresh; a negative one becomes 300.
    const std::int64_t frames = request.maxFrames >= 0 ? request.maxFrames : HeadlessFrameLimit;
    notice = "no window (" + reason + "): running headless for " + std::to_string(frames) + " frames";
    return std::make_unique<HeadlessDisplayDriver>(std::make_shared<HeadlessEglBackend>(), frames);
}

}  // namespace platform

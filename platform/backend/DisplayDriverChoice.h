#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/DisplayDriver.h"

namespace platform {

// Picks the display for a run: a desktop window when a display exists and SDL opens one, headless
// otherwise (or when asked for).
struct DisplayDriverChoice {
    struct Request {
        bool forceHeadless = false;
        // Refreshes after which the run ends; < 0: unbounded. A headless run without a bound uses
        // HeadlessFrameLimit, since nobody could close it.
        std::int64_t maxFrames = -1;
    };
    static constexpr std::int64_t HeadlessFrameLimit = 300;

    // Never null. notice explains a fall-back to headless, empty otherwise.
    static std::unique_ptr<DisplayDriver> Choose(const Request& request, std::string& notice);
};

}  // namespace platform

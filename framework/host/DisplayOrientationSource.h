#pragma once

#include <atomic>

#include "framework/host/ScreenOrientation.h"

namespace fw {

// The current display orientation as the host last recorded it; the back-buffer settings read it to
// decide whether the screen's width and height are swapped. It stands in for the primary window's
// touch state, which will hold the orientation once the host keeps one; until then the platform code
// and tests set it here.
class DisplayOrientationSource {
public:
    static DisplayOrientationSource& Instance();

    ScreenOrientation Get() const noexcept { return orientation_.load(std::memory_order_relaxed); }
    void Set(ScreenOrientation orientation) noexcept { orientation_.store(orientation, std::memory_order_relaxed); }

private:
    std::atomic<ScreenOrientation> orientation_{ScreenOrientation::Default};
};

}  // namespace fw

#pragma once

#include <cstdint>

namespace fw {

// What the touch panel offers. A desktop is not a phone, so it reports the larger touch count.
struct TouchCapabilities {
    bool PressureAvailable = false;
    bool Connected = false;
    std::int32_t MaxTouchCount = 0;
    bool Initialised = false;

    // Runs once: connected, no pressure, 5 touches on a phone and 11 elsewhere.
    void Initialize() noexcept;
};

}  // namespace fw

#pragma once

#include <cstdint>

namespace fw {

// Display orientations as flags: sets of allowed orientations combine them with OR; a current
// orientation is exactly one flag.
enum class ScreenOrientation : std::int32_t {
    Default = 0,
    LandscapeLeft = 1,
    LandscapeRight = 2,
    Portrait = 4,
    PortraitUpsideDown = 8,
};

}  // namespace fw

#pragma once

#include <cstdint>

#include "framework/base/ScreenOrientation.h"

namespace fw {

// Converts between the platform's interface orientations (1 portrait, 2 upside down, 3 landscape right,
// 4 landscape left) and the framework's orientation flags.
struct OrientationMapping {
    static ScreenOrientation FromInterfaceOrientation(std::int32_t interfaceOrientation) noexcept;
    static std::int32_t ToInterfaceOrientationMask(ScreenOrientation orientations) noexcept;
    // No explicit choice means both landscapes.
    static ScreenOrientation Normalize(ScreenOrientation orientations) noexcept;
    static bool IsLandscape(ScreenOrientation orientation) noexcept;
};

}  // namespace fw

/*
 * Translates orientations in both directions: one platform value becomes a framework flag, and a
 * set of framework flags becomes the platform's mask by table lookup, after Normalize has replaced
 * Default.
 */
#include "framework/host/OrientationMapping.h"

#include <array>

namespace fw {

ScreenOrientation OrientationMapping::FromInterfaceOrientation(std::int32_t interfaceOrientation) noexcept {
    switch (interfaceOrientation) {
        case 1:
            return ScreenOrientation::Portrait;
        case 2:
            return ScreenOrientation::PortraitUpsideDown;
        // The sides trade names: the platform's landscape right is the framework's LandscapeLeft.
        case 3:
            return ScreenOrientation::LandscapeLeft;
        // Takes in 4 and also any value outside 1 to 4.
        default:
            return ScreenOrientation::LandscapeRight;
    }
}

ScreenOrientation OrientationMapping::Normalize(ScreenOrientation orientations) noexcept {
    return orientations == ScreenOrientation::Default ? static_cast<ScreenOrientation>(3) : orientations;
}

std::int32_t OrientationMapping::ToInterfaceOrientationMask(ScreenOrientation orientations) noexcept {
    // Interface mask bits: 2 portrait, 4 upside down, 8 landscape right, 16 landscape left.
    static constexpr std::array<std::int32_t, 9> masks{24, 8, 16, 24, 2, 30, 30, 26, 4};
    const auto n = static_cast<std::uint32_t>(Normalize(orientations));
    // Both landscapes, 3, give 24, which is 8 plus 16. A value past the table, such as 9, gives
    // 30, all four orientations.
    return n >= masks.size() ? 30 : masks[n];
}

// One landscape flag is enough, so a set that also holds portrait counts. Default is not
// normalized first.
bool OrientationMapping::IsLandscape(ScreenOrientation orientation) noexcept {
    const auto bits = static_cast<std::uint32_t>(orientation);
    return (bits & (static_cast<std::uint32_t>(ScreenOrientation::LandscapeLeft) |
                    static_cast<std::uint32_t>(ScreenOrientation::LandscapeRight))) != 0;
}

}  // namespace fw

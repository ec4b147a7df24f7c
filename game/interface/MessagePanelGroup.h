#pragma once

#include <array>

#include "framework/math/IntRect.h"

namespace game {

// The message panel's three scrolling reels.
struct MessagePanelGroup {
    // Units per second, one for each reel.
    static constexpr std::array<float, 3> ReelSpeeds = {30.0f, 45.0f, 60.0f};

    MessagePanelGroup();

    std::array<fw::IntRect, 3> MessageReelRects{};
    std::array<float, 3> MessageReelSpeeds = ReelSpeeds;
    std::array<float, 3> MessageReelOffsets{};
};

}  // namespace game

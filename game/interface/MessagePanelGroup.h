#pragma once

#include <array>
#include <cstdint>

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

    // Live state: the message shown (0-16) and the one that replaces it when the fade-out ends,
    // seconds since opening (held at 0.48 once reached), the fade-out and fade-in countdowns of a
    // follow-up, and the prompts under the pointer (written by the draw). The close countdown is
    // UiManager::MessageCloseTimer, which the floor reads.
    std::int32_t MessageId = 0;
    std::int32_t MessageNextId = 0;
    float MessageOpenTimer = 0.0f;
    float MessageOutTimer = 0.0f;
    float MessageInTimer = 0.0f;
    bool MessageFirstHovered = false;
    bool MessageSecondHovered = false;
};

}  // namespace game

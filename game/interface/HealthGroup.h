#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// A piece of lost health flying off the health bar.
struct HealthLossChunk {
    // Screen x where the chunk starts.
    std::int32_t ScreenX = 0;
    // Start and width within the 47-unit bar.
    std::int32_t BarStart = 0;
    std::int32_t BarWidth = 0;
    // Animation frame; -1 while idle.
    std::int32_t Frame = -1;
    float FrameTimer = 0.0f;
};

// The HUD's health display: bar fill colours and frames, the heart, the digits and pips, and the
// chunks lost health breaks into.
struct HealthGroup {
    HealthGroup();

    std::array<fw::PackedColor, 4> HealthFillColors{};
    std::array<fw::IntRect, 3> HealthFrameRects{};
    std::array<std::array<fw::IntRect, 4>, 2> HeartIconRects{};
    std::array<fw::IntRect, 11> HealthDigitRects{};
    std::array<fw::IntRect, 11> HealthDigitOutlineRects{};
    std::array<fw::IntRect, 2> HealthPipRects{};
    std::array<HealthLossChunk, 2> HealthLossChunks{};
    std::array<std::array<fw::IntRect, 2>, 4> HealthLossChunkFrames{};
};

}  // namespace game

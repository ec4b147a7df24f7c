#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// A slot icon's pulse: frame 0-3, 3 at rest.
struct SlotPulse {
    float Timer = 0.0f;
    std::int32_t Frame = 3;
};

// The HUD's weapon display: the level pips in fourteen styles, the item box, the gauge's pieces and
// colours, and the per-pip and slot animations.
struct LevelGroup {
    static constexpr std::int32_t PipStyleCount = 14;
    static constexpr std::int32_t MaxPips = 26;
    // Pip heights by style, tallest first: whatever the pip count (1-26), one style stacks the
    // pips (overlapping by 6 units) into a column of about 110 units.
    static constexpr std::array<std::int32_t, PipStyleCount> PipHeights = {116, 61, 43, 33, 28, 24, 21,
                                                                           19,  17, 14, 13, 12, 11, 10};

    LevelGroup();

    // Row k: style k's nine frames, each PipHeights[k] tall; each row starts 3 units below the last.
    std::array<std::array<fw::IntRect, 9>, PipStyleCount> LevelPipRects{};
    std::array<fw::IntRect, 2> ItemBoxRects{};
    std::array<std::int32_t, PipStyleCount> LevelPipHeights = PipHeights;
    std::array<float, MaxPips> LevelPipTimers{};
    std::array<std::int32_t, MaxPips> LevelPipFrames{};
    // Set 0 has four rows, set 1 three; each row a bottom cap, a 1-unit middle piece and a top cap.
    std::array<std::vector<std::array<fw::IntRect, 3>>, 2> GaugeCapRects;
    std::array<fw::IntRect, 2> GaugeMarkerRects{};
    std::array<fw::IntRect, 5> GaugeTickRects{};
    std::array<fw::PackedColor, 3> GaugeValueColors{};
    std::array<SlotPulse, 3> SlotPulses{};
};

}  // namespace game

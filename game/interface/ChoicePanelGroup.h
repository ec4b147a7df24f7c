#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"

namespace game {

// The run-flag choice panel: an icon row per run flag, the cards' lift and wobble, the arrows, the
// aura frames and the panel's text colours.
struct ChoicePanelGroup {
    static constexpr std::int32_t RunFlagCount = 45;

    ChoicePanelGroup();

    std::array<std::array<fw::IntRect, 3>, RunFlagCount> ChoiceIconRects{};
    std::array<std::int32_t, 4> ChoiceLifts{};
    std::array<fw::Vec2f, 4> ChoiceWobbles{};
    std::array<fw::IntRect, 2> ChoiceArrowRects{};
    std::array<fw::IntRect, 14> ChoiceAuraRects{};
    fw::PackedColor PanelTextColor;
    fw::PackedColor PanelAltTextColor;
    fw::PackedColor PanelDimTextColor;
};

}  // namespace game

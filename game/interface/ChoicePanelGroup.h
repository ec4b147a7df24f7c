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

    // Live state of the open panel: seconds since opening (held at 0.48 once reached), whether it
    // opened without its fade, the press animation of the selected icon (frame 0 for 0.05 s after a
    // selection change, then 1), the aura's clock and frame (0-13), and the prompts under the
    // pointer (written by the draw, read by the floor's next update).
    float ChoiceTimer = 0.0f;
    bool ChoiceInstant = false;
    float ChoicePressTimer = 0.0f;
    std::int32_t ChoicePressFrame = 0;
    float ChoiceAuraTimer = 0.0f;
    std::int32_t ChoiceAuraFrame = 0;
    bool ChoiceConfirmHovered = false;
    bool ChoiceExtraPromptHovered = false;
};

}  // namespace game

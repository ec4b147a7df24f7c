#pragma once

#include <array>
#include <string_view>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// The codex panel: its caption, row icons, achievement frames, ink colour, divider and the clock of
// its typed text.
struct CodexGroup {
    CodexGroup();

    std::string_view CodexCaption = "Codex";
    std::array<fw::IntRect, 6> CodexRowIconRects{};
    std::array<fw::IntRect, 3> AchievementFrameRects{};
    fw::PackedColor InkColor;
    float CodexTickTimer = 0.025f;
    fw::IntRect CodexDividerRect;
};

}  // namespace game

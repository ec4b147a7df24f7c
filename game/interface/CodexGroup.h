#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// The codex panel: its caption, row icons, achievement frames, ink colour, divider and the clock of
// its typed text, and the live state of its browsing (kept between openings unless an opening
// resets it).
struct CodexGroup {
    CodexGroup();

    std::string_view CodexCaption = "Codex";
    std::array<fw::IntRect, 6> CodexRowIconRects{};
    std::array<fw::IntRect, 3> AchievementFrameRects{};
    fw::PackedColor InkColor;
    float CodexTickTimer = 0.025f;
    fw::IntRect CodexDividerRect;

    // 0 the category menu, 1 collectibles, 2 catalogue, 3 achievements, 4 statistics.
    std::int32_t CodexLevel = 0;
    // Menu row, collectible, catalogue slot (global index) or achievement display position.
    std::int32_t CodexCursor = 0;
    // Seconds of reveal of the selected text.
    float CodexRevealTimer = 0.0f;
    // The list entry of the selected collectible's description shown.
    std::int32_t CodexEntryPage = 0;
    std::int32_t CodexLastCursor = 0;
    // Horizontal offset of the page: 3 after entering, -3 after going back, then stepped to 0.
    std::int32_t CodexSlide = 0;
    float CodexSlideTimer = 0.0f;
    float CodexHighlightTimer = 0.0f;
    // 1, 2, 3 after the cursor changed, then 0 at rest.
    std::int32_t CodexHighlightFrame = 0;
    // The collectible list shows the cursor at row CodexCursor + CodexListScroll (0-5).
    std::int32_t CodexListScroll = 0;
    bool CodexDetailOpen = false;
    // A multiple of 3: the cursor shows at cell CodexCursor + CodexAchievementScroll (0-8).
    std::int32_t CodexAchievementScroll = 0;
    // Written by the draw, read by the next update.
    bool CodexConfirmHovered = false;
    bool CodexPrevArrowHovered = false;
    bool CodexNextArrowHovered = false;
};

}  // namespace game

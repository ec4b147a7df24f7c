#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// The interface's pieces of the minimap and the floor map screen, the counter boxes and run times,
// and the boss banner. Source rectangles of texture 0 of atlas set 3 unless their draws say otherwise.
struct MapGroup {
    MapGroup();

    // Cell glyphs, one layout on both views: entry 0 blinks on the current room, entries 1 + 2k and
    // 2 + 2k are the entered and plain glyphs of room kind k, the last entry is the pending mark.
    std::array<fw::IntRect, 24> MinimapRoomRects{};
    std::array<fw::IntRect, 4> MinimapArrowRects{};
    std::array<fw::IntRect, 24> MapCellRects{};
    std::array<std::array<fw::IntRect, 3>, 2> MapPanelArrowRects{};
    std::array<fw::IntRect, 5> MapCursorFrames{};
    std::array<fw::IntRect, 3> MapStripFrames{};
    fw::IntRect MapPanelRect;
    // The map strip's animation frame: -1 while idle.
    std::int32_t MapStripFrame = -1;
    // The map screen's selected cell, the one selected before it, and whether the pointer was over
    // the travel prompt at the last draw. Kept while the map is closed.
    std::int32_t SelectedMapX = 0;
    std::int32_t SelectedMapY = 0;
    std::int32_t PreviousMapX = 0;
    std::int32_t PreviousMapY = 0;
    bool MapPromptHovered = false;
    std::array<fw::IntRect, 7> CounterIconRects{};
    // The boss banner's large letters: 26 rows of 16 frames.
    std::array<std::array<fw::IntRect, 16>, 26> LargeGlyphRects{};
    fw::PackedColor BossBarFillColor;
    fw::PackedColor BossBarBackColor;
    fw::PackedColor BossBarTextColor;
    fw::IntRect BossBarRect;
};

}  // namespace game

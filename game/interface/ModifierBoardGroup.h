#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// The run-modifier board: its frame pieces, the eleven modifiers' nodes, icons and levels, the
// switch animations and the name plate, and its cursor. The node and switch pieces and the plate
// serve the upgrade tree too.
struct ModifierBoardGroup {
    static constexpr std::int32_t ModifierCount = 11;

    ModifierBoardGroup();

    std::array<fw::IntRect, 10> ModifierBoardRects{};
    std::array<fw::IntRect, 12> ModifierNodeRects{};
    std::array<fw::IntRect, 4> ModifierPortraitRects{};
    std::array<fw::IntPoint2, ModifierCount> ModifierNodePositions{};
    std::array<std::array<fw::IntRect, 3>, ModifierCount> ModifierIconRects{};
    std::array<std::array<fw::IntRect, 2>, ModifierCount> ModifierLevelRects{};
    std::array<fw::IntRect, 5> ModifierPipRects{};
    std::array<fw::IntRect, 9> SwitchOnFrames{};
    std::array<fw::IntRect, 4> SwitchOffFrames{};
    fw::IntRect PanelPlatePixelRect;
    fw::PackedColor PanelPlateColor;
    fw::PackedColor PanelShadeColor;
    std::int32_t ModifierCursorStep = 6;
    std::int32_t ModifierOnFrame = -1;

    // The board's live state. The cursor keeps its node between openings; a move restarts its
    // animation at step 3, which climbs to 6. The switch animations run frame by frame on their own
    // clocks and rest at -1; the switch-off one too rests at first, so the first opening shows none.
    static constexpr std::int32_t NoNode = -1;
    static constexpr std::int32_t CursorRestStep = 6;
    static constexpr std::int32_t CursorMoveStep = 3;
    std::int32_t ModifierCursor = 0;
    std::int32_t ModifierPrevCursor = 0;
    float ModifierCursorTimer = 0.0f;
    float ModifierOnTimer = 0.0f;
    std::int32_t ModifierOffFrame = -1;
    float ModifierOffTimer = 0.0f;
    std::int32_t ModifierAnimNode = 0;

    // The node each direction leads to from each node (up, down, left, right); NoNode: no move.
    enum Direction : std::size_t { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr std::array<std::array<std::int32_t, 4>, ModifierCount> ModifierNeighbours = {{
        {NoNode, 1, 1, 4},
        {0, 9, 5, 4},
        {0, 7, 4, 6},
        {0, 8, NoNode, 5},
        {0, 10, 1, 2},
        {0, 8, 3, 1},
        {0, 7, 7, NoNode},
        {2, NoNode, 10, 6},
        {5, NoNode, 3, 9},
        {1, NoNode, 8, 10},
        {4, NoNode, 9, 7},
    }};
};

}  // namespace game

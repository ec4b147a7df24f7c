#pragma once

#include <array>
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
};

}  // namespace game

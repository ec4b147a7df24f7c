#pragma once

#include <array>

#include "framework/math/IntRect.h"

namespace game {

// The HUD's floor-modifier indicators: the multiplier's large digits and the progress chart's flag.
struct ModifierIndicatorGroup {
    ModifierIndicatorGroup();

    // Six rows of ten digits and two signs.
    std::array<std::array<fw::IntRect, 12>, 6> LargeDigitRects{};
    fw::IntRect ProgressFlagPieceRect;
};

}  // namespace game

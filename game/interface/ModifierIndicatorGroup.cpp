/*
 * Slices the multiplier's six glyph rows and the flag piece once, at construction.
 */
#include "game/interface/ModifierIndicatorGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using fw::IntRect;

ModifierIndicatorGroup::ModifierIndicatorGroup() : ProgressFlagPieceRect(1681, 797, 5, 4) {
    for (std::int32_t r = 0; r < 6; ++r) {
        // Glyphs are 17 high on a pitch of 18, so row 5 starts at 826.
        const std::int32_t y = 736 + 18 * r;
        LargeDigitRects[static_cast<std::size_t>(r)] =
            atlas::DigitRow(1713, y, 10, 17, 11, IntRect(1823, y, 4, 17), IntRect(1828, y, 7, 17));
    }
}

}  // namespace game

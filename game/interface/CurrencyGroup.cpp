/*
 * Computes the source rectangles of the small digits, signs and sparkles, in a normal and an
 * alternate set.
 */
#include "game/interface/CurrencyGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::DigitRow;
using atlas::Row;
using fw::IntRect;

CurrencyGroup::CurrencyGroup() : AltCurrencyIconRect(1863, 128, 8, 8) {
    for (std::int32_t r = 0; r < 3; ++r) {
        const auto row = static_cast<std::size_t>(r);
        // Rows lie 8 units apart, so the normal ones start at y 737, 745 and 753.
        const std::int32_t y = 737 + 8 * r;
        SmallDigitRects[row] = DigitRow(1645, y, 4, 7, 5, IntRect(1695, y, 6, 7), IntRect(1700, y, 4, 7));
        const std::int32_t altY = 173 + 8 * r;
        AltSmallDigitRects[row] =
            DigitRow(1791, altY, 4, 7, 5, IntRect(1841, altY, 6, 7), IntRect(1846, altY, 4, 7));
    }
    for (std::int32_t r = 0; r < 2; ++r) {
        const auto row = static_cast<std::size_t>(r);
        CurrencySparkleRects[row] = Row<5>(1651 + 30 * r, 788, 5, 8, 6, 0);
        AltCurrencySparkleRects[row] = Row<5>(1791 + 35 * r, 155, 8, 8, 7, 0);
    }
}

}  // namespace game

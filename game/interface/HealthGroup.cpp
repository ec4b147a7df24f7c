/*
 * Sets the health display's fill colours and source rectangles; the loss chunks start idle through
 * their own defaults.
 */
#include "game/interface/HealthGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;
using atlas::Row;
using fw::IntRect;

namespace {

// Ten digits side by side, then the wider eleventh glyph.
std::array<IntRect, 11> HealthDigits(std::int32_t y) {
    std::array<IntRect, 11> rects{};
    const std::array<IntRect, 10> digits = Row<10>(1778, y, 7, 9, 8, 0);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        rects[k] = digits[k];
    }
    // DrawHealthBar uses index 10 as the slash between health and maximum.
    rects[10] = IntRect(1858, y, 8, 9);
    return rects;
}

}  // namespace

HealthGroup::HealthGroup()
    : HealthFillColors{Rgb(255, 173, 59), Rgb(222, 106, 56), Rgb(201, 46, 56), Rgb(133, 45, 102)},
      HealthFrameRects{IntRect(1634, 691, 51, 11), IntRect(1762, 691, 51, 11), IntRect(1698, 691, 51, 11)},
      HeartIconRects{Row<4>(1760, 656, 16, 16, 16, 0), Row<4>(1760, 672, 16, 16, 16, 0)},
      HealthDigitRects(HealthDigits(166)),
      HealthDigitOutlineRects(HealthDigits(193)),
      HealthPipRects{IntRect(1778, 144, 22, 8), IntRect(1801, 144, 6, 6)} {
    // The four frames lie 49 units apart, at x 1645, 1694, 1743 and 1792. In each pair index 0 is
    // the fill and index 1 the shade, an order DrawHealthBar relies on.
    for (std::size_t r = 0; r < HealthLossChunkFrames.size(); ++r) {
        const std::int32_t x = 1645 + 49 * static_cast<std::int32_t>(r);
        HealthLossChunkFrames[r] = {IntRect(x, 706, 48, 10), IntRect(x, 723, 48, 10)};
    }
}

}  // namespace game

/*
 * Fills in the atlas rectangles and colours of the weapon display; the pip rows are laid out from
 * the pip heights, so a changed height moves the rows below it.
 */
#include "game/interface/LevelGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;
using atlas::Row;
using fw::IntRect;

LevelGroup::LevelGroup()
    : ItemBoxRects{IntRect(1606, 737, 37, 37), IntRect(1612, 775, 25, 25)},
      GaugeMarkerRects{IntRect(1895, 157, 3, 3), IntRect(1895, 151, 5, 5)},
      GaugeTickRects{IntRect(1921, 163, 4, 3), IntRect(1921, 167, 6, 5), IntRect(1890, 151, 4, 3),
                     IntRect(1890, 155, 4, 3), IntRect(1890, 159, 4, 3)},
      GaugeValueColors{Rgb(222, 106, 56), Rgb(255, 173, 59), fw::PackedColor::White} {
    // Each row starts 3 units under the one before: row 0 is 116 tall at 1152, so row 1 starts at
    // 1152 + 116 + 3 = 1271.
    std::int32_t y = 1152;
    for (std::size_t r = 0; r < LevelPipRects.size(); ++r) {
        LevelPipRects[r] = Row<9>(1922, y, 14, LevelPipHeights[r], 14, 0);
        y += LevelPipHeights[r] + 3;
    }
    for (std::int32_t r = 0; r < 4; ++r) {
        const std::int32_t x = 1901 + 5 * r;
        GaugeCapRects[0].push_back({IntRect(x, 170, 4, 4), IntRect(x, 168, 4, 1), IntRect(x, 164, 4, 4)});
    }
    for (std::int32_t r = 0; r < 3; ++r) {
        const std::int32_t x = 1901 + 7 * r;
        GaugeCapRects[1].push_back({IntRect(x, 157, 6, 6), IntRect(x, 155, 6, 1), IntRect(x, 149, 6, 6)});
    }
}

}  // namespace game

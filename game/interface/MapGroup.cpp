/*
 * Fills in the source rectangles and colours for the minimap, the map screen, the counters and the
 * boss banner. Draw code picks glyphs by position, so the order inside a table matters as much as
 * the coordinates.
 */
#include "game/interface/MapGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;
using atlas::Row;
using fw::IntRect;

// Kind 3, for example, takes entries 7 and 8 of either glyph table. Kinds 4 and 7 repeat the
// rectangles of kind 0, which keeps later kinds at their positions. Entries 0 to 22 of a table
// share one size, and DrawMapCell relies on that because it derives the cell spacing from the
// glyph it draws.
MapGroup::MapGroup()
    : MinimapRoomRects{IntRect(1928, 110, 7, 7), IntRect(1936, 110, 7, 7), IntRect(1944, 110, 7, 7),
                       IntRect(1904, 110, 7, 7), IntRect(1896, 110, 7, 7), IntRect(1920, 110, 7, 7),
                       IntRect(1912, 110, 7, 7), IntRect(1888, 110, 7, 7), IntRect(1880, 110, 7, 7),
                       IntRect(1936, 110, 7, 7), IntRect(1944, 110, 7, 7), IntRect(1888, 118, 7, 7),
                       IntRect(1880, 118, 7, 7), IntRect(1904, 118, 7, 7), IntRect(1896, 118, 7, 7),
                       IntRect(1936, 110, 7, 7), IntRect(1944, 110, 7, 7), IntRect(1888, 102, 7, 7),
                       IntRect(1880, 102, 7, 7), IntRect(1904, 102, 7, 7), IntRect(1896, 102, 7, 7),
                       IntRect(1920, 102, 7, 7), IntRect(1912, 102, 7, 7), IntRect(1861, 757, 3, 6)},
      MinimapArrowRects{IntRect(1976, 108, 5, 9), IntRect(1970, 108, 5, 9), IntRect(1960, 106, 9, 5),
                        IntRect(1960, 112, 9, 5)},
      MapCellRects{IntRect(1861, 747, 9, 9), IntRect(1851, 747, 9, 9), IntRect(1841, 747, 9, 9),
                   IntRect(1851, 737, 9, 9), IntRect(1841, 737, 9, 9), IntRect(1851, 767, 9, 9),
                   IntRect(1841, 767, 9, 9), IntRect(1851, 757, 9, 9), IntRect(1841, 757, 9, 9),
                   IntRect(1851, 747, 9, 9), IntRect(1841, 747, 9, 9), IntRect(1851, 777, 9, 9),
                   IntRect(1841, 777, 9, 9), IntRect(1851, 787, 9, 9), IntRect(1841, 787, 9, 9),
                   IntRect(1851, 747, 9, 9), IntRect(1841, 747, 9, 9), IntRect(1871, 767, 9, 9),
                   IntRect(1861, 767, 9, 9), IntRect(1871, 777, 9, 9), IntRect(1861, 777, 9, 9),
                   IntRect(1871, 787, 9, 9), IntRect(1861, 787, 9, 9), IntRect(1865, 757, 4, 7)},
      MapPanelArrowRects{Row<3>(1861, 737, 8, 9, 0, 0), Row<3>(1871, 747, 9, 8, 0, 0)},
      MapCursorFrames(Row<5>(1840, 800, 15, 15, 16, 0)),
      MapStripFrames(Row<3>(304, 1648, 32, 144, 32, 0)),
      MapPanelRect(1840, 1536, 203, 209),
      CounterIconRects(Row<7>(1907, 736, 9, 9, 10, 0)),
      BossBarFillColor(Rgb(201, 48, 56)),
      BossBarBackColor(Rgb(70, 39, 92)),
      BossBarTextColor(Rgb(255, 173, 59)),
      BossBarRect(385, 10, 217, 6) {
    // Row r lies 40 units below row r - 1, so row 2 starts at y = 80; each row holds 16 frames
    // side by side from x = 0.
    for (std::size_t r = 0; r < LargeGlyphRects.size(); ++r) {
        LargeGlyphRects[r] = Row<16>(0, 40 * static_cast<std::int32_t>(r), 24, 40, 24, 0);
    }
}

}  // namespace game

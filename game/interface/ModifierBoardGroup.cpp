/*
 * Cuts the run-modifier board's pieces out of the atlas, once, at construction. Fixed rectangles,
 * node positions and colours are set in the initialiser list; the node, icon and level tables are
 * filled in the body, because they are joined from several rows or computed per modifier.
 */
#include "game/interface/ModifierBoardGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;
using atlas::Row;
using fw::IntPoint2;
using fw::IntRect;

// ModifierNodePositions shares its index with ModifierNeighbours, so the two must be reordered
// together: node 0 at (224, 35) leads down to node 1 at (206, 91).
ModifierBoardGroup::ModifierBoardGroup()
    : ModifierBoardRects{IntRect(1602, 47, 253, 32), IntRect(1602, 81, 253, 31), IntRect(1598, 117, 146, 19),
                         IntRect(1598, 157, 146, 19), IntRect(1598, 137, 162, 19), IntRect(1598, 177, 162, 19),
                         IntRect(1775, 129, 3, 30),   IntRect(1779, 129, 3, 30),   IntRect(1863, 68, 3, 20),
                         IntRect(704, 48, 188, 144)},
      ModifierPortraitRects(Row<4>(1152, 48, 64, 64, 64, 0)),
      ModifierNodePositions{IntPoint2(224, 35),  IntPoint2(206, 91),  IntPoint2(273, 107), IntPoint2(144, 124),
                            IntPoint2(242, 91),  IntPoint2(175, 107), IntPoint2(304, 124), IntPoint2(273, 141),
                            IntPoint2(175, 141), IntPoint2(206, 124), IntPoint2(242, 124)},
      ModifierPipRects{IntRect(1791, 121, 7, 6), IntRect(1799, 121, 7, 6), IntRect(1807, 121, 7, 6),
                       IntRect(1815, 118, 11, 9), IntRect(1827, 118, 11, 9)},
      SwitchOnFrames(Row<9>(1008, 176, 64, 128, 64, 0)),
      SwitchOffFrames(Row<4>(1008, 128, 32, 32, 32, 0)),
      PanelPlatePixelRect(1245, 141, 1, 1),
      PanelPlateColor(Rgb(255, 173, 59)),
      PanelShadeColor(Rgb(201, 48, 56)) {
    // Four small nodes, three more further along, then five large ones.
    const std::array<IntRect, 4> small = Row<4>(1136, 128, 32, 32, 32, 0);
    const std::array<IntRect, 3> more = Row<3>(1232, 128, 32, 32, 32, 0);
    const std::array<IntRect, 3> large = Row<3>(1376, 112, 48, 48, 48, 0);
    // Slots 0 to 6 hold the 32-unit nodes and slots 7 to 11 the 48-unit ones.
    ModifierNodeRects = {small[0], small[1], small[2], small[3], more[0],  more[1],
                         more[2],  IntRect(1328, 112, 48, 48), IntRect(1376, 112, 48, 48),
                         large[0], large[1], large[2]};
    // Icon rows are 32 apart and level rows 48, so modifier 10 takes its icons at y 1584 and its
    // levels at y 784.
    for (std::int32_t r = 0; r < ModifierCount; ++r) {
        const auto row = static_cast<std::size_t>(r);
        ModifierIconRects[row] = Row<3>(1776, 1264 + 32 * r, 32, 32, 32, 0);
        ModifierLevelRects[row] = {IntRect(1488, 304 + 48 * r, 48, 48), IntRect(1536, 304 + 48 * r, 48, 48)};
    }
}

}  // namespace game

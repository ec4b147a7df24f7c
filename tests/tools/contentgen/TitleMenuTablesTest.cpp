#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/math/IntRect.h"
#include "game/menus/MenuScreen.h"
#include "tools/contentgen/SheetPainter.h"
#include "tools/contentgen/TitleMenuTables.h"

namespace contentgen {
namespace {

using game::MenuScreen;

bool Covers(const std::vector<SheetPainter::Table>& tables, const fw::IntRect& rect) {
    for (const SheetPainter::Table& table : tables) {
        for (const fw::IntRect& r : table.rects) {
            if (r == rect) {
                return true;
            }
        }
    }
    return false;
}

// Every piece the title menu draws is in a table of the title sheet, and the small pieces are painted
// over the screen-sized layers, not hidden under them.
TEST(TitleMenuTables, EveryPieceTheTitleDrawsIsPaintedOnItsSheet) {
    const MenuScreen menu;
    const std::vector<SheetPainter::Table> tables = SheetPainter::TablesFor(MenuScreen::SheetSet, MenuScreen::SheetIndex);
    std::vector<fw::IntRect> pieces(menu.TitleArtRects.begin(), menu.TitleArtRects.end());
    pieces.insert(pieces.end(), menu.SceneRects.begin(), menu.SceneRects.end());
    pieces.insert(pieces.end(), menu.SceneAnimA.begin(), menu.SceneAnimA.end());
    pieces.insert(pieces.end(), menu.SceneAnimB.begin(), menu.SceneAnimB.end());
    pieces.insert(pieces.end(), menu.SceneAnimC.begin(), menu.SceneAnimC.end());
    pieces.insert(pieces.end(), menu.SceneAnimD.begin(), menu.SceneAnimD.end());
    pieces.insert(pieces.end(), menu.DripRects.begin(), menu.DripRects.end());
    pieces.push_back(menu.SceneStaticRect);
    for (const fw::IntRect& piece : pieces) {
        EXPECT_TRUE(Covers(tables, piece)) << piece.X << ", " << piece.Y;
    }
    EXPECT_TRUE(TitleMenuTables(MenuScreen::SheetSet, 1).empty());

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(MenuScreen::SheetSet, MenuScreen::SheetIndex);
    const auto alpha = [&](std::int32_t x, std::int32_t y) {
        return pixels[(static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)) * 4 + 3];
    };
    // A drip's outline is opaque; the backdrop shows inside the screen.
    const fw::IntRect drip = menu.DripRects[3];
    EXPECT_EQ(alpha(drip.X, drip.Y), 255);
    EXPECT_NE(alpha(200, 200), 0);
}

}  // namespace
}  // namespace contentgen

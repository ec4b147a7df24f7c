#include "tools/contentgen/InterfaceSheetTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/UiManager.h"
#include "game/menus/OverlayScreen.h"

namespace contentgen {
namespace {

using game::OverlayScreen;

std::uint32_t PixelAt(const std::vector<std::uint8_t>& pixels, std::int32_t x, std::int32_t y) {
    const std::size_t at = (static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(pixels[at]) | static_cast<std::uint32_t>(pixels[at + 1]) << 8 |
           static_cast<std::uint32_t>(pixels[at + 2]) << 16 | static_cast<std::uint32_t>(pixels[at + 3]) << 24;
}

// The indicator's five frames are painted where it reads them, each in its own colour, and only
// on its sheet.
TEST(InterfaceSheetTables, TheLoadingFramesArePaintedOnTheirSheet) {
    const std::vector<SheetPainter::Table> tables = SheetPainter::TablesFor(OverlayScreen::SheetSet, OverlayScreen::SheetIndex);
    const OverlayScreen indicator;
    for (std::int32_t i = 0; i < OverlayScreen::FrameCount; ++i) {
        const std::string name = "loadingFrame" + std::to_string(i);
        const auto found = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.name == name; });
        ASSERT_NE(found, tables.end()) << name;
        EXPECT_EQ(found->rects, (std::vector<fw::IntRect>{indicator.Frames()[static_cast<std::size_t>(i)]}));
    }
    for (const std::int32_t other : {0, 2}) {
        EXPECT_TRUE(LoadingIndicatorTables(OverlayScreen::SheetSet, other).empty()) << other;
    }
    EXPECT_TRUE(LoadingIndicatorTables(2, OverlayScreen::SheetIndex).empty());

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(OverlayScreen::SheetSet, OverlayScreen::SheetIndex);
    std::set<std::uint32_t> middles;
    for (const fw::IntRect& frame : indicator.Frames()) {
        const std::uint32_t middle = PixelAt(pixels, frame.X + frame.Width / 2, frame.Y + frame.Height / 2);
        EXPECT_NE(middle >> 24, 0u) << "painted";
        middles.insert(middle);
    }
    EXPECT_EQ(middles.size(), 5u) << "every frame looks different";
}

// The interface manager's pieces lie under the HUD sheet's other tables, and the upgrade previews'
// frames on the sheets the upgrades name.
TEST(InterfaceSheetTables, TheInterfaceManagersPiecesArePaintedOnTheirSheets) {
    const game::SpriteAtlasCatalog catalog;
    const game::UiManager ui(catalog);
    const std::vector<SheetPainter::Table> hud = SheetPainter::TablesFor(3, 0);
    const auto has = [](const std::vector<SheetPainter::Table>& tables, const fw::IntRect& rect) {
        return std::any_of(tables.begin(), tables.end(), [&](const SheetPainter::Table& t) {
            return t.name.rfind("ui", 0) == 0 && t.underlay && std::find(t.rects.begin(), t.rects.end(), rect) != t.rects.end();
        });
    };
    EXPECT_TRUE(has(hud, ui.Map.LargeGlyphRects[25][15]));
    EXPECT_TRUE(has(hud, ui.Choice.ChoiceIconRects[44][2]));
    EXPECT_TRUE(has(hud, ui.Upgrades.UpgradeBadgeRects[29][1]));
    EXPECT_TRUE(has(hud, ui.Shared.SolidPixelRect));
    EXPECT_TRUE(has(SheetPainter::TablesFor(3, 4), ui.Upgrades.UpgradePreviewSheets[9].back()));
    // Frame 95 of upgrade 11 lies where no preview of the other sheet does.
    EXPECT_TRUE(has(SheetPainter::TablesFor(3, 5), ui.Upgrades.UpgradePreviewSheets[11][95]));
    EXPECT_FALSE(has(SheetPainter::TablesFor(3, 4), ui.Upgrades.UpgradePreviewSheets[11][95]));
    EXPECT_FALSE(has(SheetPainter::TablesFor(3, 5), ui.Upgrades.UpgradePreviewSheets[9].back()));
    // The panels and the boss banner read theirs from the panel sheet.
    const std::vector<SheetPainter::Table> panels = SheetPainter::TablesFor(3, 3);
    EXPECT_TRUE(has(panels, ui.Map.LargeGlyphRects[25][15]));
    EXPECT_TRUE(has(panels, ui.Choice.ChoiceIconRects[44][2]));
    EXPECT_TRUE(has(panels, ui.Board.ModifierPipRects[1]));
    EXPECT_TRUE(has(panels, ui.Board.PanelPlatePixelRect));
    // The upgrade tree's pieces and the board pieces it draws on its own sheet, the previews' frame
    // on the sheet of the root's preview.
    const std::vector<SheetPainter::Table> tree = SheetPainter::TablesFor(3, 3);
    EXPECT_TRUE(has(tree, ui.Upgrades.UpgradeIconRects[29][2]));
    EXPECT_TRUE(has(tree, ui.Board.ModifierBoardRects[8]));
    EXPECT_TRUE(has(tree, ui.Board.SwitchOnFrames[8]));
    EXPECT_TRUE(has(tree, ui.Currency.AltCurrencyIconRect));
    EXPECT_TRUE(has(SheetPainter::TablesFor(3, 4), ui.Upgrades.UpgradePreviewFrameRect));
    EXPECT_TRUE(InterfaceSheetTables(3, 7).empty());
    EXPECT_TRUE(InterfaceSheetTables(1, 0).empty());

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(3, 0);
    const fw::IntRect texel = ui.Shared.SolidPixelRect;
    EXPECT_EQ(PixelAt(pixels, texel.X, texel.Y), 0xFFFFFFFFu) << "the fill texel is opaque white";
    // A piece no other table of the sheet covers is painted, outline opaque.
    const fw::IntRect glyph = ui.Map.LargeGlyphRects[0][0];
    EXPECT_EQ(PixelAt(pixels, glyph.X, glyph.Y) >> 24, 255u);
    const std::vector<std::uint8_t> panelPixels = SheetPainter::Paint(3, 3);
    // The last frame of the last of the 26 letters.
    const fw::IntRect letter = ui.Map.LargeGlyphRects[25][15];
    EXPECT_EQ(PixelAt(panelPixels, letter.X, letter.Y) >> 24, 255u) << "a boss letter on the panel sheet";
    const fw::IntRect plate = ui.Board.PanelPlatePixelRect;
    EXPECT_EQ(PixelAt(panelPixels, plate.X, plate.Y), 0xFFFFFFFFu) << "the plate texel is opaque white";
}

}  // namespace
}  // namespace contentgen

#include "tools/contentgen/InterfaceSheetTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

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
        EXPECT_TRUE(InterfaceSheetTables(OverlayScreen::SheetSet, other).empty()) << other;
    }
    EXPECT_TRUE(InterfaceSheetTables(2, OverlayScreen::SheetIndex).empty());

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(OverlayScreen::SheetSet, OverlayScreen::SheetIndex);
    std::set<std::uint32_t> middles;
    for (const fw::IntRect& frame : indicator.Frames()) {
        const std::uint32_t middle = PixelAt(pixels, frame.X + frame.Width / 2, frame.Y + frame.Height / 2);
        EXPECT_NE(middle >> 24, 0u) << "painted";
        middles.insert(middle);
    }
    EXPECT_EQ(middles.size(), 5u) << "every frame looks different";
}

}  // namespace
}  // namespace contentgen

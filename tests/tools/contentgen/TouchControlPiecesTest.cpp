/*
 * Checks the touch controls' artwork in two ways: by the name of the table registered for a sheet,
 * and by the painted pixels themselves. The second catches a table that is listed but leaves its
 * pieces transparent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/services/TouchControls.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

bool HasTouchTable(const std::vector<SheetPainter::Table>& tables) {
    return std::any_of(tables.begin(), tables.end(), [](const SheetPainter::Table& t) { return t.name == "touchControls"; });
}

// The controls' icons, frames and stick are painted on the sheet they draw from, and only there.
TEST(TouchControlPieces, ArePaintedOnTheControlSheet) {
    using game::TouchControls;
    EXPECT_TRUE(HasTouchTable(SheetPainter::TablesFor(TouchControls::SheetSet, TouchControls::ControlSheet)));
    EXPECT_FALSE(HasTouchTable(SheetPainter::TablesFor(TouchControls::SheetSet, TouchControls::MeterSheet)));

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(TouchControls::SheetSet, TouchControls::ControlSheet);
    for (const fw::IntRect piece : {TouchControls::InteractionIconD, TouchControls::IconTop, TouchControls::StickBase}) {
        // Byte offset of the piece's centre pixel: row times sheet width plus column, at four
        // bytes a pixel, with alpha as the fourth. A piece at X 10 with width 20 is sampled in
        // column 20.
        const std::size_t at = (static_cast<std::size_t>(piece.Y + piece.Height / 2) * SheetPainter::SheetSize +
                                static_cast<std::size_t>(piece.X + piece.Width / 2)) * 4;
        EXPECT_GT(pixels[at + 3], 0) << piece.X << "," << piece.Y;
    }
}

}  // namespace
}  // namespace contentgen

/*
 * Checks the panel's source rectangles in two ways. The first test works on the tables alone and
 * looks for an entry equal to each wipe bar, door frame and beam frame. The other two paint the
 * sheet and sample alpha or colour at chosen points, which shows what the declared rectangles turn
 * into.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/math/IntRect.h"
#include "game/core/FloorOverlayPanel.h"
#include "tools/contentgen/OverlayPanelTables.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

using game::FloorOverlayPanel;

struct Pixel {
    std::uint8_t r, g, b, a;
};

// Paints the whole sheet once when constructed, so the lookups that follow only read memory.
class OverlaySheet {
public:
    OverlaySheet() : pixels_(SheetPainter::Paint(FloorOverlayPanel::SheetSet, FloorOverlayPanel::SheetIndex)) {}
    // There is no range check: x and y must lie from 0 to SheetSize - 1. Pixel (3, 2) starts at
    // byte (2 * SheetSize + 3) * 4.
    Pixel At(std::int32_t x, std::int32_t y) const {
        const std::size_t at =
            (static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// Needs an equal rectangle; one that merely lies inside a larger entry does not count.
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

// Every rectangle the panel draws from lies in a table of its sheet; other sheets get none of them.
TEST(OverlayPanelTables, EveryFrameThePanelDrawsIsPainted) {
    const std::vector<SheetPainter::Table> tables =
        SheetPainter::TablesFor(FloorOverlayPanel::SheetSet, FloorOverlayPanel::SheetIndex);
    for (const fw::IntRect& bar : FloorOverlayPanel::WipeBars()) {
        EXPECT_TRUE(Covers(tables, bar));
    }
    for (std::int32_t side = 0; side < 4; ++side) {
        for (std::int32_t phase = 0; phase < 2; ++phase) {
            for (std::int32_t frame = 0; frame < FloorOverlayPanel::DoorFrameCount; ++frame) {
                EXPECT_TRUE(Covers(tables, FloorOverlayPanel::DoorFrame(side, phase, frame)));
            }
        }
    }
    for (std::int32_t step = 0; step < FloorOverlayPanel::BeamStepCount; ++step) {
        EXPECT_TRUE(Covers(tables, FloorOverlayPanel::BeamFrame(step)));
    }
    // Asks the table function directly, so that other tables on these sheets cannot affect the
    // result.
    EXPECT_TRUE(OverlayPanelTables(3, 1).empty());
    EXPECT_TRUE(OverlayPanelTables(0, 0).empty());
}

// The strips are opaque cover; the horizontal edge bar is opaque where its block joins it (above)
// and clear on its open side. The vertical bar shares its texels with the screen transition's cover
// strips and is opaque throughout.
TEST(OverlayPanelTables, WipeBarsAndStrips) {
    const OverlaySheet sheet;
    const auto& bars = FloorOverlayPanel::WipeBars();
    const fw::PackedColor cover = SheetPainter::CoverColour();
    // The indices depend on the order of WipeBars: entry 0 is the bar that fades, the other three
    // are opaque at their centre.
    for (const fw::IntRect& strip : {bars[1], bars[2], bars[3]}) {
        const Pixel p = sheet.At(strip.X + strip.Width / 2, strip.Y + strip.Height / 2);
        EXPECT_EQ(p.a, 255);
        EXPECT_EQ(p.r, cover.R());
        EXPECT_EQ(p.b, cover.B());
    }
    const fw::IntRect h = bars[0];
    EXPECT_EQ(sheet.At(h.X + 100, h.Y).a, 255);
    EXPECT_EQ(sheet.At(h.X + 100, h.Y + h.Height - 1).a, 0);
    // An even fade from 255 to 0 gives about 128 halfway down. A hard edge would give 0 or 255 and
    // fail one of the two bounds.
    const std::uint8_t middle = sheet.At(h.X + 100, h.Y + h.Height / 2).a;
    EXPECT_GT(middle, 100);
    EXPECT_LT(middle, 160);
    EXPECT_EQ(sheet.At(bars[2].X, bars[2].Y + 100).a, 255);
}

// The corner must be fully opaque and the centre must have the fill's alpha, which tells the
// outline from the tint inside it.
TEST(OverlayPanelTables, DoorAndBeamFramesAreTintedAndOutlined) {
    const OverlaySheet sheet;
    for (const fw::IntRect& frame :
         {FloorOverlayPanel::DoorFrame(3, 1, 5), FloorOverlayPanel::BeamFrame(0), FloorOverlayPanel::BeamFrame(8)}) {
        EXPECT_EQ(sheet.At(frame.X, frame.Y).a, 255);
        EXPECT_EQ(sheet.At(frame.X + frame.Width / 2, frame.Y + frame.Height / 2).a, SheetPainter::FillAlpha);
    }
}

}  // namespace
}  // namespace contentgen

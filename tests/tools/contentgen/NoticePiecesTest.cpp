/*
 * Matches the painter's table of notice pieces against the tracker's own rectangles, then reads
 * one pixel of the painted sheet to show that a declared rectangle also gets drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/services/AchievementTracker.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

// The notice's pieces are painted where the tracker reads them, and only on that sheet.
TEST(NoticePieces, ArePaintedOnTheNoticeSheet) {
    using game::AchievementTracker;
    const auto tables = SheetPainter::TablesFor(AchievementTracker::NoticeSet, AchievementTracker::NoticeSheet);
    const auto notice = std::find_if(tables.begin(), tables.end(),
                                     [](const SheetPainter::Table& t) { return t.name == "achievementNotice"; });
    // Ends the test when the table is missing, because the lines below dereference the iterator.
    ASSERT_NE(notice, tables.end());
    // The vector comparison also fixes the order: left cap, middle, right cap, backdrop.
    EXPECT_EQ(notice->rects, (std::vector<fw::IntRect>{AchievementTracker::LeftCap, AchievementTracker::Middle,
                                                       AchievementTracker::RightCap, AchievementTracker::Backdrop}));
    for (const std::int32_t other : {0, 4}) {
        const auto elsewhere = SheetPainter::TablesFor(3, other);
        EXPECT_TRUE(std::none_of(elsewhere.begin(), elsewhere.end(),
                                 [](const SheetPainter::Table& t) { return t.name == "achievementNotice"; }))
            << other;
    }

    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(AchievementTracker::NoticeSet, AchievementTracker::NoticeSheet);
    const fw::IntRect cap = AchievementTracker::LeftCap;
    // Byte offset of the cap's centre. Pixels are stored row by row, four bytes each, so at + 3 is
    // the alpha byte.
    const std::size_t at = (static_cast<std::size_t>(cap.Y + cap.Height / 2) * SheetPainter::SheetSize +
                            static_cast<std::size_t>(cap.X + cap.Width / 2)) * 4;
    EXPECT_GT(pixels[at + 3], 0) << "the left cap's middle is painted";
}

}  // namespace
}  // namespace contentgen

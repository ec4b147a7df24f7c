/*
 * Pins chosen entries of the sprite-sheet rectangle tables that WorldFrameTables and
 * InterfaceFrameTables hold once constructed. The world tests read a table set owned by their
 * fixture, apart from the object-row test, which calls a static builder with frame counts of its
 * own. The interface tests construct their tables locally. Nothing is drawn or loaded: a strip is
 * compared by its length, its first or last rectangle, or its whole contents, so a moved cell or a
 * changed count shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/InterfaceFrameTables.h"
#include "game/core/WorldFrameTables.h"

namespace game {
namespace {

using fw::IntRect;

// Reduces a strip to its left edges, so that one comparison covers the order of the cells and a
// failure prints the whole sequence.
std::vector<std::int32_t> Xs(const FrameStrip& strip) {
    std::vector<std::int32_t> xs;
    for (const IntRect& r : strip) {
        xs.push_back(r.X);
    }
    return xs;
}

class WorldTables : public ::testing::Test {
protected:
    // gtest constructs the fixture anew for each test, and the tables are const, so no test can
    // change what another one reads.
    const WorldFrameTables world_;
};

TEST_F(WorldTables, DoorCellsWrapIntoRowsOfNine) {
    const FrameStrip& opening = world_.doorFrames[0][1];
    // Six cells step by 16 from 160 to 240, then the run 304, 320, 336 plays twice: 6 + 3 + 3 = 12
    // frames, the count expected below for state 1.
    EXPECT_EQ(Xs(opening), (std::vector<std::int32_t>{160, 176, 192, 208, 224, 240, 304, 320, 336, 304, 320, 336}));
    for (const IntRect& r : opening) {
        EXPECT_EQ(r.Y, 0);
        EXPECT_EQ(r.Width, 16);
        EXPECT_EQ(r.Height, 48);
    }
    // State 0 has ten frames, one more than a row holds, so its last frame is back at X 0 at the
    // start of a new row.
    EXPECT_EQ(world_.doorFrames[2][0].back(), IntRect(0, 112, 48, 16));
    EXPECT_EQ(world_.doorFrames[3][0].back(), IntRect(0, 160, 48, 16));
    // Frames per state, indexed by state; all four sides must agree on them.
    const std::vector<std::size_t> counts = {10, 12, 12, 1, 1, 1, 6};
    for (std::size_t state = 0; state < counts.size(); ++state) {
        for (std::size_t side = 0; side < 4; ++side) {
            EXPECT_EQ(world_.doorFrames[side][state].size(), counts[state]);
        }
    }
}

TEST_F(WorldTables, DoorPiecesHaveFramesOnlyForTheirStates) {
    const auto& seal = world_.doorPieceFrames[0][4];
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(seal[7].has_value());
    EXPECT_EQ(seal[7]->size(), 21u);
    EXPECT_EQ(seal[7]->front(), IntRect(80, 384, 80, 32));
    // 21 frames in steps of 80: the last one is at 80 + 20 x 80 = 1680. State 8 then holds that
    // same closing cell as a strip of one.
    EXPECT_EQ(seal[7]->back(), IntRect(1680, 384, 80, 32));
    EXPECT_EQ(*seal[8], FrameStrip{IntRect(1680, 384, 80, 32)});
    EXPECT_FALSE(seal[0].has_value());
    EXPECT_EQ(*world_.doorPieceFrames[2][1][0], FrameStrip{IntRect(0, 640, 48, 48)});
    EXPECT_FALSE(world_.doorPieceFrames[2][0][1].has_value());
    EXPECT_EQ(world_.doorPieceFrames[1][5][0]->size(), 15u);
    EXPECT_FALSE(world_.doorPieceFrames[1][5][1].has_value());
    EXPECT_EQ(world_.doorPieceFrames[1][3][7]->size(), 5u);
    EXPECT_FALSE(world_.doorPieceFrames[1][3][8].has_value());
}

TEST_F(WorldTables, ObjectRowsFollowTheirCountsAndOverrides) {
    // The argument gives the frame counts of the five strips in an ordinary row. Strips lie side
    // by side in 32-pixel cells, so strip 1 starts at 704 + 2 x 32 = 768 and strip 2 at 768 + 3 x
    // 32 = 864.
    const auto rows = WorldFrameTables::BuildObjectFramesB({2, 3, 4, 5, 6});
    const auto& row0 = rows[0];
    EXPECT_EQ(row0[0], (FrameStrip{IntRect(704, 304, 32, 32), IntRect(736, 304, 32, 32)}));
    EXPECT_EQ(row0[1].size(), 3u);
    EXPECT_EQ(row0[1].front(), IntRect(768, 304, 32, 32));
    EXPECT_EQ(row0[2].size(), 4u);
    EXPECT_EQ(row0[2].front(), IntRect(864, 304, 32, 32));
    // Strip 3 repeats strip 1, yet its five cells still take up room on the sheet: strip 4 starts
    // at 864 + (4 + 5) x 32 = 1152.
    EXPECT_EQ(row0[3], row0[1]);
    EXPECT_EQ(row0[4].size(), 6u);
    EXPECT_EQ(row0[4].front(), IntRect(1152, 304, 32, 32));

    // Row 5 lies at 304 + 5 x 32 = 464 and overrides the count of strip 1 with 8 instead of 3. The
    // five extra cells push strip 4 right by 160, from 1152 to 1312.
    EXPECT_EQ(rows[5][1].size(), 8u);
    EXPECT_EQ(rows[5][1].front(), IntRect(768, 464, 32, 32));
    EXPECT_EQ(rows[5][4].front().X, 1312);
    // Rows 10 to 14 share one line of the sheet, the one row 10 gets from the usual step: 304 + 10
    // x 32 = 624.
    for (std::size_t r = 10; r <= 14; ++r) {
        EXPECT_EQ(rows[r][0].front().Y, 624) << r;
    }
    // Plain stepping would put row 43 at Y 1680; it is back at 304 instead, in a different column.
    EXPECT_EQ(rows[43][0].front(), IntRect(1152, 304, 32, 32));
    EXPECT_EQ(rows[43][1].size(), 4u);
    EXPECT_EQ(rows[35][1].size(), 16u);
    EXPECT_EQ(rows[52][0].front(), IntRect(384, 32, 32, 32));
    EXPECT_EQ(rows[72][1].size(), 3u);
}

// An optional without a value and a container without elements are different results, and callers
// must test for them differently. An absent strip still has an origin entry, which is zero.
TEST_F(WorldTables, EmptyAndAbsentEntriesDiffer) {
    EXPECT_FALSE(world_.templateSizedStrips[3].has_value());
    EXPECT_EQ(world_.templateSizedOrigins[3], fw::Vec2f(0, 0));
    EXPECT_TRUE(world_.themeFramesA[4].empty());
    EXPECT_TRUE(world_.themeFramesB[4].empty());
    EXPECT_EQ(world_.themeFramesA[1][1], FrameStrip{IntRect(640, 80, 48, 32)});
    EXPECT_TRUE(world_.roomFramesC[2].empty());
    EXPECT_TRUE(world_.roomFramesC[4].empty());
    EXPECT_TRUE(world_.roomFramesG[0].empty());
    EXPECT_TRUE(world_.roomFramesG[1].empty());
    EXPECT_EQ(world_.roomFramesD.size(), 43u);
    EXPECT_EQ(world_.roomFramesF[39], IntRect(112 * 3, 1856 + 64, 112, 32));
    // Index 6 is six widths along, 6 x 144 = 864, and the cell ends at 1913 + 135 = 2048.
    EXPECT_EQ(world_.floorLargeFrames[1][6], IntRect(864, 1913, 144, 135));
    EXPECT_EQ(world_.themeFramesC[3][4], FrameStrip{IntRect(288, 656, 48, 32)});
}

TEST_F(WorldTables, PalettesDifferOnlyWhereTheSecondChangesThem) {
    const auto& p1 = world_.themePalettes[0];
    const auto& p2 = world_.themePalettes[3];
    EXPECT_EQ(p1[13], fw::PackedColor::FromRgbInts(151, 56, 56));
    EXPECT_EQ(p2[13], fw::PackedColor::FromRgbInts(38, 79, 110));
    EXPECT_EQ(p2[8], fw::PackedColor::FromRgbInts(37, 36, 66));
    // Indexes at which both palettes must hold the same colour.
    for (const std::size_t same : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 10u, 12u}) {
        EXPECT_EQ(p1[same], p2[same]) << same;
    }
    EXPECT_EQ(world_.themePalettes[7], p1);
    EXPECT_EQ(world_.themePalettes[2], p2);
}

TEST(InterfaceTables, SpotValues) {
    const InterfaceFrameTables ui;
    EXPECT_EQ(ui.runFlagIcons.size(), 45u);
    EXPECT_EQ(ui.runFlagIcons[33], IntRect(1887, 1584, 16, 16));
    EXPECT_EQ(ui.runFlagIcons[34], IntRect(399, 1056, 16, 16));
    EXPECT_EQ(ui.achievementIcons[41], (FrameStrip{IntRect(1312, 1744, 32, 32), IntRect(1312, 1776, 32, 32)}));
    EXPECT_EQ(ui.panelFrames[0], ui.panelFrames[1]);
    // The parenthesised form makes ten copies of one rectangle, so in this set every digit maps to
    // the same cell.
    EXPECT_EQ(ui.objectDigits[4], FrameStrip(10, IntRect(1657, 810, 5, 8)));
    EXPECT_EQ(ui.upgradeDigits[4], FrameStrip(10, IntRect(1791, 164, 8, 8)));
    // Digit 9 sits 63 = 9 x 7 to the right: cells 8 wide that advance by 7 share a column with
    // their neighbour.
    EXPECT_EQ(ui.upgradeDigits[3][9], IntRect(1791 + 63, 146, 8, 8));
    // The last row is shorter than the other three, so a glyph index that is valid there may not
    // be valid here.
    EXPECT_EQ(ui.promptGlyphRows[3].size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(ui.promptGlyphRows[row].size(), 17u);
    }
    EXPECT_EQ(ui.promptGlyphRows[0][14], IntRect(1309, 98, 24, 12));
    EXPECT_EQ(ui.solidTexel3, ui.solidTexel4);
    EXPECT_EQ(ui.solidTexel7, IntRect(630, 453, 1, 1));
    EXPECT_EQ(ui.smallGlyphStrip.size(), 15u);
    EXPECT_EQ(ui.smallGlyphStrip[14], IntRect(1441, 192, 7, 8));
    EXPECT_EQ(ui.playerDigitsLarge[2].back(), IntRect(2029, 772, 8, 9));
    EXPECT_EQ(ui.playerDigitsSmall[6].size(), 12u);
    EXPECT_EQ(ui.mapIconRows[9][2], IntRect(1654, 630, 21, 21));
    EXPECT_EQ(ui.darkColour, fw::PackedColor::FromRgbaBytes(31, 24, 51, 255));
    EXPECT_EQ(ui.objectColours[7], ui.darkColour);
}

TEST(InterfaceTables, LanguageLabelsAndAddedPiecesHaveTheirCounts) {
    const InterfaceFrameTables ui;
    const FrameStrip expected0 = {IntRect(0, 1024, 72, 11),   IntRect(144, 1024, 68, 11),  IntRect(272, 1024, 67, 11),
                                  IntRect(400, 1024, 59, 11), IntRect(528, 1024, 32, 11),  IntRect(624, 1024, 55, 11),
                                  IntRect(752, 1024, 59, 11), IntRect(896, 1024, 144, 11), IntRect(1088, 1024, 28, 11),
                                  IntRect(1152, 1024, 82, 11), IntRect(1344, 1024, 115, 11), IntRect(1264, 1, 70, 13),
                                  IntRect(1808, 1024, 115, 11), IntRect(0, 1792, 105, 11)};
    EXPECT_EQ(ui.languageLabelFrames[0], expected0);
    for (const FrameStrip& labels : ui.languageLabelFrames) {
        // Stops before the next line would index a strip that is too short. Label 11 is the same
        // rectangle in every language.
        ASSERT_EQ(labels.size(), 14u);
        EXPECT_EQ(labels[11], IntRect(1264, 1, 70, 13));
    }
    EXPECT_EQ(ui.languageLabelFrames[11][1].X, 143);
    EXPECT_EQ(ui.languageLabelFrames[11][0].Y, 1754);
    EXPECT_EQ(ui.languageLabelFrames[10][13].X, 1536);

    EXPECT_EQ(ui.currencyIconRects.size(), 5u);
    for (const FrameStrip& digits : ui.panelCounterDigitRects) {
        EXPECT_EQ(digits.size(), 10u);
    }
    // Only a lower bound is checked here, so these lists may grow without breaking the test,
    // unlike those compared for equality.
    EXPECT_GE(ui.gaugeValueIconRects.size(), 6u);
    EXPECT_EQ(ui.rowBarRects.size(), 3u);
    EXPECT_GE(ui.statIconRects.size(), 15u);
    EXPECT_EQ(ui.showcaseFrameRects.size(), 8u);
}

}  // namespace
}  // namespace game

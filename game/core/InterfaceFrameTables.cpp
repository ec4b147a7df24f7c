/*
 * Fills the interface's lookup tables with source rectangles on the image sheets and with fixed
 * colours. All the work happens in the constructor: regular runs come from the strip helpers,
 * uneven ones are listed by hand, and loops cover tables with one row per style, language or
 * achievement. Position in a table is its meaning to the code that reads it, so entries must keep
 * their order even where they look unsorted or repeated. A rectangle does not name its sheet, so
 * equal or overlapping coordinates in two tables need not be the same picture.
 */
#include "game/core/InterfaceFrameTables.h"

#include <utility>

namespace game {

namespace {

fw::PackedColor Rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return fw::PackedColor::FromRgbInts(r, g, b); }

// Glyphs of one height on one row, given as (x, width) pairs.
FrameStrip GlyphRow(std::int32_t y, std::int32_t height, std::initializer_list<std::pair<std::int32_t, std::int32_t>> glyphs) {
    // The strip keeps the order of the pairs, not their order on the sheet. With y 98 and height
    // 12, the pair {1120, 9} becomes the rectangle (1120, 98, 9, 12).
    FrameStrip strip;
    for (const auto& [x, width] : glyphs) {
        strip.emplace_back(x, y, width, height);
    }
    return strip;
}

// Gives a table the usual number of entries when they all show the same picture, so it can be
// indexed like its neighbours. n must not be negative, as the cast would turn it into a huge
// count.
FrameStrip Repeat(const fw::IntRect& rect, std::int32_t n) { return FrameStrip(static_cast<std::size_t>(n), rect); }

// Label columns and rows of the per-language label images.
constexpr std::array<std::int32_t, 11> LabelColumns = {0, 144, 272, 400, 528, 624, 752, 896, 1088, 1152, 1344};
constexpr std::int32_t Label12Column = 1808;
// One row per language. The spacing is 32 at first but uneven later (1216 to 1242, 1306 to 1344,
// then 1754), so the rows are listed rather than computed.
constexpr std::array<std::int32_t, 12> LabelRows = {1024, 1056, 1088, 1120, 1152, 1184, 1216, 1242, 1274, 1306, 1344, 1754};
// One column per language for label 13, whose images share a row instead of following LabelRows.
// The last language's column, 1184, lies between earlier ones.
constexpr std::array<std::int32_t, 12> Label13Columns = {0, 112, 304, 416, 624, 768, 944, 1072, 1296, 1432, 1536, 1184};
// Widths of the first language's labels 0-10, 12 and 13; the other languages' images are drawn to
// the same widths.
constexpr std::array<std::int32_t, 11> LabelWidths = {72, 68, 67, 59, 32, 55, 59, 144, 28, 82, 115};
constexpr std::int32_t Label12Width = 115;
constexpr std::int32_t Label13Width = 105;
constexpr std::int32_t OtherLabel13Width = 100;
constexpr std::int32_t LabelHeight = 11;

}  // namespace

InterfaceFrameTables::InterfaceFrameTables() {
    // Entry 5 lies at x 436, to the right of entries 6 and 7, so the list does not run strictly
    // left to right.
    objectDetailGlyphs = {fw::IntRect(384, 17, 8, 8),  fw::IntRect(393, 17, 8, 8),  fw::IntRect(402, 17, 8, 8),
                          fw::IntRect(411, 17, 4, 11), fw::IntRect(416, 17, 4, 11), fw::IntRect(436, 17, 4, 11),
                          fw::IntRect(421, 17, 5, 11), fw::IntRect(427, 17, 8, 11), fw::IntRect(472, 17, 21, 7),
                          fw::IntRect(495, 17, 21, 7), fw::IntRect(518, 17, 21, 7)};
    objectDetailFrame = fw::IntRect(541, 18, 7, 7);
    // Entries 0 and 3 hold the same colour on purpose of position: both indices must exist.
    objectColours = {Rgb(255, 173, 59), Rgb(44, 232, 245), Rgb(29, 89, 156), Rgb(255, 173, 59),
                     Rgb(204, 65, 142), Rgb(201, 48, 56),  Rgb(35, 54, 99),  Rgb(31, 24, 51)};
    for (std::int32_t r = 0; r < 10; ++r) {
        mapIconRows[static_cast<std::size_t>(r)] = MakeSteppedStrip(3, 21, 21, 1590, 342 + 32 * r, 32);
    }
    // Uses the row directly above the ten in mapIconRows: 342 - 32 = 310.
    mapIcons = MakeSteppedStrip(3, 21, 21, 1590, 310, 32);
    // Set 0 holds a single frame, so only index 0 is valid there; the other sets take a digit from
    // 0 to 9. In the last set every digit gives the same rectangle.
    objectDigits = {FrameStrip{fw::IntRect(1645, 761, 5, 8)}, MakeSteppedStrip(10, 5, 8, 1651, 761, 6),
                    MakeSteppedStrip(10, 5, 8, 1651, 770, 6), MakeSteppedStrip(10, 5, 8, 1651, 779, 6),
                    Repeat(fw::IntRect(1657, 810, 5, 8), 10)};
    // Two groups of five, the second 11 pixels below the first (820 and 831). The exception is the
    // second entry of each group, where both use (1687, 797).
    for (const auto& [x, y] : std::initializer_list<std::pair<std::int32_t, std::int32_t>>{
             {1651, 820}, {1687, 797}, {1662, 820}, {1673, 820}, {1684, 820},
             {1651, 831}, {1687, 797}, {1662, 831}, {1673, 831}, {1684, 831}}) {
        objectBadgeFrames.emplace_back(x, y, 11, 11);
    }
    objectDigitExtras = {MakeSteppedStrip(3, 5, 8, 1651, 810, 6), MakeSteppedStrip(3, 7, 11, 1672, 809, 8)};
    // Same shape as objectDigits, with one frame in set 0 and ten in the others. The step of 7 is
    // smaller than the width of 8, so neighbouring frames share one pixel column.
    upgradeDigits = {FrameStrip{fw::IntRect(1791, 128, 8, 8)}, MakeSteppedStrip(10, 8, 8, 1791, 128, 7),
                     MakeSteppedStrip(10, 8, 8, 1791, 137, 7), MakeSteppedStrip(10, 8, 8, 1791, 146, 7),
                     Repeat(fw::IntRect(1791, 164, 8, 8), 10)};

    // The first three rows have 17 glyphs each and the last only 3, so an index valid in one row
    // may be out of range in the last. In the long rows the final two glyphs are swapped against
    // their place on the sheet, for example 1346 before 1334.
    promptGlyphRows = {
        GlyphRow(98, 12, {{1120, 9}, {1130, 9}, {1140, 9}, {1150, 9}, {1160, 14}, {1175, 14}, {1190, 13}, {1204, 13},
                          {1218, 13}, {1232, 13}, {1247, 14}, {1262, 14}, {1277, 14}, {1292, 14}, {1309, 24},
                          {1346, 19}, {1334, 11}}),
        GlyphRow(82, 12, {{1120, 10}, {1131, 10}, {1142, 10}, {1153, 10}, {1164, 19}, {1184, 19}, {1204, 10},
                          {1215, 10}, {1226, 13}, {1240, 13}, {1254, 14}, {1269, 14}, {1284, 14}, {1299, 14},
                          {1314, 10}, {1337, 10}, {1325, 11}}),
        GlyphRow(114, 12, {{1120, 10}, {1131, 10}, {1142, 10}, {1153, 10}, {1164, 19}, {1184, 19}, {1204, 9},
                           {1214, 9}, {1224, 13}, {1238, 13}, {1252, 9}, {1262, 9}, {1272, 9}, {1282, 9}, {1292, 6},
                           {1311, 6}, {1299, 11}}),
        GlyphRow(146, 12, {{1133, 14}, {1148, 17}, {1178, 17}}),
    };
    promptSmallGlyphs = MakeStrip(3, 4, 12, 1120, 146);
    // The one-pixel middle piece at x 1046 is also the last column of the left piece, which covers
    // 1044 to 1046.
    promptJoinGlyphs = {fw::IntRect(1044, 156, 3, 14), fw::IntRect(1046, 156, 1, 14), fw::IntRect(1047, 156, 3, 14)};

    // Set 0 has nine frames and the other three have one each. The ninth frame starts at 1616 + 8
    // * 32 = 1872, the column in which the single frames stand below it.
    hudBarFrames[0] = {MakeStrip(9, 32, 16, 1616, 1152), FrameStrip{fw::IntRect(1872, 1168, 32, 16)},
                       FrameStrip{fw::IntRect(1872, 1184, 32, 16)}, FrameStrip{fw::IntRect(1872, 1200, 32, 16)}};
    // One-pixel-wide pieces on the same four rows as the sets above, so both tables are indexed
    // alike.
    hudBarFrames[1] = {FrameStrip{fw::IntRect(1906, 1152, 1, 16)}, FrameStrip{fw::IntRect(1906, 1168, 1, 16)},
                       FrameStrip{fw::IntRect(1906, 1184, 1, 16)}, FrameStrip{fw::IntRect(1906, 1200, 1, 16)}};
    touchControlFrames = MakeStrip(12, 32, 64, 1280, 176);
    // Index order differs from sheet order: the rightmost icon comes first.
    hudIconFrames = {fw::IntRect(1840, 1200, 32, 32), fw::IntRect(1776, 1200, 32, 32), fw::IntRect(1808, 1200, 32, 32)};
    playerOverlayFrames = {fw::IntRect(1693, 0, 355, 294), fw::IntRect(1744, 304, 304, 16),
                           fw::IntRect(2032, 336, 16, 240)};
    // Entries 0 and 1 are the same rectangle, so the list has eight entries but seven different
    // pictures.
    for (const auto& [x, y] : std::initializer_list<std::pair<std::int32_t, std::int32_t>>{
             {1200, 208}, {1200, 208}, {1280, 208}, {1360, 208}, {1280, 288}, {1200, 288}, {1360, 288}, {1440, 288}}) {
        panelFrames.emplace_back(x, y, 80, 80);
    }
    // The first three pieces adjoin without a gap: 1024 + 48 = 1072 and 1072 + 1 = 1073.
    optionsFrames = {fw::IntRect(1024, 1, 48, 138), fw::IntRect(1072, 1, 1, 138),  fw::IntRect(1073, 1, 47, 138),
                     fw::IntRect(1121, 1, 30, 30),  fw::IntRect(1153, 1, 46, 46),   fw::IntRect(1201, 1, 62, 62),
                     fw::IntRect(1175, 49, 8, 11)};
    arrowGlyphs = {fw::IntRect(1061, 156, 4, 7), fw::IntRect(1066, 156, 4, 7), fw::IntRect(1051, 164, 7, 4),
                   fw::IntRect(1059, 164, 7, 4)};
    // Fifteen glyphs in one strip. The 8-pixel-wide ones at indices 5 and 13 break the even step,
    // which is why the strip is joined from parts: 1328 + 5 * 8 = 1368, but the next run starts at
    // 1377.
    smallGlyphStrip = Concat(Concat(Concat(Concat(MakeSteppedStrip(5, 7, 8, 1328, 192, 8),
                                                  FrameStrip{fw::IntRect(1368, 192, 8, 8)}),
                                           MakeSteppedStrip(7, 7, 8, 1377, 192, 8)),
                                    FrameStrip{fw::IntRect(1433, 192, 8, 8)}),
                             FrameStrip{fw::IntRect(1441, 192, 7, 8)});
    // Three rows of seven frames at y 752, 762 and 772. The last three frames vary in width or
    // spacing and are placed by hand after the even run, which ends where 1968 + 4 * 10 = 2008
    // begins.
    for (std::int32_t r = 0; r < 3; ++r) {
        const std::int32_t y = 752 + 10 * r;
        playerDigitsLarge[static_cast<std::size_t>(r)] =
            Concat(MakeSteppedStrip(4, 9, 9, 1968, y, 10),
                   FrameStrip{fw::IntRect(2008, y, 10, 9), fw::IntRect(2019, y, 9, 9), fw::IntRect(2029, y, 8, 9)});
    }
    // Seven rows of twelve frames each. The first, at y 782, starts just below the last large row,
    // which covers 772 to 780.
    for (std::int32_t r = 0; r < 7; ++r) {
        const std::int32_t y = 782 + 9 * r;
        playerDigitsSmall[static_cast<std::size_t>(r)] = Concat(
            MakeSteppedStrip(10, 5, 8, 1968, y, 6), FrameStrip{fw::IntRect(2028, y, 8, 8), fw::IntRect(2037, y, 5, 8)});
    }

    // The flags fill one column downwards and continue in a second. The first flag past
    // RunFlagFirstColumnCount restarts at y 1056, the one after it at 1104.
    for (std::int32_t i = 0; i < RunFlagCount; ++i) {
        if (i < RunFlagFirstColumnCount) {
            runFlagIcons.emplace_back(1887, 48 * i, 16, 16);
        } else {
            runFlagIcons.emplace_back(399, 1056 + 48 * (i - RunFlagFirstColumnCount), 16, 16);
        }
    }
    for (std::int32_t i = 0; i < AchievementCount; ++i) {
        // Each achievement has a pair of icons, one directly below the other; number 3 gets (96,
        // 1744) and (96, 1776).
        achievementIcons[static_cast<std::size_t>(i)] = {fw::IntRect(32 * i, 1744, 32, 32),
                                                         fw::IntRect(32 * i, 1776, 32, 32)};
    }

    // LabelRows and Label13Columns hold twelve entries each, so LanguageCount must not exceed
    // twelve. The appends below set the label numbers: 0 to 10 from the columns, then 11, 12 and
    // 13.
    for (std::size_t l = 0; l < LanguageCount; ++l) {
        FrameStrip& labels = languageLabelFrames[l];
        const std::int32_t y = LabelRows[l];
        for (std::size_t k = 0; k < LabelColumns.size(); ++k) {
            // In the last language's row, label 1 starts one pixel further left than in the
            // others.
            const std::int32_t x = (l == 11 && k == 1) ? 143 : LabelColumns[k];
            labels.emplace_back(x, y, LabelWidths[k], LabelHeight);
        }
        // Label 11 is the same rectangle for every language, so it ignores the row.
        labels.emplace_back(1264, 1, 70, 13);
        labels.emplace_back(Label12Column, y, Label12Width, LabelHeight);
        // The first language's label 13 has its own row and width; language 11, for instance, gets
        // (1184, 1790, 100, 11).
        labels.emplace_back(Label13Columns[l], l == 0 ? 1792 : 1790, l == 0 ? Label13Width : OtherLabel13Width,
                            LabelHeight);
    }

    solidTexel1 = fw::IntRect(1957, 100, 1, 1);
    solidTexel2 = fw::IntRect(162, 194, 1, 1);
    solidTexel3 = fw::IntRect(1122, 69, 1, 1);
    // Shares its texel with solidTexel3, so repainting that pixel changes both.
    solidTexel4 = fw::IntRect(1122, 69, 1, 1);
    solidTexel5 = fw::IntRect(387, 20, 1, 1);
    solidTexel6 = fw::IntRect(16, 94, 1, 1);
    solidTexel7 = fw::IntRect(630, 453, 1, 1);
    // These three repeat entries 7, 1 and 5 of objectColours as separate values; changing one
    // place does not change the other.
    darkColour = Rgb(31, 24, 51);
    cyanColour = Rgb(44, 232, 245);
    redColour = Rgb(201, 48, 56);

    // Added pieces, placed in a free band of the shared sheets.
    currencyIconRects = MakeSteppedStrip(5, 16, 16, 1400, 1620, 18);
    // Five digit rows from y 1640 to 1680, each 8 pixels high, leaving two free rows between them.
    for (std::int32_t r = 0; r < 5; ++r) {
        panelCounterDigitRects[static_cast<std::size_t>(r)] = MakeSteppedStrip(10, 6, 8, 1400, 1640 + 10 * r, 7);
    }
    gaugeValueIconRects = MakeSteppedStrip(6, 12, 12, 1500, 1620, 14);
    rowBarRects = {fw::IntRect(1600, 1620, 4, 12), fw::IntRect(1605, 1620, 1, 12), fw::IntRect(1607, 1620, 4, 12)};
    // One frame per game mode, so raising GameModeCount takes another 44 pixels of the sheet to
    // the right.
    showcaseFrameRects = MakeSteppedStrip(GameModeCount, 40, 30, 1480, 1640, 44);
    statIconRects = MakeSteppedStrip(15, 12, 12, 1480, 1700, 14);
    for (std::int32_t r = 0; r < 5; ++r) {
        counterDigitRects[static_cast<std::size_t>(r)] = MakeSteppedStrip(10, 7, 9, 1400, 1720 + 10 * r, 8);
    }
    // Two single pieces come first, the second only 34 high, so the ten stepped frames begin at
    // index 2.
    percentMeterRects = Concat(FrameStrip{fw::IntRect(1400, 1780, 9, 36), fw::IntRect(1410, 1780, 9, 34)},
                               MakeSteppedStrip(10, 9, 36, 1420, 1780, 10));
    statusColours = {Rgb(44, 232, 245), Rgb(255, 173, 59), Rgb(204, 65, 142)};
    vulnerableColour = Rgb(255, 173, 59);
    lineColour = Rgb(201, 48, 56);
}

}  // namespace game

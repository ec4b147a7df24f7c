/*
 * Builds the tables of source rectangles, origins and colours for doors, rooms, themes, templates
 * and interactive objects. The constructor fills them group by group from literal sheet
 * coordinates, using small helpers that pick cells out of a strip or lay animations end to end.
 * Many coordinates depend on their neighbours, because one strip often starts where the previous
 * one ends, so changing a size or count means checking what follows it. A few members feed later
 * ones and must be assigned first: the object counts come before the object frames, and the short
 * 32-texel strip before its origin.
 */
#include "game/core/WorldFrameTables.h"

#include <initializer_list>

namespace game {

namespace {

fw::PackedColor Rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return fw::PackedColor::FromRgbInts(r, g, b); }

// Picks cells in the order given; a number may repeat, which is how a loop is written out inside a
// strip. The numbers must lie inside the block, as they are not checked here.
FrameStrip Cells(std::initializer_list<std::int32_t> cells, const FrameStrip& block) {
    FrameStrip strip;
    strip.reserve(cells.size());
    for (const std::int32_t c : cells) {
        strip.push_back(block[static_cast<std::size_t>(c)]);
    }
    return strip;
}

// Both ends are included, so 0 to 9 gives ten frames; a first above last gives an empty strip.
FrameStrip CellRange(std::int32_t first, std::int32_t last, const FrameStrip& block) {
    FrameStrip strip;
    for (std::int32_t c = first; c <= last; ++c) {
        strip.push_back(block[static_cast<std::size_t>(c)]);
    }
    return strip;
}

// The 23 door cells of one side entry.
FrameStrip DoorCells(std::int32_t side) {
    FrameStrip cells;
    for (std::int32_t c = 0; c < 23; ++c) {
        if (side < 2) {
            cells.emplace_back(16 * c, 48 * side, 16, 48);
        } else {
            // Sides from 2 up use flat cells, nine to a line, so 23 cells fill three 16-texel
            // lines and a side takes 48 texels of height. Side 3, cell 10 lands at x 48, y 160.
            cells.emplace_back(48 * (c % 9), 96 + 48 * (side - 2) + 16 * (c / 9), 48, 16);
        }
    }
    return cells;
}

// Frames of a door piece on its row, cell c at x = c * width.
FrameStrip PieceCells(std::int32_t w, std::int32_t h, std::int32_t y) { return MakeStrip(27, w, h, 0, y); }

// One row of five animations laid end to end from x; animation j has counts[j] frames.
std::array<FrameStrip, 5> AnimationRow(const std::array<std::int32_t, 5>& counts, std::int32_t size, std::int32_t x,
                                       std::int32_t y) {
    std::array<FrameStrip, 5> row;
    std::int32_t frame = 0;
    for (std::size_t j = 0; j < 5; ++j) {
        // The running frame total places the next animation. With counts starting 4 and 8 at size
        // 32, animation 2 begins 12 frames in, at x + 384.
        row[j] = MakeStrip(counts[j], size, size, x + size * frame, y);
        frame += counts[j];
    }
    return row;
}

// Gives the length of animation 1 for an object row below 52. Rows not listed, such as 12, 14 and
// 29, keep the standard count passed in.
std::int32_t AnimationOneCount(std::int32_t row, std::int32_t standard) {
    if ((row >= 5 && row <= 11) || row == 13 || (row >= 16 && row <= 28) || row == 32 || row == 34) {
        return 8;
    }
    if (row == 33) {
        return 12;
    }
    if (row == 35) {
        return 16;
    }
    if (row >= 43 && row <= 51) {
        return 4;
    }
    return standard;
}

// True for a row whose successor is drawn from the same sheet line. Neighbouring cases chain: 10
// to 13 all answer true, so rows 10 to 14 use one line.
bool SharesSheetRowWithNext(std::int32_t row) {
    switch (row) {
        case 10: case 11: case 12: case 13: case 19: case 27: case 28: case 30: case 31: case 33:
            return true;
        default:
            return false;
    }
}

}  // namespace

WorldFrameTables::WorldFrameTables() {
    // Doors.
    for (std::int32_t s = 0; s < DoorSideCount; ++s) {
        const FrameStrip cells = DoorCells(s);
        auto& states = doorFrames[static_cast<std::size_t>(s)];
        states[0] = CellRange(0, 9, cells);
        // Cells 10-15 lead in and 19-21 play twice, twelve frames in all. State 2 has twelve as
        // well, with cells 16-18 as its repeated part.
        states[1] = Concat(CellRange(10, 15, cells), Cells({19, 20, 21, 19, 20, 21}, cells));
        states[2] = Concat(CellRange(10, 18, cells), Cells({16, 17, 18}, cells));
        states[3] = Cells({22}, cells);
        // States 4 and 5 are the single frames on which states 1 and 2 end, cells 21 and 18.
        states[4] = Cells({21}, cells);
        states[5] = Cells({18}, cells);
        states[6] = Cells({16, 17, 18, 16, 17, 18}, cells);
    }
    doorSmallFrames = {MakeStrip(5, 16, 16, 0, 192), MakeStrip(5, 16, 16, 80, 192)};

    struct PieceRow {
        std::int32_t w, h, y;
    };
    const std::array<fw::IntRect, 3> gate = {fw::IntRect(432, 0, 176, 80), fw::IntRect(608, 0, 80, 176),
                                             fw::IntRect(704, 0, 80, 176)};
    // The first three rows of a variant feed pieces 1-3 and the fourth feeds piece 4. The rows are
    // stacked without gaps through all variants: 208 + 48 = 256, 256 + 64 = 320, and so on to 784,
    // so a changed height shifts every row below it.
    const std::array<std::array<PieceRow, 4>, 3> pieceRows = {{
        {{{48, 48, 208}, {48, 64, 256}, {48, 64, 320}, {80, 32, 384}}},
        {{{48, 48, 416}, {64, 48, 464}, {64, 48, 512}, {32, 80, 560}}},
        {{{48, 48, 640}, {64, 48, 688}, {64, 48, 736}, {32, 80, 784}}},
    }};
    const std::array<FrameStrip, 3> seals = {MakeStrip(15, 16, 32, 784, 0), MakeStrip(15, 32, 16, 784, 32),
                                             MakeStrip(15, 32, 16, 784, 48)};
    for (std::size_t v = 0; v < 3; ++v) {
        auto& pieces = doorPieceFrames[v];
        pieces[0][0] = FrameStrip{gate[v]};
        // Piece 0 is the single gate frame and has no row, hence the p - 1 below.
        for (std::size_t p = 1; p <= 3; ++p) {
            const PieceRow& r = pieceRows[v][p - 1];
            const FrameStrip cells = PieceCells(r.w, r.h, r.y);
            pieces[p][0] = Cells({0}, cells);
            pieces[p][1] = Cells({1, 2}, cells);
            pieces[p][2] = Cells({3}, cells);
            pieces[p][3] = CellRange(4, 12, cells);
            pieces[p][4] = CellRange(13, 20, cells);
            pieces[p][5] = Cells({21}, cells);
            pieces[p][6] = Cells({22, 23}, cells);
            // Overlaps state 6 on purpose of the cell numbers: it begins with the same cells 22
            // and 23, then runs on to 26, the last of the 27.
            pieces[p][7] = CellRange(22, 26, cells);
        }
        const PieceRow& seal = pieceRows[v][3];
        const FrameStrip cells = PieceCells(seal.w, seal.h, seal.y);
        pieces[4][2] = Cells({0}, cells);
        pieces[4][3] = Cells({1, 2}, cells);
        // Plays cells 1 to 21 through, and state 8 then holds cell 21, the frame on which this one
        // ends.
        pieces[4][7] = CellRange(1, 21, cells);
        pieces[4][8] = Cells({21}, cells);
        pieces[4][9] = Cells({22}, cells);
        pieces[4][10] = Cells({23}, cells);
        pieces[5][0] = seals[v];
    }

    // Rooms.
    const FrameStrip small32 = MakeStrip(8, 16, 32, 1808, 1088);
    // An absent strip is nullopt, so the position in the triple keeps its meaning; entries 0, 3
    // and 4 share the same small strip.
    roomStripTable[0] = {MakeStrip(6, 48, 48, 1232, 1024), small32, std::nullopt};
    roomStripTable[1] = {MakeStrip(6, 48, 48, 1552, 160), std::nullopt, MakeStrip(16, 48, 48, 784, 160)};
    roomStripTable[2] = {MakeStrip(6, 48, 48, 1520, 1072), std::nullopt, std::nullopt};
    roomStripTable[3] = {MakeStrip(6, 48, 48, 1520, 1024), small32, std::nullopt};
    roomStripTable[4] = {MakeStrip(6, 48, 48, 1232, 1072), small32, std::nullopt};
    // These do not sit on an even 16-texel step, for example x 1825 after 1808, so they are listed
    // one by one.
    roomSmallFrames = {fw::IntRect(1808, 1072, 16, 16), fw::IntRect(1825, 1071, 16, 16),
                       fw::IntRect(1841, 1071, 16, 16), fw::IntRect(1856, 1073, 16, 16),
                       fw::IntRect(1872, 1073, 16, 16)};
    // The single frames at 2 and 4 repeat the last frame of the strip before them: 640 + 7 * 64 =
    // 1088 and 1152 + 4 * 64 = 1408. The B strips follow the same pattern with equal counts, so a
    // frame number fits both tables.
    roomFramesA = {MakeStrip(10, 64, 96, 0, 880), MakeStrip(8, 64, 96, 640, 880),
                   FrameStrip{fw::IntRect(1088, 880, 64, 96)}, MakeStrip(5, 64, 96, 1152, 880),
                   FrameStrip{fw::IntRect(1408, 880, 64, 96)}};
    roomFramesB = {MakeStrip(10, 64, 24, 528, 1000), MakeStrip(8, 64, 24, 1168, 1000),
                   FrameStrip{fw::IntRect(1616, 1000, 64, 24)}, MakeStrip(5, 64, 24, 1680, 1000),
                   FrameStrip{fw::IntRect(1936, 1000, 64, 24)}};
    roomFramesC = {MakeStrip(11, 48, 48, 0, 976), MakeStrip(15, 80, 96, 784, 64), FrameStrip{},
                   MakeStrip(11, 112, 128, 0, 1024), FrameStrip{}};
    roomFramesD = {fw::IntRect(0, 70, 32, 29), fw::IntRect(368, 78, 21, 7), fw::IntRect(480, 0, 92, 224)};
    // Adds pairs after the three fixed rectangles: pair k takes indices 3 + 2k and 4 + 2k, left
    // column first. Pair 1 is therefore entries 5 and 6 at y 264.
    for (std::int32_t k = 0; k < 20; ++k) {
        roomFramesD.emplace_back(0, 232 + 32 * k, 368, 24);
        roomFramesD.emplace_back(368, 232 + 32 * k, 368, 24);
    }
    roomFramesE = MakeStrip(6, 15, 28, 176, 1968);
    for (std::int32_t i = 0; i < 40; ++i) {
        // Eighteen cells to a line: cell 20 is at x 224, y 1888. The 40 cells need three lines and
        // end at y 1952, where the banner frame starts.
        roomFramesF.emplace_back(112 * (i % 18), 1856 + 32 * (i / 18), 112, 32);
    }
    roomFramesG = {FrameStrip{}, FrameStrip{}, MakeStrip(19, 96, 128, 0, 1152), MakeStrip(13, 96, 128, 0, 1280)};
    roomBannerFrame = fw::IntRect(0, 1952, 176, 96);

    // Themes.
    const std::array<fw::PackedColor, PaletteSize> p1 = {
        Rgb(31, 24, 51), Rgb(52, 26, 62),  Rgb(201, 48, 56), Rgb(255, 173, 59), Rgb(52, 26, 62),
        Rgb(201, 48, 56), Rgb(31, 24, 51), Rgb(31, 24, 51),  Rgb(52, 26, 62),   Rgb(84, 37, 56),
        Rgb(31, 24, 51), Rgb(84, 37, 56),  Rgb(31, 24, 51),  Rgb(151, 56, 56)};
    // Starts as a copy so that only five entries differ. Entry 4 has the same colour as 1 and 8 in
    // the first palette but keeps it here.
    std::array<fw::PackedColor, PaletteSize> p2 = p1;
    p2[1] = p2[8] = Rgb(37, 36, 66);
    p2[9] = p2[11] = Rgb(35, 54, 99);
    p2[13] = Rgb(38, 79, 110);
    for (std::int32_t t = 0; t < ThemeCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        themePalettes[i] = (t >= 2 && t <= 4) ? p2 : p1;
        if (t == 1) {
            themeFramesA[i] = {MakeStrip(6, 48, 32, 640, 112), FrameStrip{fw::IntRect(640, 80, 48, 32)}};
        } else if (t != 4) {
            // Theme 4 is given no A frames and an empty B strip, yet it still gets the C strips
            // below.
            themeFramesA[i] = {MakeStrip(6, 48, 32, 0, 864), FrameStrip{fw::IntRect(0, 896, 48, 32)}};
        }
        themeFramesB[i] = t == 4 ? FrameStrip{} : MakeStrip(10, 48, 48, 0, 816);
        // Row values for strips 0 and 1 are equal, as are those for 3 and 4, because each pair
        // shares a sheet line: strip 1 starts at 7 * 48 = 336 and the single frame at 6 * 48 =
        // 288.
        const std::array<std::int32_t, 5> rows =
            t == 3 ? std::array<std::int32_t, 5>{592, 592, 624, 656, 656} : std::array<std::int32_t, 5>{928, 928, 960, 992, 992};
        themeFramesC[i] = {MakeStrip(7, 48, 32, 0, rows[0]), MakeStrip(3, 48, 32, 336, rows[1]),
                           MakeStrip(7, 48, 32, 0, rows[2]), MakeStrip(6, 48, 32, 0, rows[3]),
                           FrameStrip{fw::IntRect(288, rows[4], 48, 32)}};
    }

    // Templates and the floor.
    templateFramesA = MakeStrip(11, 48, 32, 1520, 2016);
    templateFramesAOrigin = fw::Vec2f(24, 16);
    templateFramesB = MakeStrip(11, 48, 32, 1520, 2016);
    templateFramesBOrigin = fw::Vec2f(24, 16);
    templateFramesC = MakeStrip(13, 16, 16, 1312, 2032);
    templateFramesCOrigin = fw::Vec2f(8, 8);
    templateFramesD = MakeStrip(13, 16, 16, 1312, 2016);
    templateFramesDOrigin = fw::Vec2f(8, 8);
    templateFramesE = MakeStrip(7, 16, 16, 880, 208);
    // Not the centre of a 16 by 16 cell: the origin sits three texels lower than (8, 8).
    templateFramesEOrigin = fw::Vec2f(8, 11);
    templateFramesF = MakeStrip(7, 16, 16, 880, 208);
    templateFramesFOrigin = fw::Vec2f(8, 11);
    templateFramesG = MakeStrip(6, 48, 48, 0, 752);
    templateFramesGOrigin = fw::Vec2f(24, 24);
    templateTallStrips = {MakeStrip(8, 16, 32, 0, 352), MakeStrip(8, 16, 32, 128, 352)};
    templateTallOrigin = fw::Vec2f(8, 16);
    floorLargeFrames = {MakeStrip(7, 144, 144, 880, 1360), MakeSteppedStrip(7, 144, 135, 0, 1913, 144)};
    floorLargeOrigin = fw::Vec2f(72, 72);
    // Cell sizes grow by 16 per index, with no strip at index 3. The origins below keep a (0, 0)
    // entry there so that both lists share their indices.
    templateSizedStrips = {MakeStrip(5, 32, 32, 1040, 256), MakeStrip(5, 48, 48, 800, 256),
                           MakeStrip(5, 64, 64, 480, 256), std::nullopt, MakeStrip(5, 96, 96, 0, 256)};
    templateSizedOrigins = {fw::Vec2f(16, 16), fw::Vec2f(24, 24), fw::Vec2f(32, 32), fw::Vec2f(0, 0),
                            fw::Vec2f(48, 48)};
    strip32Short = MakeStrip(4, 32, 32, 720, 224);
    strip32Long = MakeStrip(13, 32, 32, 848, 224);
    // Half of the first frame's size, (16, 16) here. Converting before the division keeps the half
    // texel should a size be odd.
    strip32Origin = fw::Vec2f(static_cast<float>(strip32Short[0].Width) / 2.0f,
                              static_cast<float>(strip32Short[0].Height) / 2.0f);

    // Interactive objects: counts first, then the tables that lay frames out by them.
    objectCountsA = ObjectCountsA;
    objectCountsB = ObjectCountsB;
    objectCountsC = ObjectCountsC;
    for (std::int32_t r = 0; r < 12; ++r) {
        objectFramesA[static_cast<std::size_t>(r)] = AnimationRow(objectCountsA, 32, 0, 1056 + 32 * r);
    }
    // The last row has 48-texel cells while the twelve before it have 32, which matches the two
    // centres in objectOrigins.
    objectFramesA[12] = AnimationRow(objectCountsA, 48, 736, 0);
    objectFramesB = BuildObjectFramesB(objectCountsB);
    std::int32_t x = 1312;
    for (std::size_t j = 0; j < 3; ++j) {
        objectFramesC[j] = MakeStrip(objectCountsC[j], 32, 32, x, 0);
        x += 32 * objectCountsC[j];
    }
    objectOrigins = {fw::Vec2f(16, 16), fw::Vec2f(24, 24)};

    // The dark doorway: a one-texel fill (the same texel as the interface's first fill rectangle)
    // tinted with the darkest palette colour.
    doorwayRect = fw::IntRect(1957, 100, 1, 1);
    doorwayColour = Rgb(31, 24, 51);
}

// Lays out 73 rows from three sheet blocks: rows 0-42 from x 704, rows 43-51 from x 1152, and the
// rest from x 384. The sheet line is counted separately from the row number, since several rows
// can share a line.
std::array<std::array<FrameStrip, 5>, 73> WorldFrameTables::BuildObjectFramesB(const std::array<std::int32_t, 5>& counts) {
    std::array<std::array<FrameStrip, 5>, 73> table;
    std::int32_t sheetRow = 0;
    for (std::int32_t r = 0; r < 73; ++r) {
        std::array<std::int32_t, 5> rowCounts = counts;
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (r < 52) {
            // The second block starts again at the top, so row 43 lies at y 304; without the reset
            // it would continue below row 42.
            if (r == 43) {
                sheetRow = 0;
            }
            rowCounts[1] = AnimationOneCount(r, counts[1]);
            x = r < 43 ? 704 : 1152;
            y = 304 + 32 * sheetRow;
            if (!SharesSheetRowWithNext(r)) {
                ++sheetRow;
            }
        } else {
            x = 384;
            // One line per row with the standard counts: row 52 is at y 32 and row 72 at y 672.
            y = 32 + 32 * (r - 52);
        }
        auto& row = table[static_cast<std::size_t>(r)];
        row = AnimationRow(rowCounts, 32, x, y);
        // Animation 3 reuses the frames of animation 1. This comes after the layout, so counts[3]
        // still takes up its width and sets where animation 4 begins.
        row[3] = row[1];
    }
    return table;
}

}  // namespace game

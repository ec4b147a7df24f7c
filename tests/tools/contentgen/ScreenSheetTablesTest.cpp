/*
 * Holds the sheet painter's tables against the rectangles the game's screens cut from their
 * sheets, so a rectangle changed in a screen but not in the painter fails here. The screens are
 * default-constructed and only their rectangle members are read. A second test looks up the text
 * ids these screens need in the generated language entries.
 */
#include "tools/contentgen/ScreenSheetTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/menus/AnimatedPanelScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/TextPanelScreen.h"
#include "tools/contentgen/LanguageTexts.h"

namespace contentgen {
namespace {

// Looks for an exact match in position and size. A table rectangle that merely contains or
// overlaps the wanted one does not count, since the painted piece would then not line up with what
// the screen cuts out.
bool Painted(std::int32_t set, std::int32_t index, const fw::IntRect& rect) {
    const std::vector<SheetPainter::Table> tables = SheetPainter::TablesFor(set, index);
    return std::any_of(tables.begin(), tables.end(), [&](const SheetPainter::Table& table) {
        return std::find(table.rects.begin(), table.rects.end(), rect) != table.rects.end();
    });
}

TEST(ScreenSheetTables, EveryPictureFigureAndSummaryPieceIsPaintedOnTheSheetItIsDrawnFrom) {
    const game::MenuSubPanel story;
    for (const fw::IntRect& picture : story.PanelRects) {
        EXPECT_TRUE(Painted(3, game::MenuSubPanel::SheetIndex, picture));
    }
    const game::TextPanelScreen endings;
    for (const auto& kind : endings.Pictures) {
        for (const fw::IntRect& picture : kind) {
            EXPECT_TRUE(Painted(3, game::TextPanelScreen::SheetIndex, picture));
        }
    }
    const game::AnimatedPanelScreen summary;
    for (const fw::IntRect& caption : summary.ClosingCaptionRects) {
        EXPECT_TRUE(Painted(3, game::AnimatedPanelScreen::PieceSheet, caption));
    }
    EXPECT_TRUE(Painted(3, game::AnimatedPanelScreen::PieceSheet, summary.ArrowRects[1][1]));
    EXPECT_TRUE(Painted(3, game::AnimatedPanelScreen::PieceSheet, summary.ScrollBarRects[2]));
    // Figure 1 with run mode 0, figures 2 and 3 with mode 3, figure 4 with mode 7.
    for (const auto& [mode, figure] : {std::pair{0, 1}, std::pair{3, 2}, std::pair{3, 3}, std::pair{7, 4}}) {
        for (const fw::IntRect& frame : summary.FigureFrames[static_cast<std::size_t>(figure)]) {
            EXPECT_TRUE(Painted(game::AnimatedPanelScreen::FigureSet, mode, frame)) << figure;
        }
    }
    // Sheets these screens have no pieces on get no tables: another set, another index of set 3,
    // and index 11 outside set 3.
    EXPECT_TRUE(ScreenSheetTables(0, 1).empty());
    EXPECT_TRUE(ScreenSheetTables(3, 12).empty());
    EXPECT_TRUE(ScreenSheetTables(4, 11).empty());
}

TEST(ScreenSheetTables, TheStoryCaptionsAndTheSummaryTextsHaveTextsInEveryLanguage) {
    for (const std::int32_t language : {0, 11}) {
        const std::vector<testsupport::LanguageFileWriter::Entry> entries = LanguageTexts::Entries(language);
        // An entry with an empty text counts as missing, so a bare id in the section is not
        // enough.
        const auto has = [&](std::int32_t section, std::int32_t id) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const auto& e) { return e.section == section && e.id == id && !e.text.empty(); });
        };
        for (const std::int32_t id : game::ContentNames::StoryTextIds) {
            EXPECT_TRUE(has(6, id)) << id;
        }
        for (const std::int32_t id : {46, 278, 283}) {
            EXPECT_TRUE(has(6, id)) << id;
        }
        for (const std::int32_t id : {26, 85, 99, 218, 259}) {
            EXPECT_TRUE(has(3, id)) << id;
        }
    }
}

}  // namespace
}  // namespace contentgen

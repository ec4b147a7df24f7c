/*
 * Collects the rectangles that the story, ending and run summary screens cut from one sheet, as
 * named tables for the sheet painter. ScreenSheetTables picks the screen by set and index and
 * reads the rectangles from the screen objects themselves, so the tables follow the screens' own
 * layout. The figure set is tested first, because there the index is a run mode and not a sheet of
 * pieces. A sheet that none of the screens claims gives an empty list.
 */
#include "tools/contentgen/ScreenSheetTables.h"

#include <string>

#include "game/menus/AnimatedPanelScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/TextPanelScreen.h"

namespace contentgen {

namespace {

using Table = SheetPainter::Table;

// Run mode -> the figures its sheet holds.
constexpr std::int32_t FigureSet = game::AnimatedPanelScreen::FigureSet;

Table Pieces(const char* name, std::vector<fw::IntRect> rects) { return Table{name, std::move(rects)}; }

// Flattens rows of rectangles into one list, row after row, behind what out already holds;
// SummaryTables relies on this to join caps and ends in a single table.
template <typename Nested>
void AddAll(std::vector<fw::IntRect>& out, const Nested& rows) {
    for (const auto& row : rows) {
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<Table> SummaryTables() {
    // Built on the first call and reused afterwards; the tables take copies of its rectangles, so
    // callers may change them freely.
    static const game::AnimatedPanelScreen summary;
    std::vector<fw::IntRect> rules;
    AddAll(rules, summary.RuleCapRects);
    AddAll(rules, summary.RuleEndRects);
    std::vector<fw::IntRect> arrows;
    AddAll(arrows, summary.ArrowRects);
    // Each braced pair of iterators builds a vector from the whole range, while the last entry is
    // a list of one rectangle.
    return {Pieces("summaryClosingCaptions",
                   {summary.ClosingCaptionRects.begin(), summary.ClosingCaptionRects.end()}),
            Pieces("summaryRules", rules), Pieces("summaryArrows", arrows),
            Pieces("summaryScoreIcons", {summary.ScoreIconRects.begin(), summary.ScoreIconRects.end()}),
            Pieces("summaryScrollBar", {summary.ScrollBarRects.begin(), summary.ScrollBarRects.end()}),
            Pieces("summaryPixel", {summary.PixelRect})};
}

std::vector<Table> FigureTables(std::int32_t runMode) {
    static const game::AnimatedPanelScreen summary;
    // Figure 1 belongs to run mode 0, figures 2 and 3 to mode 3, figure 4 to mode 7.
    std::vector<std::int32_t> figures;
    // Any other run mode leaves the list empty, and so yields no tables.
    if (runMode == 0) {
        figures = {1};
    } else if (runMode == 3) {
        figures = {2, 3};
    } else if (runMode == 7) {
        figures = {4};
    }
    std::vector<Table> tables;
    for (const std::int32_t figure : figures) {
        tables.push_back(Pieces("summaryFigure", summary.FigureFrames[static_cast<std::size_t>(figure)]));
        // The figure's number keeps the names apart: mode 3 gives summaryFigure2 and
        // summaryFigure3.
        tables.back().name += std::to_string(figure);
    }
    return tables;
}

}  // namespace

std::vector<Table> ScreenSheetTables(std::int32_t set, std::int32_t index) {
    std::vector<Table> tables;
    if (set == FigureSet) {
        return FigureTables(index);
    }
    if (set != game::MenuSubPanel::SheetSet) {
        return tables;
    }
    if (index == game::MenuSubPanel::SheetIndex) {
        const game::MenuSubPanel story;
        for (std::size_t p = 0; p < story.PanelRects.size(); ++p) {
            tables.push_back(Pieces("storyPicture", {story.PanelRects[p]}));
            tables.back().name += std::to_string(p);
        }
    } else if (index == game::TextPanelScreen::SheetIndex) {
        const game::TextPanelScreen endings;
        for (std::size_t k = 0; k < endings.Pictures.size(); ++k) {
            for (std::size_t p = 0; p < endings.Pictures[k].size(); ++p) {
                tables.push_back(Pieces("endingPicture", {endings.Pictures[k][p]}));
                // Numbers the pictures straight through the rows, two to a row: k = 2, p = 1 gives
                // endingPicture5. A row of more than two would repeat names of the next row.
                tables.back().name += std::to_string(k * 2 + p);
            }
        }
    } else if (index == game::AnimatedPanelScreen::PieceSheet) {
        tables = SummaryTables();
    }
    return tables;
}

}  // namespace contentgen

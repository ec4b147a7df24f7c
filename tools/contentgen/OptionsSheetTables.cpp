/*
 * Turns the options screen's piece constants into three underlay tables, and answers a request for
 * another sheet with an empty list.
 */
#include "tools/contentgen/OptionsSheetTables.h"

#include "game/menus/OptionsScreen.h"

namespace contentgen {

std::vector<SheetPainter::Table> OptionsSheetTables(std::int32_t set, std::int32_t index) {
    std::vector<SheetPainter::Table> tables;
    if (set != game::OptionsScreen::SheetSet || index != game::OptionsScreen::SheetIndex) {
        return tables;
    }
    using game::OptionsScreen;
    std::vector<fw::IntRect> glyphs;
    for (const auto& row : OptionsScreen::TabGlyphPieces) {
        for (const fw::IntRect& glyph : row) {
            // Entries without width or height cover no texels, so they are left out of the table.
            if (glyph.Width > 0 && glyph.Height > 0) {
                glyphs.push_back(glyph);
            }
        }
    }
    // The loop takes each table by value because a braced list's elements are const and could be
    // neither marked nor moved.
    for (SheetPainter::Table table :
         {SheetPainter::Table{"options volume segments",
                              {OptionsScreen::SegmentPieces.begin(), OptionsScreen::SegmentPieces.end()}},
          SheetPainter::Table{"options tab glyphs", glyphs},
          SheetPainter::Table{"options side badge", {OptionsScreen::SideBadgePiece}}}) {
        table.underlay = true;
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace contentgen

/*
 * Copies the text roll's piece list into a single table when asked for the roll's own sheet, and
 * returns no tables for any other sheet.
 */
#include "tools/contentgen/RollSheetTables.h"

#include "game/core/TextOverlayPanel.h"

namespace contentgen {

std::vector<SheetPainter::Table> RollTables(std::int32_t set, std::int32_t index) {
    using game::TextOverlayPanel;
    if (set != TextOverlayPanel::SheetSet || index != TextOverlayPanel::SheetIndex) {
        return {};
    }
    SheetPainter::Table pieces;
    pieces.name = "rollPieces";
    pieces.rects.assign(TextOverlayPanel::SheetPieces.begin(), TextOverlayPanel::SheetPieces.end());
    return {pieces};
}

}  // namespace contentgen

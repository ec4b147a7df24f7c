#include "tools/contentgen/InterfaceSheetTables.h"

#include <string>

#include "game/menus/OverlayScreen.h"

namespace contentgen {

std::vector<SheetPainter::Table> InterfaceSheetTables(std::int32_t set, std::int32_t index) {
    std::vector<SheetPainter::Table> tables;
    if (set == game::OverlayScreen::SheetSet && index == game::OverlayScreen::SheetIndex) {
        const game::OverlayScreen indicator;
        for (std::int32_t i = 0; i < game::OverlayScreen::FrameCount; ++i) {
            tables.push_back({"loadingFrame" + std::to_string(i), {indicator.Frames()[static_cast<std::size_t>(i)]}});
        }
    }
    return tables;
}

}  // namespace contentgen

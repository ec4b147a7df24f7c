#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The interface manager's tables on the sheets that hold them: every HUD and panel piece on the
// HUD's sheet (set 3, index 0), the upgrade tree's pieces on its sheet (set 3, index 3), and the upgrade
// previews' animation frames and their frame piece on the sheets they name.
// The sample sheets give the HUD's sheet to other art as well, so these are underlays: painted where
// the other tables left the sheet clear. Empty for every other sheet.
std::vector<SheetPainter::Table> InterfaceSheetTables(std::int32_t set, std::int32_t index);

// The loading indicator's five frames, each a table of its own so that the frames differ in colour
// and the turning sprite is seen to animate. Empty for every sheet but its own.
std::vector<SheetPainter::Table> LoadingIndicatorTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

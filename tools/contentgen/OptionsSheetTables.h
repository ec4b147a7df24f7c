#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The options screen's own pieces on its sheet (set 3, index 2): the volume segments, the tab-switch
// glyphs and the side badge. Underlays: painted where the sheet's other art left it clear. Empty for
// every other sheet.
std::vector<SheetPainter::Table> OptionsSheetTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

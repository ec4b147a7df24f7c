#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The dialogue box's frames, portraits and plates on its sheet (set 3, index 3), and the guide's tip
// panels, marks, opening frames and hand frames on its sheet (set 0, index 4), with the guide's cover
// texel painted opaque. Underlays: painted where the sheet's other art left it clear. Empty for every
// other sheet.
std::vector<SheetPainter::Table> DialogueSheetTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

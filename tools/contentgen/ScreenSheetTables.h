#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The screens around play: the six story pictures on their sheet (set 3, index 11), the six ending
// pictures on theirs (set 3, index 13), each picture a table of its own so they differ in colour,
// the run summary's pieces and closing captions on sheet (3, 2), and its four figures on the sheets
// of the run modes that show them (set 0, index 0, 3 and 7). Empty for every other sheet.
std::vector<SheetPainter::Table> ScreenSheetTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

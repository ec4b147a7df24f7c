#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The interface's own art on the sheets it reads: the loading indicator's five frames, each a table
// of its own so that the frames differ in colour and the turning sprite is seen to animate. Empty
// for every other sheet.
std::vector<SheetPainter::Table> InterfaceSheetTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

#pragma once

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The touch controls' own pieces (button icons and frames, the interaction icons, the stick), painted
// on the sheet they draw them from, (set 3, index 3).
SheetPainter::Table TouchControlTable();

}  // namespace contentgen

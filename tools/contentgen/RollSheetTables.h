#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The scrolling text roll's pieces, painted on the sheet the roll draws from (set 3, index 2): the
// separator and the pictures, and its background texel (opaque white, like every fill texel).
std::vector<SheetPainter::Table> RollTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

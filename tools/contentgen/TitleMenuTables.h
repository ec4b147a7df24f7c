#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The title menu's art on its sheet: the card's backdrop, logos and emblem, the scene's layers (under
// everything else: they are as large as the screen), its four animations and still piece, and the
// logo drips. Empty for every other sheet.
std::vector<SheetPainter::Table> TitleMenuTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The floor overlay panel's art on its sheet: the wipe's edge bars (the horizontal one solid where
// its block joins it and fading out on the open side), its solid strips, the door animation rows and
// the arrival beam frames. Empty for every other sheet.
std::vector<SheetPainter::Table> OverlayPanelTables(std::int32_t set, std::int32_t index);

}  // namespace contentgen

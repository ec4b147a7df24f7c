#pragma once

#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

// The achievement notice's box pieces (caps, middle, backdrop strip), painted on the sheet the
// tracker draws them from, (set 3, index 3).
SheetPainter::Table AchievementNoticeTable();

}  // namespace contentgen

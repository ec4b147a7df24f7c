/*
 * Lists the achievement notice's four box pieces as one table, taking the rectangles from the
 * tracker's own constants so that art and drawing agree.
 */
#include "tools/contentgen/NoticePieces.h"

#include "game/services/AchievementTracker.h"

namespace contentgen {

SheetPainter::Table AchievementNoticeTable() {
    using game::AchievementTracker;
    return SheetPainter::Table{"achievementNotice",
                               {AchievementTracker::LeftCap, AchievementTracker::Middle, AchievementTracker::RightCap,
                                AchievementTracker::Backdrop},
                               false};
}

}  // namespace contentgen

/*
 * Sets the codex panel's fixed sprite source rectangles and its ink colour, while the caption,
 * timers and browsing state keep the defaults given in the header.
 */
#include "game/interface/CodexGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using fw::IntRect;

CodexGroup::CodexGroup()
    : CodexRowIconRects{IntRect(1121, 32, 19, 15), IntRect(1121, 48, 19, 15), IntRect(1141, 49, 7, 9),
                        IntRect(1165, 49, 9, 9),   IntRect(1149, 49, 7, 9),   IntRect(1157, 49, 7, 9)},
      AchievementFrameRects(atlas::Row<3>(0, 1696, 48, 48, 48, 0)),
      InkColor(atlas::Rgb(31, 24, 51)),
      CodexDividerRect(1016, 102, 2, 100) {}

}  // namespace game

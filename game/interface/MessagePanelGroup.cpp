/*
 * Fills the three reel rectangles from one atlas row at construction.
 */
#include "game/interface/MessagePanelGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

MessagePanelGroup::MessagePanelGroup() : MessageReelRects(atlas::Row<3>(0, 1554, 8, 253, 8, 0)) {}

}  // namespace game

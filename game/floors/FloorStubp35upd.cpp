// Floor queries the featured actor calls that the floor does not answer yet.
#include "game/floors/Floor.h"

namespace game {

bool Floor::IsFreeInCurrentRoom(fw::Vec2f) const { return false; }

}  // namespace game

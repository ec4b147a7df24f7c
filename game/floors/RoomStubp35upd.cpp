// Room waves the featured actor calls that rooms do not hand out yet.
#include "game/floors/Room.h"

namespace game {

void Room::SpawnGroupC(std::int32_t, fw::Vec2f) {}

}  // namespace game

// Least body of the room's summon operation until rooms release their spawn groups.
#include "game/floors/Room.h"

namespace game {

void Room::SpawnGroupC(std::int32_t, fw::Vec2f) {}

}  // namespace game

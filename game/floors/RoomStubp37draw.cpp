#include "game/floors/Room.h"

namespace game {

// Least bodies until the room factory's level values land.
std::int32_t Room::LevelAnchorX() { return 0; }
std::int32_t Room::LevelAnchorY() { return 0; }
std::int32_t Room::LevelMetricA() { return 0; }

}  // namespace game

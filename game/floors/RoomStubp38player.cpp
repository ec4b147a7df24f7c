#include "game/floors/Room.h"

namespace game {

std::int32_t Room::LevelAnchorX() noexcept { return 0; }
std::int32_t Room::LevelAnchorY() noexcept { return 0; }
std::int32_t Room::LevelMetricA() noexcept { return 0; }
void Room::TriggerOnceEvent() {}

}  // namespace game

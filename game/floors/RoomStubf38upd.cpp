// The current room's per-frame update, until rooms run their doors, objects and devices each step.
#include "game/floors/Room.h"

namespace game {

void Room::Update(std::int32_t, std::int32_t, float, float) {}

}  // namespace game

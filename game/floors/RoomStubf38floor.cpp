// Room entry as the floor starts it, before rooms prepare themselves on entry.
#include "game/floors/Room.h"

namespace game {

void Room::LoadContent() {}
void Room::Enter(std::int32_t, std::int32_t, bool) {}
void Room::RefreshDecor() {}

}  // namespace game

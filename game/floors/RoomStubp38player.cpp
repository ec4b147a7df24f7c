#include "game/floors/Room.h"

namespace game {

void Room::TriggerOnceEvent() {}

}  // namespace game

// The one-time room event the seat asks for, before rooms run their events.
#include "game/floors/Room.h"

namespace game {

void Room::TriggerOnceEvent() {}

}  // namespace game

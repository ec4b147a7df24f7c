// The start of a floor.
#include "game/floors/Floor.h"

namespace game {

void Floor::StartFloor() { ready.store(true, std::memory_order_release); }

}  // namespace game

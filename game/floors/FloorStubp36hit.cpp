// Least body of the floor operation the regular actors' deaths call, until the floor provides it.
#include "game/floors/Floor.h"

namespace game {

void Floor::ScatterObjects(fw::Vec2f) {}

}  // namespace game

// Least body of the floor's object scatter until floors land.
#include "game/floors/Floor.h"

namespace game {

void Floor::ScatterObjects(fw::Vec2f) {}

}  // namespace game

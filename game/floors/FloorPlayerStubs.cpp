// What the player's update asks of the floor before the floor's own flow answers it.
#include "game/floors/Floor.h"

namespace game {

void Floor::ShowHudPrompt() {}

}  // namespace game

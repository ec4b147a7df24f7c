// The floor's calm music, which the choice panel restarts, until the floor's music is built.
#include "game/floors/Floor.h"

namespace game {

void Floor::ComputeDistanceToUnclearedRoom() {}
void Floor::UpdateCalmMusic(bool) {}

}  // namespace game

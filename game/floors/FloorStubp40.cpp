// Least bodies of the floor's operations that the dialogue box and the guide call, until the floor's
// events, drops and music land.
#include "game/floors/Floor.h"

namespace game {

void Floor::SpawnAtLevelAnchor() {}

void Floor::OnFloorArrival() {}

void Floor::PlayRoomStinger(bool) {}

}  // namespace game

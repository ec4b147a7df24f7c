// Floor music and particles that room entry and arrival call, before the floor's music and events
// answer them.
#include "game/floors/Floor.h"

namespace game {

void Floor::UpdateCalmMusic(bool) {}
std::int32_t Floor::ComputeDistanceToUnclearedRoom() { return 0; }
void Floor::SpawnDriftParticle() {}
void Floor::SpawnRisingParticle() {}
void Floor::OnFloorArrival() {}

}  // namespace game

// Steps of the floor's update that the in-game panels run, until the panels land: they read no input
// and open nothing, and the base level returns no pickups.
#include "game/floors/Floor.h"

namespace game {

void Floor::UpdateChoicePanelInput() {}
void Floor::UpdateActionPanelInput() {}
void Floor::UpdateBaseLevelPanels(float) {}
void Floor::UpdateInteractions() {}
void Floor::LaunchPickupBurst(std::int32_t) {}

}  // namespace game

// The HUD and the panels the floor's update drives, until the HUD, the choice and message panels and
// the boss banner land: they keep no state, so nothing animates or drains.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::UpdateHud(float) {}
void UiManager::UpdateChoicePanel(const std::array<std::uint64_t, 4>&, float) {}
void UiManager::UpdateMessagePanel(float) {}
void UiManager::ClearBossDamage() { bossDamage = 0.0f; }

}  // namespace game

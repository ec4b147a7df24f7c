/*
 * Gives the HUD counter refresh an empty body, so calling it changes nothing.
 */
#include "game/interface/UiManager.h"

namespace game {

void UiManager::RefreshHudCounters() {}

}  // namespace game

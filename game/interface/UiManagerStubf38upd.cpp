// The panels the floor's update drives, until the choice and message panels land: they keep no
// state, so nothing animates.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::UpdateChoicePanel(const std::array<std::uint64_t, 4>&, float) {}
void UiManager::UpdateMessagePanel(float) {}

}  // namespace game

#include "game/interface/UiManager.h"

namespace game {

void UiManager::StartShortBanking() noexcept {
    // The popup's frames come with the HUD; until then a running popup cannot be told apart, so
    // every request is counted.
    ++shortBankingStarts_;
}

// The item comparison's counters are the HUD's; until it lands there is nothing to refresh.
void UiManager::RefreshHudCounters() {}

}  // namespace game

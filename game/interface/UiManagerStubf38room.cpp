// Least bodies of the panel draws that the floor's interface pass calls, until the panels land: they
// draw nothing, and no message panel is ever closing.
#include "game/interface/UiManager.h"

namespace game {




void UiManager::DrawChoicePanel(fw::QuadBatch&, const std::array<std::uint64_t, 4>&, std::int32_t, bool) {}


void UiManager::DrawUpgradePanel(fw::QuadBatch&) {}

void UiManager::DrawModifierBoard(fw::QuadBatch&) {}

void UiManager::DrawEntryList(fw::QuadBatch&) {}

void UiManager::DrawMessagePanel(fw::QuadBatch&) {}

bool UiManager::IsMessagePanelClosing() const { return false; }

}  // namespace game

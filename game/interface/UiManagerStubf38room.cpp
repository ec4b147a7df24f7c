// Least bodies of the HUD and panel draws that the floor's passes call, until the HUD and the panels
// land: they draw nothing, and no message panel is ever closing.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::DrawHud(fw::QuadBatch&, const CellGrid<std::int32_t>&, const CellGrid<std::unique_ptr<Room>>&,
                        std::int32_t, std::int32_t, const Player*) {}

void UiManager::DrawSecondCurrencyCounter(fw::QuadBatch&) {}

void UiManager::DrawBossBanner(fw::QuadBatch&, float, float, std::int32_t, float, bool, float, bool) {}

void UiManager::DrawChoicePanel(fw::QuadBatch&, const std::array<std::uint64_t, 4>&, std::int32_t, bool) {}

void UiManager::DrawMapScreen(fw::QuadBatch&, const CellGrid<std::int32_t>&, const CellGrid<std::unique_ptr<Room>>&,
                              std::int32_t, std::int32_t, bool) {}

void UiManager::DrawUpgradePanel(fw::QuadBatch&) {}

void UiManager::DrawModifierBoard(fw::QuadBatch&) {}

void UiManager::DrawEntryList(fw::QuadBatch&) {}

void UiManager::DrawMessagePanel(fw::QuadBatch&) {}

bool UiManager::IsMessagePanelClosing() const { return false; }

}  // namespace game

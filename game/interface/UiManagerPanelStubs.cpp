// The in-game panels (run-flag choice, message panel, modifier board, upgrade tree, codex) come
// with their own state, drawing and hover detection; until then the floor's calls reach these least
// bodies: draws draw nothing, updates keep no state, and the requests are recorded in PanelStandIn
// and answered from it.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::DrawUpgradePanel(fw::QuadBatch&) {}

void UiManager::DrawEntryList(fw::QuadBatch&) {}

void UiManager::SeedPanelInputs(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress) {
    PanelStandIn.seededInputs = {up, down, left, right, confirm, pointerPress};
    ++PanelStandIn.seedCount;
}

void UiManager::OpenUpgradePanel() { ++PanelStandIn.upgradeOpens; }

bool UiManager::UpdateUpgradePanel(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                   bool pointerClick, float dt) {
    ++PanelStandIn.upgradeSteps;
    PanelStandIn.lastInputs = {up, down, left, right, confirm, pointerPress, pointerClick, false, dt};
    return PanelStandIn.stepCloses;
}

void UiManager::OpenEntryList() { ++PanelStandIn.entryListOpens; }

bool UiManager::EntryListBack() {
    ++PanelStandIn.entryListBacks;
    return PanelStandIn.entryListAtTop;
}

bool UiManager::UpdateEntryList(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                bool wheelMoved, float dt, bool pointerClick) {
    ++PanelStandIn.entryListSteps;
    PanelStandIn.lastInputs = {up, down, left, right, confirm, pointerPress, pointerClick, wheelMoved, dt};
    return PanelStandIn.stepCloses;
}

}  // namespace game

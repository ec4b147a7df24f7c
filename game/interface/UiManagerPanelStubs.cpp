// The codex comes with its own state, drawing and hover detection; until then the floor's calls reach
// these least bodies, recorded in PanelStandIn and answered from it.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::DrawEntryList(fw::QuadBatch&) {}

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

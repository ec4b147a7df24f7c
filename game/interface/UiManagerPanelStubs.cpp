// The in-game panels (run-flag choice, message panel, modifier board, upgrade tree, codex) come
// with their own state, drawing and hover detection; until then the floor's calls reach these least
// bodies: draws draw nothing, updates keep no state, and the requests are recorded in PanelStandIn
// and answered from it.
#include "game/interface/UiManager.h"

namespace game {

void UiManager::DrawChoicePanel(fw::QuadBatch&, const std::array<std::uint64_t, 4>&, std::int32_t, bool) {}

void UiManager::DrawUpgradePanel(fw::QuadBatch&) {}

void UiManager::DrawModifierBoard(fw::QuadBatch&) {}

void UiManager::DrawMessagePanel(fw::QuadBatch&) {}

bool UiManager::IsMessagePanelClosing() const { return false; }

void UiManager::UpdateChoicePanel(const std::array<std::uint64_t, 4>&, float) {}
void UiManager::UpdateMessagePanel(float) {}

void UiManager::SetChoiceIndex(std::int32_t index) { PanelStandIn.choiceIndex = index; }

void UiManager::ScatterChoicePanel(bool instant) {
    ++PanelStandIn.scatterCount;
    PanelStandIn.scatterInstant = instant;
}

bool UiManager::IsChoiceConfirmHovered() const { return PanelStandIn.choiceConfirmHovered; }

bool UiManager::IsChoiceExtraPromptHovered() const { return PanelStandIn.choiceExtraHovered; }

void UiManager::OpenMessagePanel(std::int32_t message) { PanelStandIn.messageId = message; }

bool UiManager::HandleMessagePanelInput(bool first) {
    ++PanelStandIn.messageAnswers[first ? 0 : 1];
    return PanelStandIn.messageAnswerCloses;
}

bool UiManager::IsMessagePanelReady() const { return PanelStandIn.messageReady; }

bool UiManager::IsMessageFirstPromptHovered() const { return PanelStandIn.messageFirstHovered; }

bool UiManager::IsMessageSecondPromptHovered() const { return PanelStandIn.messageSecondHovered; }

void UiManager::SeedPanelInputs(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress) {
    PanelStandIn.seededInputs = {up, down, left, right, confirm, pointerPress};
    ++PanelStandIn.seedCount;
}

bool UiManager::UpdateModifierBoard(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                    bool pointerClick, float dt) {
    ++PanelStandIn.boardSteps;
    PanelStandIn.lastInputs = {up, down, left, right, confirm, pointerPress, pointerClick, false, dt};
    return PanelStandIn.stepCloses;
}

void UiManager::OpenUpgradePanel() { ++PanelStandIn.upgradeOpens; }

bool UiManager::UpdateUpgradePanel(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                   bool pointerClick, float dt) {
    ++PanelStandIn.upgradeSteps;
    PanelStandIn.lastInputs = {up, down, left, right, confirm, pointerPress, pointerClick, false, dt};
    return PanelStandIn.stepCloses;
}

}  // namespace game

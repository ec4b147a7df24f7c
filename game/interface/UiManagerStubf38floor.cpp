// What the floor's room changes and map screen ask of the interface, before the map screen and the
// HUD answer it: no pick, no strip running, nothing hovered.
#include "game/interface/UiManager.h"

namespace game {

std::optional<fw::IntPoint2> UiManager::HitTestMapCell(const CellGrid<std::int32_t>&) { return std::nullopt; }
void UiManager::SelectMapCell(std::int32_t, std::int32_t, bool) {}
void UiManager::StartMapStrip() {}
bool UiManager::IsMapStripStopped() const noexcept { return true; }
bool UiManager::IsMapPromptHovered() const noexcept { return false; }
void UiManager::StartExitIndicator() {}

}  // namespace game

#include "game/interface/UiManager.h"

namespace game {

// The minimap and the floor-modifier indicators draw nothing until their draws land; the boss
// banner's damage only adds up.
void UiManager::AddBossDamage(float amount) { Hud.BossDamage += amount; }

void UiManager::DrawMinimap(fw::QuadBatch&, const CellGrid<std::int32_t>&, const CellGrid<std::unique_ptr<Room>>&,
                            std::int32_t, std::int32_t) {}

void UiManager::DrawMultiplierIndicator(fw::QuadBatch&, const std::shared_ptr<fw::Texture2DObject>&, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, std::int32_t, float) {}

void UiManager::DrawFloorProgressIndicator(fw::QuadBatch&, const std::shared_ptr<fw::Texture2DObject>&, std::int32_t,
                                           std::int32_t, std::int32_t) {}

}  // namespace game

/*
 * Builds the manager's shared colours from the sprite catalogue and asks that catalogue for the
 * upgrade preview textures.
 */
#include "game/interface/UiManager.h"

#include "game/core/SpriteAtlasCatalog.h"

namespace game {

UiManager::UiManager() : UiManager(SpriteAtlasCatalog::Instance()) {}

UiManager::UiManager(const SpriteAtlasCatalog& catalog) : Shared(catalog.GetDarkColour()) {}

void UiManager::LoadPanelAtlas() { LoadPanelAtlas(SpriteAtlasCatalog::Instance()); }

void UiManager::LoadPanelAtlas(SpriteAtlasCatalog& catalog) {
    for (const std::int32_t texture : Upgrades.UpgradePreviewTextures) {
        // A negative entry names no texture and is skipped.
        if (texture >= 0) {
            catalog.EnsureTexture(texture, 3);
        }
    }
}

}  // namespace game

#include "game/core/SpriteAtlasCatalog.h"

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/TextRenderer.h"

namespace game {

SpriteAtlasCatalog& SpriteAtlasCatalog::Instance() {
    static SpriteAtlasCatalog instance;
    return instance;
}

SpriteAtlasCatalog::SpriteAtlasCatalog() = default;
SpriteAtlasCatalog::~SpriteAtlasCatalog() = default;

void SpriteAtlasCatalog::SetUpContent(fw::ServiceRegistry*, const std::string&, fw::RenderDevice*) {}
void SpriteAtlasCatalog::SetUpContent(std::unique_ptr<fw::AssetManager>, std::unique_ptr<fw::AssetManager>,
                                      fw::RenderDevice*) {}
void SpriteAtlasCatalog::LoadFonts() {}
bool SpriteAtlasCatalog::IsPersistentSheet(std::int32_t) noexcept { return false; }
void SpriteAtlasCatalog::LoadPersistentSheets() {}
void SpriteAtlasCatalog::EnsureTexture(std::int32_t, std::int32_t) {}
std::shared_ptr<fw::Texture2DObject> SpriteAtlasCatalog::GetTexture(std::int32_t, std::int32_t) const { return {}; }
void SpriteAtlasCatalog::UnloadContent(bool) {}
std::shared_ptr<TextRenderer> SpriteAtlasCatalog::GetFont() const { return {}; }
std::shared_ptr<TextRenderer> SpriteAtlasCatalog::GetAuxiliaryFont() const { return {}; }
const FrameStrip& SpriteAtlasCatalog::GetDoorFrames(std::int32_t, std::int32_t) const { return world_.doorFrames[0][0]; }
std::int32_t SpriteAtlasCatalog::GetDoorFrameCount(std::int32_t) const { return 0; }
const FrameStrip& SpriteAtlasCatalog::GetDoorSmallFrames(std::int32_t) const { return world_.doorSmallFrames[0]; }
const FrameStrip* SpriteAtlasCatalog::GetDoorPieceFrames(std::int32_t, std::int32_t, std::int32_t) const {
    return nullptr;
}
const FrameStrip* SpriteAtlasCatalog::GetRoomStrip(std::int32_t, std::int32_t) const { return nullptr; }

}  // namespace game

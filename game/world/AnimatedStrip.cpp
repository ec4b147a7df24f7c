/*
 * Fetches the strip's texture from the atlas catalogue anew on each call.
 */
#include "game/world/AnimatedStrip.h"

#include "game/core/SpriteAtlasCatalog.h"

namespace game {

std::shared_ptr<fw::Texture2DObject> AnimatedStrip::Texture() const {
    return SpriteAtlasCatalog::Instance().GetTexture(textureIndex, SheetSet);
}

}  // namespace game

#include "game/world/SpriteAnimation.h"

#include "game/world/EffectPool.h"

namespace game {

// Room objects spawn on the world effect layer (layer 1) with no duration, flip, tint or radius
// override.
void SpriteAnimation::SpawnEffect(std::int32_t type, float x, float y, float angle) {
    EffectsManager::Instance().Layer(1).Spawn(type, {x, y}, angle, 0.0f, 0, false, 0);
}

}  // namespace game

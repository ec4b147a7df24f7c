#include "game/world/SpriteAnimation.h"

namespace game {

// Room objects spawn on the world effect layer (layer 1) with no duration, flip, tint or radius
// override: EffectsManager::Instance().Layer(1).Spawn(type, {x, y}, angle, 0.0f, 0, false, 0). Until
// the effect layers join this build an object's effects are dropped.
void SpriteAnimation::SpawnEffect(std::int32_t /*type*/, float /*x*/, float /*y*/, float /*angle*/) {}

}  // namespace game

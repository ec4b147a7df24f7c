#include "game/world/SpriteAnimation.h"

namespace game {

// Room objects spawn on the world effect layer with no duration, flip, tint or radius override.
// Until the effect layers land an object's effects are dropped.
void SpriteAnimation::SpawnEffect(std::int32_t /*type*/, float /*x*/, float /*y*/, float /*angle*/) {}

}  // namespace game

#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/data/EffectDatabase.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"

// Small helpers shared by the regular actor's update and attack.
namespace game::templateb {

// The world's effect layer.
constexpr std::int32_t EffectLayer = 1;

// Spawns effect type on the world layer; negative types and types the effect table lacks show nothing.
inline void SpawnEffect(std::int32_t type, fw::Vec2f position, float angle = 0.0f) {
    if (type < 0 || type >= EffectDatabase::Instance().Count()) {
        return;
    }
    EffectsManager::Instance().Layer(EffectLayer).Spawn(type, position, angle, 0.0f, 0, false, 0);
}

// A random point of the inner 80 % of box at position (two draws, x first).
inline fw::Vec2f InnerPoint(fw::Vec2f position, const CollisionBox& box) {
    RandomSource& random = RandomSource::Instance();
    const float x = position.X + box.x + random.NextFloat() * 0.8f * box.width;
    const float y = position.Y + box.y + random.NextFloat() * 0.8f * box.height;
    return {x, y};
}

// Game modes 6 and 7 play in rooms that wrap at their edges.
inline bool IsWrappingMode() {
    const std::int32_t mode = PlayerProfile::Instance().GetGameMode();
    return mode == 6 || mode == 7;
}

}  // namespace game::templateb

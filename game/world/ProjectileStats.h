#pragma once

#include <cstdint>

namespace game {

// The behaviour parameters of a projectile template. Placeholder until the projectiles land: only the
// fields that the weapon templates read.
struct ProjectileStats {
    // 0 a moving projectile; anything else marks the weapon that fires it first.
    std::int32_t mode = 0;
    // Sub-projectiles per emission (0 none) and their projectile template index.
    std::int32_t emitCount = 0;
    std::int32_t emitTemplate = 0;
    // The actors released on removal: their regular-actor group and index, and how many (0 none).
    std::int32_t spawnActorKind = 0;
    std::int32_t spawnActorId = 0;
    std::int32_t spawnActorCount = 0;
};

}  // namespace game

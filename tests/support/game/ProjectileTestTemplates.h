#pragma once

#include <cstdint>

#include "game/world/ProjectileTemplate.h"

namespace game {

// A moving projectile template that spawns no effects and plays no sounds: every effect type -1,
// radius 2 at scale 1, the given speed and lifetime. Tests change what they exercise.
inline ProjectileTemplate QuietProjectileTemplate(float speed = 0.0f, float lifetime = 10.0f) {
    ProjectileTemplate t;
    t.name = "quiet";
    t.lifetime = lifetime;
    ProjectileStats& s = t.stats;
    s.speed = speed;
    s.scale = 1.0f;
    s.radius = 2.0f;
    s.impactEffect = s.hitEffect = s.expireEffect = s.bounceEffect = -1;
    s.explosionFillEffect = s.explosionInnerEffect = s.explosionRingEffect = -1;
    s.trailEffect = s.launchEffect = -1;
    s.emitTemplate = -1;
    s.damage = 1.0f;
    s.reflectedDamage = 2.0f;
    return t;
}

}  // namespace game

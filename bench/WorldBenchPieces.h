#pragma once

#include <ctime>

#include "game/world/ProjectileTemplate.h"

namespace benchsupport {

// Time the work takes on the calling thread's CPU clock (the GL driver's own threads left out).
template <typename F>
double ThreadSeconds(F&& work) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// A shot of the speed that spawns no effects and plays no sounds, bouncing four times.
inline game::ProjectileTemplate QuietBouncingShot(float speed) {
    game::ProjectileTemplate t;
    game::ProjectileStats& s = t.stats;
    s.speed = speed;
    s.scale = 1.0f;
    s.radius = 2.0f;
    s.impactEffect = s.hitEffect = s.expireEffect = s.bounceEffect = -1;
    s.explosionFillEffect = s.explosionInnerEffect = s.explosionRingEffect = -1;
    s.trailEffect = s.launchEffect = -1;
    s.damage = 1.0f;
    s.bounces = 4;
    return t;
}

}  // namespace benchsupport

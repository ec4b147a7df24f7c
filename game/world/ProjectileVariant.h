#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/world/ProjectileStats.h"

namespace game {

class Player;
class Projectile;

// One timed step of a template's variant list: after delay seconds it rewrites a live projectile's
// parameters.
class ProjectileVariant {
public:
    // The motion values replace the projectile's (true) or are added to them (false).
    bool absolute = false;
    // The projectile keeps its direction and angle; otherwise the direction follows the new angle.
    bool keepDirection = false;
    // Seconds after the previous step (after the spawn for the first entry).
    float delay = 0.0f;
    ProjectileStats stats;
    // The entry to wait for next; -1 the following one.
    std::int32_t nextIndex = -1;
    // On application, point the projectile at the player.
    bool aimAtPlayer = false;

    void Read(fw::BinaryReader& reader);
    // Applies the step to a live projectile; player may be null (no aiming).
    void ApplyTo(Projectile& projectile, const Player* player) const;
};

}  // namespace game

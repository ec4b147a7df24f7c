#pragma once

namespace game {

// Placeholder until projectiles land: one ring of live projectiles.
class ProjectilePool {
public:
    // An active projectile still carries a value or can still release actors.
    bool AnyPendingDrops() const noexcept { return pendingDrops; }
    bool pendingDrops = false;
};

// Placeholder until projectiles land: the player's ring and the enemies' ring (actors and room
// objects fire into it).
class ProjectileManager {
public:
    static ProjectileManager& Instance() {
        static ProjectileManager instance;
        return instance;
    }

    ProjectilePool playerPool;
    ProjectilePool enemyPool;
};

}  // namespace game

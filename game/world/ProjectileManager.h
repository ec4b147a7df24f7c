#pragma once

#include <memory>

namespace game {

class RoomActor;

// Placeholder until projectiles land: one ring of live projectiles.
class ProjectilePool {
public:
    // An active projectile still carries a value or can still release actors.
    bool AnyPendingDrops() const noexcept { return pendingDrops; }
    bool pendingDrops = false;

    // The actor manager: whether any shot is alive (none here), and a listed actor's test against the shots.
    bool HasActive() const noexcept { return false; }
    void CollideWithActor(const std::shared_ptr<RoomActor>&) {}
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

#pragma once

#include <cstdint>

#include "game/world/ProjectilePool.h"

namespace game {

// The two rings of live projectiles: the player's side and the enemies' side (actors and room
// objects fire into it).
class ProjectileManager {
public:
    static ProjectileManager& Instance();

    ProjectileManager();
    ProjectileManager(const ProjectileManager&) = delete;
    ProjectileManager& operator=(const ProjectileManager&) = delete;

    // Empties both rings at once, without removal effects (a floor start).
    void ClearAll() noexcept;
    // The enemy shots that go with a cleared room.
    void RemoveFlaggedInPool1();
    // playerPool for kind 0, enemyPool for any other kind.
    ProjectilePool& PoolOfKind(std::int32_t kind) noexcept { return kind == 0 ? playerPool : enemyPool; }

    ProjectilePool playerPool{0};
    ProjectilePool enemyPool{1};
};

}  // namespace game

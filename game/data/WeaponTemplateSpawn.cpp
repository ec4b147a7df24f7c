#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/RoomActor.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"

namespace game {

namespace {

WeaponTemplate::SpawnedActorFunction& SpawnedActorFunctionSlot() {
    static WeaponTemplate::SpawnedActorFunction function;
    return function;
}

// The (group, index, projectile) triples being added on this thread, outermost first. Making an actor
// makes its weapons, which collect their own spawned actors: a chain of actors whose weapons release
// one another would otherwise nest without end.
using SpawnKey = std::array<std::int32_t, 3>;
thread_local std::vector<SpawnKey> spawnPath;

class SpawnPathEntry {
public:
    explicit SpawnPathEntry(const SpawnKey& key) { spawnPath.push_back(key); }
    ~SpawnPathEntry() { spawnPath.pop_back(); }
    SpawnPathEntry(const SpawnPathEntry&) = delete;
    SpawnPathEntry& operator=(const SpawnPathEntry&) = delete;
};

const ProjectileTemplate* FindProjectile(const ProjectileTemplateDatabase& projectiles, std::int32_t id) {
    return id >= 0 && id < projectiles.Count() ? &projectiles.Get(id) : nullptr;
}

bool WeaponFires(std::int32_t weaponId, std::int32_t projectileId) {
    return weaponId >= 0 && WeaponTemplateDatabase::Instance().Get(weaponId).UsesProjectileId(projectileId);
}

}  // namespace

bool WeaponTemplate::UsesProjectile(const ProjectileTemplate& projectile) const {
    const ProjectileTemplateDatabase& projectiles = ProjectileTemplateDatabase::Instance();
    for (const WeaponShotGroup& group : Groups) {
        for (const WeaponShotEntry& entry : group.Entries) {
            const ProjectileTemplate* fired = FindProjectile(projectiles, entry.ProjectileId);
            if (fired == nullptr) {
                continue;
            }
            if (fired == &projectile ||
                (fired->stats.emitCount >= 1 && FindProjectile(projectiles, fired->stats.emitTemplate) == &projectile)) {
                return true;
            }
        }
    }
    return false;
}

bool WeaponTemplate::UsesProjectileId(std::int32_t projectileId) const {
    const ProjectileTemplateDatabase& projectiles = ProjectileTemplateDatabase::Instance();
    for (const WeaponShotGroup& group : Groups) {
        for (const WeaponShotEntry& entry : group.Entries) {
            if (entry.ProjectileId == projectileId) {
                return true;
            }
            const ProjectileTemplate* fired = FindProjectile(projectiles, entry.ProjectileId);
            if (fired != nullptr && fired->stats.emitCount >= 1 && fired->stats.emitTemplate == projectileId) {
                return true;
            }
        }
    }
    return false;
}

WeaponTemplate::ActorList WeaponTemplate::CollectSpawnedTemplates() const {
    const ProjectileTemplateDatabase& projectiles = ProjectileTemplateDatabase::Instance();
    ActorList actors;
    for (const WeaponShotGroup& group : Groups) {
        for (const WeaponShotEntry& entry : group.Entries) {
            const ProjectileTemplate* fired = FindProjectile(projectiles, entry.ProjectileId);
            if (fired == nullptr) {
                continue;
            }
            const ProjectileStats& stats = fired->stats;
            if (stats.emitCount > 0) {
                const ProjectileTemplate* child = FindProjectile(projectiles, stats.emitTemplate);
                if (child != nullptr && child->stats.spawnActorCount >= 1) {
                    actors = AddSpawnedTemplates(std::move(actors), child->stats.spawnActorKind,
                                                 child->stats.spawnActorId, child->stats.spawnActorCount,
                                                 stats.emitTemplate);
                }
            }
            if (stats.spawnActorCount >= 1) {
                actors = AddSpawnedTemplates(std::move(actors), stats.spawnActorKind, stats.spawnActorId,
                                             stats.spawnActorCount, entry.ProjectileId);
            }
        }
    }
    return actors;
}

WeaponTemplate::ActorList WeaponTemplate::AddSpawnedTemplates(ActorList actors, std::int32_t group, std::int32_t index,
                                                              std::int32_t count, std::int32_t projectileId) {
    const SpawnKey key{group, index, projectileId};
    if (std::find(spawnPath.begin(), spawnPath.end(), key) != spawnPath.end()) {
        return actors;
    }
    const TemplateB& prototype = TemplateBDatabase::Instance().Get(group, index);
    // An actor whose own weapons fire the projectile that releases it is never made ahead of time.
    if (WeaponFires(prototype.WeaponIdA, projectileId) || WeaponFires(prototype.WeaponIdB, projectileId)) {
        return actors;
    }
    const auto held = std::count_if(actors.begin(), actors.end(), [&](const std::shared_ptr<RoomActor>& actor) {
        return actor != nullptr && actor->GetRecordId() == index && actor->GetCategory() == group;
    });
    const std::int64_t missing = static_cast<std::int64_t>(count) - static_cast<std::int64_t>(held);
    if (missing < 1) {
        return actors;
    }
    const SpawnedActorFunction& makeActor = SpawnedActorFunctionSlot();
    if (!makeActor) {
        throw fw::InvalidOperationError("no spawned-actor function is registered to make regular actor " +
                                        std::to_string(group) + "/" + std::to_string(index));
    }
    const SpawnPathEntry onPath(key);
    for (std::int64_t k = 0; k < missing; ++k) {
        std::shared_ptr<RoomActor> actor = makeActor(prototype);
        if (actor == nullptr) {
            throw fw::InvalidOperationError("the spawned-actor function made no actor of regular actor " +
                                            std::to_string(group) + "/" + std::to_string(index));
        }
        actors.push_back(std::move(actor));
    }
    return actors;
}

void WeaponTemplate::SetSpawnedActorFunction(SpawnedActorFunction function) {
    SpawnedActorFunctionSlot() = std::move(function);
}

}  // namespace game

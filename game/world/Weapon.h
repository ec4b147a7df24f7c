#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/data/RoomActor.h"
#include "game/world/FireResult.h"
#include "game/world/OwnerRef.h"

namespace game {

class ProjectilePool;
class Room;

// Placeholder until weapons land: keeps its template and shooter, fires nothing and records how its
// owner drove it, so owners can be tested against it.
class Weapon : public std::enable_shared_from_this<Weapon> {
public:
    Weapon(std::int32_t templateId, OwnerRef shooter) noexcept : templateId_(templateId), shooter_(shooter) {}

    FireResult Fire(bool trigger, ProjectilePool* pool, Room* /*room*/, std::int32_t /*carriedValue*/,
                    std::int32_t /*launchMode*/, bool /*inheritHalfSpeed*/, fw::Vec2f position,
                    fw::Vec2f /*fallbackPosition*/, fw::Vec2f facing, fw::Vec2f target, float /*dt*/) {
        lastTrigger = trigger;
        lastPool = pool;
        lastPosition = position;
        lastFacing = facing;
        lastTarget = target;
        ++fireCalls;
        return FireResult::None;
    }
    void Reset() noexcept { ++resetCalls; }
    // A sequence runs or is partly fired.
    bool IsFiring() const noexcept { return firing; }

    std::int32_t TemplateId() const noexcept { return templateId_; }
    const OwnerRef& Shooter() const noexcept { return shooter_; }

    // What the owner did with the weapon (placeholder only).
    bool firing = false;
    bool lastTrigger = false;
    ProjectilePool* lastPool = nullptr;
    fw::Vec2f lastPosition;
    fw::Vec2f lastFacing;
    fw::Vec2f lastTarget;
    std::int32_t fireCalls = 0;
    std::int32_t resetCalls = 0;

    // What projectiles ask of the weapon that fired them (placeholder answers until weapons land:
    // every sound claim is granted, the supply holds what a test puts in it).
    std::int32_t DamageMode() const noexcept { return damageMode; }
    bool ClaimStopSound() noexcept { return true; }
    bool ClaimRemovalSound() noexcept { return true; }
    std::int32_t CountAvailableActors(std::int32_t kind, std::int32_t id) const {
        std::int32_t n = 0;
        for (const std::shared_ptr<RoomActor>& actor : actorSupply) {
            n += IsAvailable(actor, kind, id) ? 1 : 0;
        }
        return n;
    }
    std::shared_ptr<RoomActor> TakeAvailableActor(std::int32_t kind, std::int32_t id) {
        for (const std::shared_ptr<RoomActor>& actor : actorSupply) {
            if (IsAvailable(actor, kind, id)) {
                return actor;
            }
        }
        return nullptr;
    }
    static bool IsAvailable(const std::shared_ptr<RoomActor>& actor, std::int32_t kind, std::int32_t id) {
        return actor != nullptr && !actor->IsAlive() && actor->GetCategory() == kind && actor->GetRecordId() == id;
    }
    bool HasActorSupply() const noexcept { return !actorSupply.empty(); }
    std::int32_t damageMode = 0;
    std::vector<std::shared_ptr<RoomActor>> actorSupply;

private:
    std::int32_t templateId_;
    OwnerRef shooter_;
};

}  // namespace game

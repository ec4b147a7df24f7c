#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/world/FireResult.h"
#include "game/world/OwnerRef.h"

namespace game {

class ProjectilePool;
class Room;

// Placeholder until weapons land: keeps its template and shooter, fires nothing and records how its
// owner drove it, so owners can be tested against it.
class Weapon {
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

    // The firing cycle and the next group, for the owner's reload display (placeholder values).
    float CyclePeriod() const noexcept { return cyclePeriod; }
    float CycleTimer() const noexcept { return cycleTimer; }
    std::int32_t GroupIndex() const noexcept { return groupIndex; }
    float cyclePeriod = 0.0f;
    float cycleTimer = 0.0f;
    std::int32_t groupIndex = 0;

private:
    std::int32_t templateId_;
    OwnerRef shooter_;
};

}  // namespace game

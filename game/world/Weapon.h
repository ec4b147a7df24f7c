#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/data/WeaponTemplate.h"
#include "game/world/FireResult.h"
#include "game/world/OwnerRef.h"
#include "game/world/ProjectileHandle.h"

namespace game {

class ProjectilePool;
class ProjectileTemplate;
class Room;
class RoomActor;
class TemplateTreeNode;

// A live firing pattern: fires the shot groups of a weapon template record into a projectile ring,
// keeping the group delays, the cooldown between sequences and their repeats, a spin that turns the
// pattern, the beams that follow its muzzle points, the actors its projectiles may release and the
// once-per-volley sound claims. Projectiles keep their weapon alive, so owners hold weapons by
// std::shared_ptr; a weapon fires only while one holds it.
class Weapon : public std::enable_shared_from_this<Weapon> {
public:
    using ActorList = WeaponTemplate::ActorList;

    // The name the short constructor gives.
    static constexpr const char* DefaultName = "weapon";

    // A negative templateId makes a weapon without a template: it has no actors and fires nothing.
    // Otherwise the record is looked up (an id outside the database raises IndexOutOfRangeError), the
    // weapon starts ready to fire and the actors its projectiles release are made.
    Weapon(std::int32_t templateId, std::string name, OwnerRef shooter, fw::Vec2f offset, float angleOffset);
    Weapon(std::int32_t templateId, OwnerRef shooter);
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // One step of the owner's trigger. Mounted, the muzzle follows the mount (actor first, then the
    // tree node) and the target is latched on the trigger's rising edge; otherwise the muzzle is
    // position. fallbackPosition is where a shot starts whose muzzle point lies inside a wall of the
    // room (the zero vector: no check); target is the point aimed at (the zero vector for the
    // player's weapons). The first projectile spawned carries carriedValue. A null pool spawns nothing.
    FireResult Fire(bool trigger, ProjectilePool* pool, Room* room, std::int32_t carriedValue, std::int32_t launchMode,
                    bool inheritHalfSpeed, fw::Vec2f position, fw::Vec2f fallbackPosition, fw::Vec2f facing,
                    fw::Vec2f target, float dt);
    // Back to the first group of a fresh sequence, ready to fire; attached beams are released.
    void Reset();
    // Each attached beam becomes a fading ray and leaves its slot.
    void ReleaseAttached();

    // The actors made for this weapon's projectiles to release: the first one of the kind and id that
    // is not in play, or null.
    std::shared_ptr<RoomActor> TakeAvailableActor(std::int32_t kind, std::int32_t id);
    std::int32_t CountAvailableActors(std::int32_t kind, std::int32_t id) const;
    std::int32_t CountAllAvailableActors() const;
    bool HasActorSupply() const noexcept { return !actorSupply_.empty(); }

    // True unless the template limits sounds; then true for the first claim since the claims were
    // last reset (a volley's end).
    bool ClaimStopSound() noexcept;
    bool ClaimRemovalSound() noexcept;

    // 0 normal; 1 and 2 scale the damage of the projectiles fired.
    std::int32_t DamageMode() const noexcept { return damageMode_; }
    // A sequence is being fired to its end, or some of its groups have fired.
    bool IsFiring() const noexcept { return sequenceRunning_ || midSequence_; }
    // The length of one firing cycle and the time into it (reload displays).
    float CyclePeriod() const noexcept { return cyclePeriod_; }
    float CycleTimer() const noexcept { return cycleTimer_; }
    // The share of the cycle spent firing: the period less the cooldown, or less the first group's
    // delay without a cooldown.
    float FiringTime() const noexcept;
    // No groups, or the first group fires without delay.
    bool IsFirstGroupDelayZero() const noexcept;
    // The group that fires next.
    std::int32_t GroupIndex() const noexcept { return groupIndex_; }
    // The number the next fired group gives its projectiles.
    std::int32_t VolleyCounter() const noexcept { return volleyCounter_; }
    // The volley number after current: one more, wrapping as int32, skipping -1.
    static std::int32_t NextVolleyNumber(std::int32_t current) noexcept;

    // The actor whose position and angle place the muzzle; weak, so a removed actor is not followed.
    void SetMountActor(std::weak_ptr<const RoomActor> actor) { mountActor_ = std::move(actor); }
    // The tree node that places the muzzle when no actor does; it must outlive the weapon's firing.
    void SetMountNode(const TemplateTreeNode* node) noexcept { mountNode_ = node; }

    std::int32_t TemplateId() const noexcept { return templateId_; }
    const std::string& Name() const noexcept { return name_; }
    fw::Vec2f Offset() const noexcept { return offset_; }
    float AngleOffset() const noexcept { return angleOffset_; }
    // Null without a template.
    const WeaponTemplate* Template() const noexcept { return template_; }
    const ActorList& ActorSupply() const noexcept { return actorSupply_; }
    const OwnerRef& Shooter() const noexcept { return shooter_; }

private:
    struct Aim;

    // The record's repeat count, at least 1 when the template has a cooldown: a sequence with a
    // cooldown ends only when its repeats wrap.
    std::int32_t Repeats() const noexcept;
    float Cooldown() const noexcept;
    float GroupDelay(std::int32_t index) const noexcept;
    float ComputeCyclePeriod() const;
    void Recover(float dt);
    void AdvanceSpin(const Aim& aim, float dt);
    void SpawnMuzzleEffect(const WeaponShotGroup& group, const Aim& aim) const;
    void FireShots(const WeaponShotGroup& group, const Aim& aim, ProjectilePool* pool, Room* room,
                   std::int32_t carriedValue, std::int32_t launchMode, bool inheritHalfSpeed,
                   fw::Vec2f fallbackPosition, FireResult& result);
    void SpawnShot(ProjectilePool& pool, std::size_t point, const ProjectileTemplate& projectile, fw::Vec2f start,
                   fw::Vec2f direction, std::int32_t& carriedValue, std::int32_t launchMode, bool inheritHalfSpeed);
    void AdvanceGroup(FireResult& result);
    bool Claim(bool& claimed) const noexcept;
    void ResetSoundClaims() noexcept;

    const WeaponTemplate* template_ = nullptr;
    std::string name_;
    std::weak_ptr<const RoomActor> mountActor_;
    const TemplateTreeNode* mountNode_ = nullptr;
    // The beam fired from each muzzle point that follows it while the weapon keeps firing.
    std::vector<ProjectileHandle> attached_;
    ActorList actorSupply_;
    OwnerRef shooter_;
    std::int32_t templateId_;

    float groupTimer_ = 0.0f;
    std::int32_t groupIndex_ = 0;
    bool midSequence_ = false;
    float cooldownTimer_ = 0.0f;
    std::int32_t repeatIndex_ = 0;
    bool sequenceRunning_ = false;

    float spinAngle_ = 0.0f;
    float spinAcceleration_ = 0.0f;
    float spinRate_ = 0.0f;
    bool spinFresh_ = true;

    fw::Vec2f offset_;
    float angleOffset_ = 0.0f;
    fw::Vec2f latchedTarget_;
    bool triggerHeld_ = false;

    float cyclePeriod_ = 0.0f;
    float cycleTimer_ = 0.0f;
    bool stopSoundClaimed_ = false;
    bool removalSoundClaimed_ = false;
    std::int32_t damageMode_ = 0;
    std::int32_t volleyCounter_ = 0;
};

}  // namespace game

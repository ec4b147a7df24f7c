#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/world/OwnerRef.h"
#include "game/world/ProjectileHandle.h"
#include "game/world/ProjectileStats.h"

namespace game {

class Player;
class ProjectilePool;
class ProjectileTemplate;
class ProjectileVariant;
class Room;
class RoomActor;
class Weapon;

// One live shot: a moving bullet, an instant ray or a continuous beam. Pools make all of them up
// front and re-initialise one with Init for every spawn; nothing is allocated per shot. Kind 0 pools
// hold the player's side, kind 1 the enemies'.
class Projectile {
public:
    // Launch modes of Init.
    static constexpr std::int32_t LaunchNormal = 0;
    static constexpr std::int32_t LaunchReflected = 1;
    static constexpr std::int32_t LaunchAsReflected = 2;
    // Seconds every moving projectile lives at most.
    static constexpr float HardLifetime = 30.0f;
    // The ray length used for rays and beams: two room widths.
    static constexpr float RayReach = 672.0f;

    Projectile() = default;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // The weapon that fired it: it owns the hit source and the actor supply. Shared, so that a
    // re-equip never leaves a shot with a destroyed weapon.
    std::shared_ptr<Weapon> owner;
    const std::vector<ProjectileVariant>* variants = nullptr;
    const ProjectileTemplate* projectileTemplate = nullptr;
    // The next segment of a beam chain.
    ProjectileHandle link;
    // The actor that last deflected it; that actor is not hit by it again.
    std::weak_ptr<const RoomActor> deflector;
    fw::Vec2f position;
    fw::Vec2f previousPosition;
    fw::Vec2f direction;
    fw::Vec2f previousDirection;
    ProjectileStats stats;
    float variantTimer = 0.0f;
    std::int32_t variantIndex = 0;
    float lifeLeft = 0.0f;
    float lifeTotal = 0.0f;
    bool skipLifeOnce = false;
    bool expired = false;
    float trailTimer = 0.0f;
    std::int32_t frame = 0;
    float frameTimer = 0.0f;
    float emitTimer = 0.0f;
    float hardLifeLeft = 0.0f;
    float beamLength = 0.0f;
    // The wall a ray met: 0 none, 1 mirror x, 2 mirror y.
    std::int32_t beamHitAxis = 0;
    float beamGrow = 0.0f;
    float beamPulseTimer = 0.0f;
    float beamTurn = 0.0f;
    float rayTimer = 0.0f;
    fw::Vec2f velocity;
    std::int32_t carriedValue = 0;
    bool reflected = false;
    bool keepVariants = false;
    float glowTimer = 0.0f;
    float turnFlipTimer = 0.0f;
    std::int32_t linkDepth = 0;
    std::int32_t wrapsLeft = 0;
    bool halfSpeed = false;
    std::int32_t volleyId = 0;

    // Prepares the object for a new shot (launchMode: LaunchNormal, LaunchReflected turns it at once
    // with Reflect(direction), LaunchAsReflected spawns it already reflected with its variants kept).
    void Init(fw::Vec2f position, fw::Vec2f direction, const ProjectileTemplate& from, std::shared_ptr<Weapon> weapon,
              bool reflected, std::int32_t carriedValue, std::int32_t launchMode, bool inheritHalfSpeed,
              std::int32_t volleyId);
    // One frame; true when the pool is to remove it (reason 2 when expired, else 0). room and player
    // may be null.
    bool Update(Room* room, const Player* player, std::int32_t poolKind, float dt);

    // Turned against its former side.
    void Reflect(fw::Vec2f newDirection);
    // Turned away by an actor at point.
    void Deflect(const std::shared_ptr<const RoomActor>& actor, std::int32_t poolKind, fw::Vec2f point);

    // Beam chains.
    void ReleaseChain();
    void ContinueBeam(std::int32_t poolKind, std::int32_t hitAxis, fw::Vec2f point, fw::Vec2f newDirection);
    void SetPositionAndDirection(fw::Vec2f newPosition, fw::Vec2f newDirection);

    // Removal work of the pool.
    void EmitSubProjectiles(std::int32_t poolKind, bool fromPrevious);
    void SpawnActors(bool stepBack, Room* room);
    void DropPickups();

    // Queries.
    bool IsExpired() const noexcept { return expired; }
    bool IsRayActive() const noexcept { return rayTimer > 0.0f; }
    bool IsDeflectedBy(const RoomActor* actor) const noexcept;
    // The owner weapon's shooter; the empty reference without an owner.
    OwnerRef WeaponOwner() const;
    bool CanSpawnActors() const;
    bool MayPlayRemovalSound() const;
    // The player's slot id 7: unless reflected, a modifier-affected projectile's bounce budget
    // toggles between 0 and 1.
    void ApplyBounceUpgrade() noexcept;
    float CollisionRadius() const noexcept { return stats.CollisionRadius(); }
    bool IsMoving() const noexcept { return stats.mode == ProjectileStats::Moving; }

    // This shot, for as long as it lives.
    ProjectileHandle Handle() noexcept;
    bool IsLive() const noexcept { return live_; }

private:
    friend class ProjectilePool;
    friend class ProjectileHandle;

    void FaceDirection() noexcept;
    bool UpdateMotion(Room* room, std::int32_t poolKind, float s, float dt);
    bool CollideMoving(Room& room, float s);
    bool Bounce(Room* room, std::int32_t axis, fw::Vec2f contact, float radius);
    void UpdateRay(Room* room, const Player* player, std::int32_t poolKind, bool firstUpdate);
    bool Wrap();
    void UpdateEffects(Room* room, float s, float dt);
    void ProbeBeam(Room& room);
    void UpdateVariants(const Player* player, float s);
    bool Tinted() const;

    // Where the object sits: the pool whose storage holds it and its storage slot.
    ProjectilePool* home_ = nullptr;
    std::int32_t storageSlot_ = -1;
    // Counts the lives of the object; handles of an earlier life read empty.
    std::uint32_t generation_ = 0;
    bool live_ = false;
};

}  // namespace game

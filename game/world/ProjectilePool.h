#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/world/Projectile.h"
#include "game/world/ProjectileHandle.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class ProjectileTemplate;
class Room;
class RoomActor;
class Weapon;

// Why a projectile left its ring.
enum ProjectileRemoveReason : std::int32_t {
    // A wall without bounces left, wraps used up, or the update ended it without expiring.
    RemoveEndedByWorld = 0,
    // Hit a character (the player or an actor).
    RemoveHitCharacter = 1,
    // Expired or cancelled: lifetime, the 30 s cap, a stop without lifetime, a negative template
    // lifetime, cleared with the room, destroyed by a strike.
    RemoveExpired = 2,
    // Cleared by RemoveAll.
    RemoveCleared = 3,
};

// A ring of 350 live projectiles, all made up front. Ring index i is slot i mod 350; the active shots
// are ring indexes start .. start + count - 1. A full ring reuses its oldest shot without removal
// effects. Removal moves the last active shot into the hole, so a loop that removes index i visits i
// again. A reflected shot changes rings by exchanging objects, so each ring always holds 350.
class ProjectilePool {
public:
    static constexpr std::int32_t Capacity = 350;
    // Removals that a removal may cause through its sub-projectiles (templates that are removed as
    // they spawn); deeper chains are refused. The load refuses such chains too.
    static constexpr std::int32_t MaxRemovalDepth = 4;

    // kind 0: the player's side, its shots hurt actors; 1: the enemies' side, its shots hurt the player.
    explicit ProjectilePool(std::int32_t kind);
    ProjectilePool(const ProjectilePool&) = delete;
    ProjectilePool& operator=(const ProjectilePool&) = delete;

    // The ring a reflected shot moves to.
    void SetOtherPool(ProjectilePool* other) noexcept { other_ = other; }

    // Spawns a shot of the template. Answers the shot when it is a ray or a beam (weapons keep those
    // attached), else an empty handle; also empty when the owner's actor supply is short or the
    // template's lifetime is negative (removed at once, only its removal happening).
    ProjectileHandle Spawn(const ProjectileTemplate& projectileTemplate, std::shared_ptr<Weapon> owner,
                           fw::Vec2f position, fw::Vec2f direction, bool reflected, std::int32_t volleyId,
                           std::int32_t carriedValue, std::int32_t launchMode, bool inheritHalfSpeed);
    // One frame of every active shot; room and player may be null.
    void Update(Room* room, Player* player, float dt);
    // Removes the shot at slot (ring index ringIndex) for the reason, with its removal effects, and
    // answers the ring index the caller's loop continues from (ringIndex - 1).
    std::int32_t Remove(std::int32_t slot, std::int32_t ringIndex, std::int32_t reason, Player* player,
                        const std::shared_ptr<const RoomActor>& actor, bool suppressEmission);

    // Hit tests. True when anything hit the player.
    bool CollideWithPlayer(Player& player);
    void CollideWithActor(const std::shared_ptr<RoomActor>& actor);
    // The player's strike: 0 nothing, 1 only destroyed shots, 2 at least one reflected.
    std::int32_t CollideWithCircleTarget(bool withSideAim, fw::Vec2f centre, fw::Vec2f strikeDirection, float radius,
                                         fw::Vec2f aimPoint);

    void RemoveFlagged();
    std::int32_t RemoveAll(bool all);
    void ReflectInRadius(const Projectile& exploding);
    std::int32_t TransferToOtherPool(std::int32_t slot, std::int32_t ringIndex);
    // Takes the shot into this ring's next slot and answers the object that slot held.
    Projectile* Adopt(Projectile* projectile);

    bool HasActive() const noexcept { return count_ > 0; }
    // Empties the ring at once, without removal effects.
    void Clear() noexcept;
    std::int32_t CountCarrying(std::int32_t kind, std::int32_t id) const;
    // An active shot still carries a value or can still release actors.
    bool AnyPendingDrops() const;

    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) const;

    std::int32_t Kind() const noexcept { return kind_; }
    std::int32_t Count() const noexcept { return count_; }
    std::int32_t Start() const noexcept { return start_; }
    // The shot at ring index i (any integer; slot i mod 350).
    Projectile& AtRingIndex(std::int32_t i) noexcept { return *ring_[Slot(i)]; }
    const Projectile& AtRingIndex(std::int32_t i) const noexcept { return *ring_[Slot(i)]; }
    // The n-th active shot in ring order (n from 0).
    Projectile& Active(std::int32_t n) noexcept { return AtRingIndex(start_ + n); }

    fw::PackedColor reflectTint = fw::PackedColor::FromRgbaBytes(252, 249, 96, 255);

private:
    friend class ProjectileHandle;

    static std::size_t Slot(std::int64_t ringIndex) noexcept {
        const std::int64_t m = ringIndex % Capacity;
        return static_cast<std::size_t>(m < 0 ? m + Capacity : m);
    }
    Projectile* Stored(std::int32_t storageSlot) noexcept;
    // Takes the next ring slot for a new shot (recycling the oldest when full) and answers it.
    Projectile* TakeNextSlot();
    // Takes the shot at slot out of the ring (the last active one fills the hole) and answers it.
    Projectile* Detach(std::int32_t slot);
    void RemovalEffects(Projectile& p, std::int32_t reason, Player* player, const std::shared_ptr<const RoomActor>& actor,
                        bool suppressEmission);
    void Explode(Projectile& p, Player* player);
    bool HitsPlayer(Projectile& p, const Player& player, fw::Vec2f& contact) const;

    std::int32_t kind_;
    ProjectilePool* other_ = nullptr;
    // The ring's objects followed by a few spare objects that stand in for shots being removed.
    std::vector<std::unique_ptr<Projectile>> storage_;
    std::array<Projectile*, Capacity> ring_{};
    std::vector<Projectile*> spares_;
    std::int32_t count_ = 0;
    std::int32_t start_ = 0;
    std::int32_t removalDepth_ = 0;
    // The shot whose update runs: a full ring recycles the next oldest instead of it.
    const Projectile* busy_ = nullptr;
};

}  // namespace game

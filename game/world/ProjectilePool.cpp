/*
 * Keeps one side's live shots in a ring of Projectile objects that are made only in the
 * constructor and then reused. A shot enters through Spawn, or through Adopt when the opposite
 * ring hands it over; Update advances it, and removal or transfer closes the gap it leaves with
 * the last active shot. start_ and count_ bound the active stretch and can change when one shot
 * spawns another, so the loops reread them at each step. Raising an object's generation is what
 * empties its old handles. ProjectileManager links the two rings so that reflected shots can
 * cross.
 */
#include "game/world/ProjectilePool.h"

#include <cmath>
#include <utility>

#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr std::int32_t ProjectileAtlasSet = 3;
constexpr std::int32_t ProjectileLayer = 3;
constexpr std::int32_t DoorHitKind = 3;

}  // namespace

ProjectilePool::ProjectilePool(std::int32_t kind) : kind_(kind) {
    // Each removal in progress ties up one spare. With up to 4 removals nested below the outermost
    // one, 4 + 1 = 5 spares are needed, and storage_ holds 350 + 5 = 355 objects.
    const std::int32_t spares = MaxRemovalDepth + 1;
    storage_.reserve(static_cast<std::size_t>(Capacity + spares));
    for (std::int32_t i = 0; i < Capacity + spares; ++i) {
        auto projectile = std::make_unique<Projectile>();
        // These two name the object's place in storage_, not its ring slot, so a handle still
        // finds the object after it has moved within the ring or into the other one.
        projectile->home_ = this;
        projectile->storageSlot_ = i;
        if (i < Capacity) {
            ring_[static_cast<std::size_t>(i)] = projectile.get();
        } else {
            spares_.push_back(projectile.get());
        }
        storage_.push_back(std::move(projectile));
    }
}

Projectile* ProjectilePool::Stored(std::int32_t storageSlot) noexcept {
    // An index outside storage_, such as the -1 of a default handle, answers null. Spares count as
    // stored objects too.
    if (storageSlot < 0 || storageSlot >= static_cast<std::int32_t>(storage_.size())) {
        return nullptr;
    }
    return storage_[static_cast<std::size_t>(storageSlot)].get();
}

Projectile* ProjectilePool::TakeNextSlot() {
    if (count_ < Capacity) {
        // The object just past the last active shot is idle, so counting it in is enough. With
        // start_ 340 and count_ 12 that is ring index 352, slot 2.
        Projectile* free = ring_[Slot(static_cast<std::int64_t>(start_) + count_)];
        ++count_;
        return free;
    }
    // Full: the oldest shot's object is reused without any removal effect. The shot whose update is
    // running is never reused under it; the next oldest goes instead.
    if (ring_[Slot(start_)] == busy_) {
        std::swap(ring_[Slot(start_)], ring_[Slot(static_cast<std::int64_t>(start_) + 1)]);
    }
    Projectile* oldest = ring_[Slot(start_)];
    oldest->live_ = false;
    // Raised before reuse, so a handle to the recycled shot reads as empty instead of naming its
    // successor.
    ++oldest->generation_;
    oldest->owner.reset();
    // count_ stays at 350 and the recycled slot becomes the newest. From start_ 10, slot 10 is
    // reused, start_ becomes 11, and the last active index 11 + 349 = 360 is slot 10 again.
    start_ = static_cast<std::int32_t>(Slot(static_cast<std::int64_t>(start_) + 1));
    return oldest;
}

Projectile* ProjectilePool::Detach(std::int32_t slot) {
    Projectile* p = ring_[Slot(slot)];
    // Lowered first, so that start_ + count_ is the last active shot. With start_ 0, count_ 5 and
    // slot 1, the shot in slot 4 moves to slot 1 and a spare takes slot 4. If slot is itself the
    // last, the move changes nothing and the spare replaces the shot directly.
    --count_;
    const std::size_t last = Slot(static_cast<std::int64_t>(start_) + count_);
    ring_[Slot(slot)] = ring_[last];
    // A spare stands in the freed slot, so the shot's own object is not reused while its removal
    // still spawns into this ring.
    ring_[last] = spares_.back();
    spares_.pop_back();
    p->live_ = false;
    ++p->generation_;
    return p;
}

ProjectileHandle ProjectilePool::Spawn(const ProjectileTemplate& projectileTemplate, std::shared_ptr<Weapon> owner,
                                       fw::Vec2f position, fw::Vec2f direction, bool reflected, std::int32_t volleyId,
                                       std::int32_t carriedValue, std::int32_t launchMode, bool inheritHalfSpeed) {
    const ProjectileStats& stats = projectileTemplate.stats;
    const bool removedAtOnce = projectileTemplate.lifetime < 0.0f;
    // A template that ends as it spawns starts a removal inside the current one, so it is refused
    // at depth 4, before it shows an effect or takes a ring slot.
    if (removedAtOnce && removalDepth_ >= MaxRemovalDepth) {
        return {};
    }
    if (stats.mode != ProjectileStats::Beam && stats.launchEffect >= 0) {
        EffectsManager::Instance().Layer(ProjectileLayer).Spawn(stats.launchEffect, position,
                                                                MathUtil::Atan2(direction.Y, direction.X), 0.0f, 0,
                                                                reflected, 0);
    }
    if (owner != nullptr && stats.spawnActorCount > 0) {
        // Each active shot carrying the same kind and id holds back one available actor. With 3
        // available and 2 such shots, a template needing 1 still spawns and one needing 2 is
        // refused.
        const std::int64_t available = owner->CountAvailableActors(stats.spawnActorKind, stats.spawnActorId);
        const std::int64_t carrying = CountCarrying(stats.spawnActorKind, stats.spawnActorId);
        if (stats.spawnActorCount > available - carrying) {
            return {};
        }
    }
    Projectile* p = TakeNextSlot();
    p->Init(position, direction, projectileTemplate, std::move(owner), reflected, carriedValue, launchMode,
            inheritHalfSpeed, volleyId);
    p->live_ = true;
    if (kind_ == 0 && PlayerProfile::Instance().HasSlotItem(7)) {
        p->ApplyBounceUpgrade();
    }
    if (removedAtOnce) {
        // The new shot is the last active one.
        const auto at = static_cast<std::int32_t>(Slot(static_cast<std::int64_t>(start_) + count_ - 1));
        Remove(at, at, RemoveExpired, Floor::Instance().GetPlayer(), nullptr, false);
        return {};
    }
    // A moving shot also answers an empty handle, so an empty answer does not mean that nothing
    // was spawned.
    return stats.mode == ProjectileStats::Ray || stats.mode == ProjectileStats::Beam ? p->Handle()
                                                                                     : ProjectileHandle();
}

void ProjectilePool::Update(Room* room, Player* player, float dt) {
    if (kind_ == 1 && player != nullptr && PlayerProfile::Instance().IsRunFlagHeld(9) && player->state == 0 &&
        player->moveAnimation == 22) {
        dt *= 0.6f;
    }
    // At most one ring's worth of updates per pass: shots that spawn shots in their first update
    // (data that emits itself) cannot keep one pass going for ever.
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        std::size_t slot = Slot(i);
        Projectile& p = *ring_[slot];
        busy_ = &p;
        const bool ended = p.Update(room, player, kind_, dt);
        busy_ = nullptr;
        // A full ring recycles the shots before it while it spawns, moving it up one place each time.
        for (std::int32_t moved = 0; ring_[slot] != &p && moved < Capacity; ++moved) {
            // Follows the shot to its new place so that the slot used below is still its own. If
            // it was the oldest at index 10, one spawn swaps it into slot 11 and i becomes 11.
            ++i;
            slot = Slot(i);
        }
        const float r = p.CollisionRadius();
        if (ended) {
            // Doors are struck before the removal, while the shot's position and damage can still
            // be read.
            if (kind_ == 0 && room != nullptr) {
                room->HitDoors(DoorHitKind, p.position.X, p.position.Y, r, p.stats.damage);
            }
            // Remove answers i - 1, so the loop's increment returns to the same index, where the
            // former last shot now waits for its own update.
            i = Remove(static_cast<std::int32_t>(slot), i, p.IsExpired() ? RemoveExpired : RemoveEndedByWorld, player,
                       nullptr, false);
        } else if (!p.IsMoving() && room != nullptr) {
            // A ray or beam strikes doors at its far end on each update that does not end it,
            // whichever ring it is in.
            const fw::Vec2f end = p.position + p.direction * p.beamLength;
            room->HitDoors(DoorHitKind, end.X, end.Y, r, p.stats.damage);
        }
    }
}

void ProjectilePool::Clear() noexcept {
    for (std::int32_t n = 0; n < count_; ++n) {
        Projectile& p = *ring_[Slot(static_cast<std::int64_t>(start_) + n)];
        p.live_ = false;
        // Empties the handles to this shot; the objects stay in their ring slots for reuse. start_
        // needs no reset, since the active stretch may begin at any slot.
        ++p.generation_;
        p.owner.reset();
    }
    count_ = 0;
}

std::int32_t ProjectilePool::CountCarrying(std::int32_t kind, std::int32_t id) const {
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < count_; ++k) {
        const ProjectileStats& stats = AtRingIndex(start_ + k).stats;
        n += stats.spawnActorKind == kind && stats.spawnActorId == id ? 1 : 0;
    }
    return n;
}

bool ProjectilePool::AnyPendingDrops() const {
    for (std::int32_t k = 0; k < count_; ++k) {
        const Projectile& p = AtRingIndex(start_ + k);
        if (p.carriedValue >= 1 || p.CanSpawnActors()) {
            return true;
        }
    }
    return false;
}

Projectile* ProjectilePool::Adopt(Projectile* projectile) {
    Projectile* displaced = TakeNextSlot();
    // Whether TakeNextSlot extended the ring or recycled the oldest shot, the slot it took is now
    // the last active one.
    const std::size_t slot = Slot(static_cast<std::int64_t>(start_) + count_ - 1);
    ring_[slot] = projectile;
    displaced->live_ = false;
    return displaced;
}

std::int32_t ProjectilePool::TransferToOtherPool(std::int32_t slot, std::int32_t ringIndex) {
    ProjectilePool& other = other_ != nullptr ? *other_ : *this;
    Projectile* moving = ring_[Slot(slot)];
    // An object comes back for the one handed over, so both rings keep 350. The moving shot's
    // generation is left alone, which keeps its handles valid.
    ring_[Slot(slot)] = other.Adopt(moving);
    --count_;
    const std::size_t last = Slot(static_cast<std::int64_t>(start_) + count_);
    // Swapped rather than overwritten, so the displaced object stays in the ring as an idle one.
    // With start_ 0, count_ 5 and slot 1, the shot from slot 4 fills slot 1 and the displaced
    // object goes to slot 4.
    std::swap(ring_[Slot(slot)], ring_[last]);
    return ringIndex - 1;
}

void ProjectilePool::RemoveFlagged() {
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        Projectile& p = AtRingIndex(i);
        if (p.stats.clearedWithRoom) {
            // Zeroed before the removal, so that a shot cleared with its room has no explosion
            // radius left when it ends.
            p.stats.explosionRadius = 0;
            i = Remove(static_cast<std::int32_t>(Slot(i)), i, RemoveExpired, nullptr, nullptr, true);
        }
    }
}

std::int32_t ProjectilePool::RemoveAll(bool all) {
    std::int32_t removed = 0;
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        Projectile& p = AtRingIndex(i);
        // Without all, shots that can still release actors are kept and are not counted in the
        // answer.
        if (all || !p.CanSpawnActors()) {
            p.stats.explosionRadius = 0;
            i = Remove(static_cast<std::int32_t>(Slot(i)), i, RemoveCleared, nullptr, nullptr, false);
            ++removed;
        }
    }
    return removed;
}

void ProjectilePool::Draw(fw::QuadBatch& batch, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const std::int32_t textures = SpriteAtlasCatalog::SetSizes[ProjectileAtlasSet];
    for (std::int32_t k = 0; k < count_; ++k) {
        const Projectile& p = AtRingIndex(start_ + k);
        const ProjectileStats& stats = p.stats;
        if (stats.textureIndex < 0 || stats.textureIndex >= textures) {
            continue;
        }
        const std::shared_ptr<fw::Texture2DObject> texture = atlas.GetTexture(stats.textureIndex, ProjectileAtlasSet);
        if (!texture) {
            continue;
        }
        fw::IntRect source = stats.sourceRect;
        if (p.frame >= 1) {
            // Frames lie side by side in the texture: with X 64, width 16 and frame 3 the source
            // starts at 64 + 48 = 112. The sum is made in 64 bits so that it cannot overflow
            // before the cast.
            source.X = static_cast<std::int32_t>(static_cast<std::int64_t>(source.X) +
                                                 static_cast<std::int64_t>(p.frame) * source.Width);
        }
        fw::Vec2f scale{stats.scale, stats.scale};
        if (stats.mode == ProjectileStats::Ray) {
            // A ray thins as its life runs out: at scale 2 with a quarter of its life left it is
            // drawn at 0.5. A zero lifeTotal would divide by zero, so it keeps the full scale.
            scale = {p.beamLength, p.lifeTotal != 0.0f ? stats.scale * p.lifeLeft / p.lifeTotal : stats.scale};
        } else if (stats.mode == ProjectileStats::Beam) {
            // A beam's thickness follows beamGrow instead, reaching the full scale when beamGrow
            // equals lifeTotal.
            scale = {p.beamLength, p.lifeTotal != 0.0f ? stats.scale * p.beamGrow / p.lifeTotal : stats.scale};
        }
        const fw::PackedColor colour = p.Tinted() ? reflectTint : fw::PackedColor::White;
        batch.DrawAtPosition(texture, {std::trunc(offset.X + p.position.X), std::trunc(offset.Y + p.position.Y)}, source,
                             colour, stats.angle, stats.origin, scale, 0, 0.0f);
    }
}

ProjectileManager& ProjectileManager::Instance() {
    static ProjectileManager instance;
    return instance;
}

ProjectileManager::ProjectileManager() {
    // Each ring keeps a plain pointer to the other. The pointers hold because both are members of
    // a manager that cannot be copied.
    playerPool.SetOtherPool(&enemyPool);
    enemyPool.SetOtherPool(&playerPool);
}

void ProjectileManager::ClearAll() noexcept {
    playerPool.Clear();
    enemyPool.Clear();
}

void ProjectileManager::RemoveFlaggedInPool1() {
    enemyPool.RemoveFlagged();
}

}  // namespace game

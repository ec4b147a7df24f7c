/*
 * Tests the ring's active shots against the player, an actor, the player's strike and an
 * explosion, and settles what each contact does. Rays and beams stay in the ring after a hit,
 * while a moving shot is removed, deflected in place or reflected into the other ring. Remove and
 * TransferToOtherPool both fill the freed slot with the last active shot and answer the index
 * before it, so each loop must store that answer in i or it would skip a shot. The visits counter
 * caps a pass at 350 steps even if removals add new shots.
 */
#include <algorithm>
#include <numbers>

#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileGeometry.h"
#include "game/world/ProjectilePool.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t WorldLayer = 1;
constexpr std::int32_t ProjectileLayer = 3;
constexpr std::int32_t SoftSparkEffect = 121;
constexpr std::int32_t HardSparkEffect = 107;

float Facing(const Projectile& p) { return MathUtil::Atan2(p.direction.Y, p.direction.X); }

// Where a ray or beam touched a character: a spark and the shot's hit effect.
void BeamHitEffects(const Projectile& p, fw::Vec2f point, std::int32_t spark) {
    EffectPool& layer = EffectsManager::Instance().Layer(ProjectileLayer);
    layer.Spawn(spark, point, Facing(p), 0.0f, 0, false, 0);
    // A negative hitEffect means the shot has none, and only the spark shows.
    if (p.stats.hitEffect >= 0) {
        layer.Spawn(p.stats.hitEffect, point, Facing(p), 0.0f, 0, p.reflected, 0);
    }
}

float DeflectChance(const RoomActor& actor) {
    PlayerProfile& profile = PlayerProfile::Instance();
    float chance = actor.DeflectChance();
    // The profile's factor scales the actor's own chance, so an actor with chance 0 stays at 0
    // with the item as well.
    if (profile.HasSlotItem(6)) {
        chance *= profile.ComputeKindFactorA();
    }
    return chance;
}

}  // namespace

bool ProjectilePool::CollideWithPlayer(Player& player) {
    bool hit = false;
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        Projectile& p = AtRingIndex(i);
        // Shots without damage pass through the player: they neither count as a hit nor end here.
        if (p.stats.damage <= 0.0f) {
            continue;
        }
        // Built anew for each shot, so that any change an earlier hit made to the player's
        // position or hitbox is taken into account.
        const projectilegeometry::ShotTarget target = projectilegeometry::PlayerTarget(player);
        if (!p.IsMoving()) {
            fw::Vec2f point;
            if (!p.IsRayActive() || !projectilegeometry::BeamTouches(p, target, point)) {
                continue;
            }
            hit = true;
            // An explosive ray or beam still counts as a hit and shows its sparks, but deals no
            // direct hit.
            if (p.stats.explosionRadius == 0) {
                player.TakeHit(p.WeaponOwner());
            }
            BeamHitEffects(p, point, HardSparkEffect);
            continue;
        }
        if (!projectilegeometry::MovingTouches(p, target)) {
            continue;
        }
        hit = true;
        // Both values are read before Remove, which ends the shot and puts another one in its
        // slot.
        const OwnerRef source = p.WeaponOwner();
        const bool direct = p.stats.explosionRadius == 0;
        i = Remove(static_cast<std::int32_t>(Slot(i)), i, RemoveHitCharacter, &player, nullptr, false);
        // An explosive shot hurts through its explosion only.
        if (direct) {
            player.TakeHit(source);
        }
    }
    return hit;
}

void ProjectilePool::CollideWithActor(const std::shared_ptr<RoomActor>& actor) {
    if (actor == nullptr) {
        return;
    }
    const auto available = [&actor] { return actor->CanBeStruck() && actor->IsAlive(); };
    PlayerProfile& profile = PlayerProfile::Instance();
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        // Asked again for each shot, because an earlier hit in this same pass may have killed the
        // actor or made it unable to be struck.
        if (!available()) {
            return;
        }
        Projectile& p = AtRingIndex(i);
        // A shot this actor has already deflected is passed over, so it is not caught again while
        // it still overlaps the actor.
        if (p.stats.damage <= 0.0f || actor->IgnoresProjectiles() || p.IsDeflectedBy(actor.get())) {
            continue;
        }
        if (!p.IsMoving()) {
            fw::Vec2f point;
            // The first target touched ends the search and leaves the contact in point, so one
            // beam strikes an actor at most once per pass, however many circles the actor has.
            if (!p.IsRayActive() || !projectilegeometry::ForEachTarget(*actor, [&](const projectilegeometry::ShotTarget& t) {
                    return projectilegeometry::BeamTouches(p, t, point);
                })) {
                continue;
            }
            // The sparks appear only when the actor accepts the push.
            if (actor->PushHit(p.stats.damage * profile.ComputeShotFactor(), p.stats.knockback, p.stats.knockbackTime,
                               p.direction)) {
                BeamHitEffects(p, point, actor->GetMaterial() == 0 ? SoftSparkEffect : HardSparkEffect);
            }
            continue;
        }
        if (!projectilegeometry::ForEachTarget(*actor, [&](const projectilegeometry::ShotTarget& t) {
                return projectilegeometry::MovingTouches(p, t);
            })) {
            continue;
        }
        const float chance = DeflectChance(*actor);
        // Reflected shots cannot be deflected. The test for a chance above 0 also matters because
        // a draw of exactly 0 would pass the <= comparison; it saves the draw as well.
        if (!p.reflected && chance > 0.0f && RandomSource::Instance().NextFloat() <= chance) {
            // A deflected shot stays in this ring and deals no hit, so i is left alone and the
            // loop moves on.
            p.Deflect(actor, kind_, p.position);
            continue;
        }
        // Kept before the removal, which ends the shot.
        const bool direct = p.stats.explosionRadius == 0;
        const bool reflected = p.reflected;
        const ProjectileStats stats = p.stats;
        const std::int32_t volley = p.volleyId;
        const fw::Vec2f heading = p.direction;
        i = Remove(static_cast<std::int32_t>(Slot(i)), i, RemoveHitCharacter, nullptr, actor, false);
        if (direct) {
            // Any one of three things makes the hit strong: the item's roll, an earlier reflection
            // or the shot's own flag. With a factor of 0.25, a draw of 0.2 succeeds and 0.3 does
            // not. Without the item no number is drawn.
            const bool strong = (profile.HasSlotItem(5) && profile.ComputeKindFactorB() >= RandomSource::Instance().NextFloat()) ||
                                reflected || stats.strongHit;
            actor->BlastHit(false, strong, volley, stats.damage * profile.ComputeShotFactor(), stats.knockback,
                            stats.knockbackTime, heading, stats.hitExtra);
        }
    }
}

std::int32_t ProjectilePool::CollideWithCircleTarget(bool withSideAim, fw::Vec2f centre, fw::Vec2f strikeDirection,
                                                     float radius, fw::Vec2f aimPoint) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Run flag 37 rules out reflection; strikes then destroy shots, and each one destroyed fills
    // the gauge further down.
    const bool canReflect = profile.IsOptionBitActive(9) && !profile.IsRunFlagHeld(37);
    std::int32_t result = 0;
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        Projectile& p = AtRingIndex(i);
        // A strikeResponse of 0 ignores strikes and 2 can be reflected. Any other value, or 2
        // while reflection is off, means the shot is destroyed.
        if (p.stats.strikeResponse == 0 ||
            !CollisionBox::CirclesOverlap(p.position.X, p.position.Y, p.CollisionRadius(), centre.X, centre.Y, radius)) {
            continue;
        }
        if (canReflect && p.stats.strikeResponse == 2) {
            const auto sideAim = [&] {
                if (strikeDirection == fw::Vec2f::Zero) {
                    return strikeDirection;
                }
                // The cross product tells on which side of the strike line the shot lies, and the
                // strike direction is turned 45 degrees one way or the other to match. A shot
                // exactly on the line gives 0 and takes the negative turn.
                const float side = GeometryHelpers::Cross(p.position - centre, strikeDirection);
                return GeometryHelpers::RotateVector(strikeDirection, side > 0.0f ? Pi / 4.0f : -Pi / 4.0f);
            };
            fw::Vec2f heading = strikeDirection;
            // Side aim comes first unless run flag 34 is held. Next comes the aim point, where a
            // zero vector means there is none, then side aim again as the fallback under flag 34,
            // and last the plain strike direction.
            if (withSideAim && !profile.IsRunFlagHeld(34)) {
                heading = sideAim();
            } else if (aimPoint != fw::Vec2f::Zero) {
                heading = aimPoint - p.position;
                // A shot standing exactly on the aim point has no direction to it, so the zero
                // vector is not normalized.
                if (heading != fw::Vec2f::Zero) {
                    heading.Normalize();
                }
            } else if (withSideAim) {
                heading = sideAim();
            }
            p.Reflect(heading);
            // The shot leaves this ring, so the rest of the pass cannot meet it again.
            i = TransferToOtherPool(static_cast<std::int32_t>(Slot(i)), i);
            profile.AddGauge(0.25f);
            result = 2;
            continue;
        }
        if (p.stats.expireEffect >= 0) {
            EffectsManager::Instance().Layer(WorldLayer).Spawn(p.stats.expireEffect, p.position, 0.0f, 0.0f, 0,
                                                               p.reflected, 0);
        }
        i = Remove(static_cast<std::int32_t>(Slot(i)), i, RemoveExpired, nullptr, nullptr, true);
        // Keeps a 2 from an earlier reflection: one shot reflected and a later one destroyed still
        // answer 2.
        result = std::max(result, 1);
        if (profile.IsRunFlagHeld(37)) {
            profile.AddGauge(profile.IsRunFlagHeld(25) ? 0.75f : 0.5f);
        }
    }
    return result;
}

void ProjectilePool::ReflectInRadius(const Projectile& exploding) {
    const float r = static_cast<float>(exploding.stats.explosionRadius);
    std::int32_t visits = 0;
    for (std::int32_t i = start_; i < start_ + count_ && visits < Capacity; ++i, ++visits) {
        Projectile& p = AtRingIndex(i);
        // Unlike a strike, this reflects any shot with a non-zero strikeResponse, not just those
        // with 2.
        if (p.stats.strikeResponse == 0 || !CollisionBox::CirclesOverlap(p.position.X, p.position.Y, p.CollisionRadius(),
                                                                         exploding.position.X, exploding.position.Y, r)) {
            continue;
        }
        fw::Vec2f heading = p.position - exploding.position;
        // Shots fly straight away from the centre: one at (130, 140) from a blast at (100, 100) is
        // offset by (30, 40) and heads along (0.6, 0.8). A shot exactly at the centre has no such
        // direction and takes the exploding shot's own.
        heading = heading != fw::Vec2f::Zero ? fw::Vec2f::Normalized(heading) : exploding.direction;
        p.Reflect(heading);
        i = TransferToOtherPool(static_cast<std::int32_t>(Slot(i)), i);
    }
}

}  // namespace game

/*
 * Ends a projectile and plays out everything its end causes, from sounds and effects to
 * sub-projectiles, pickups and explosion damage. Remove takes the projectile out of its slot,
 * RemovalEffects works through the numbered steps on the detached object, and Explode deals the
 * area damage near the end of them. Until those steps return, the object keeps its owner, link and
 * deflector; then a scope guard clears them and puts the object on the spare list. The removal
 * reason picks the effect and sound and decides whether later steps emit anything.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/base/FloatConvert.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileGeometry.h"
#include "game/world/ProjectilePool.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t ProjectileLayer = 3;
constexpr std::int32_t ShotContactKind = 3;
constexpr std::int32_t ScorchEffect = 101;
constexpr std::int32_t SoftSparkEffect = 121;
constexpr std::int32_t HardSparkEffect = 107;
// Length of the scorch rays. A mark also needs its wall within 0.8 of the explosion radius, so
// beyond a radius of about 444 this length is the limit instead.
constexpr float ScorchReach = 355.0f;
// Effects one explosion part may spawn: more would only overwrite the same ring.
constexpr std::int64_t MaxEffects = EffectPool::Capacity;

float Random() { return RandomSource::Instance().NextFloat(); }

// Width of the first frame of an effect type, and the seconds of its first frame set.
float FrameWidth(std::int32_t type) {
    const Effect& effect = EffectDatabase::Instance().Get(type);
    return effect.frameSets.empty() || effect.frameSets.front().empty()
               ? 0.0f
               : static_cast<float>(effect.frameSets.front().front().Width);
}

float AnimationTime(std::int32_t type) {
    const Effect& effect = EffectDatabase::Instance().Get(type);
    return effect.frameSets.empty() ? 0.0f : effect.frameTime * static_cast<float>(effect.frameSets.front().size());
}

std::int64_t CappedCount(double value) {
    // Drops the fraction and limits the result to 0..MaxEffects, so a tiny effect in a huge
    // explosion cannot ask for more than one full ring.
    return std::clamp<std::int64_t>(fw::TruncateToInt32(static_cast<float>(value)), 0, MaxEffects);
}

fw::Vec2f Heading(float angle) { return {MathUtil::Cos(angle), MathUtil::Sin(angle)}; }

}  // namespace

std::int32_t ProjectilePool::Remove(std::int32_t slot, std::int32_t ringIndex, std::int32_t reason, Player* player,
                                    const std::shared_ptr<const RoomActor>& actor, bool suppressEmission) {
    // Taken out of the ring before anything else happens: what the removal spawns cannot reuse it.
    Projectile* p = Detach(slot);
    // The clean-up sits in a destructor so that it also runs when a removal step throws. The
    // references go before the object becomes a spare, so a waiting spare holds on to nothing.
    struct Restore {
        ProjectilePool& pool;
        Projectile* p;
        ~Restore() {
            --pool.removalDepth_;
            p->owner.reset();
            p->link.Reset();
            p->deflector.reset();
            pool.spares_.push_back(p);
        }
    } restore{*this, p};
    // A depth and not a flag: a removal nested inside another one on this pool takes back only its
    // own step.
    ++removalDepth_;
    RemovalEffects(*p, reason, player, actor, suppressEmission);
    // One below the given index, so a loop that adds one afterwards visits the same index again: 4
    // returns 3, and the next step looks at 4.
    return ringIndex - 1;
}

void ProjectilePool::RemovalEffects(Projectile& p, std::int32_t reason, Player* player,
                                    const std::shared_ptr<const RoomActor>& actor, bool suppressEmission) {
    const ProjectileStats& stats = p.stats;
    SoundManager& sounds = SoundManager::Instance();
    EffectPool& layer = EffectsManager::Instance().Layer(ProjectileLayer);
    // Passed on to the explosion, scorch and removal effects; the character sparks of step 4 pass
    // false instead.
    const bool tint = p.reflected;
    const float r = static_cast<float>(stats.explosionRadius);
    // 1. The removal effect and sound.
    std::int32_t effect = stats.expireEffect;
    float launchSpeed = stats.removalEffectSpeed;
    // A world hit drops the launch speed, so step 5 leaves the impact effect standing where the
    // shot ended. The world and character sounds play without asking MayPlayRemovalSound; only the
    // remaining reasons do.
    if (reason == RemoveEndedByWorld) {
        effect = stats.impactEffect;
        sounds.Play(stats.removeSound0);
        launchSpeed = 0.0f;
    } else if (reason == RemoveHitCharacter) {
        effect = stats.hitEffect;
        sounds.Play(stats.removeSound1);
    } else if (p.MayPlayRemovalSound()) {
        sounds.Play(stats.removeSound2);
    }
    // 2. Explosion visuals.
    if (stats.explosionRadius >= 1) {
        const float circumference = 2.0f * Pi * r;
        const auto burst = [&](std::int32_t type, float base, float spread) {
            const float w = FrameWidth(type);
            const float t = AnimationTime(type);
            // As many effects as fit side by side around the circle: radius 100 and a 40 wide
            // frame give 628.3 / 40, so 15.
            const std::int64_t n = CappedCount(static_cast<double>(circumference) / w);
            for (std::int64_t k = 0; k < n; ++k) {
                const float r1 = Random();
                const float r2 = Random();
                // A factor of 1 carries the effect to half a frame short of the radius in one run
                // of its animation. With radius 100, width 40, 0.5 seconds and r1 from 0 to 1, the
                // ring's 0.8 and 2.0 give 128 to 448 units per second.
                const float speed = (r - 0.5f * w) * (base + spread * r1) / t;
                layer.SpawnDirect(type, p.position, Heading(r2 * 2.0f * Pi) * speed, 0.0f, 0.0f, tint, 0);
            }
        };
        if (stats.explosionRingEffect >= 0) {
            burst(stats.explosionRingEffect, 0.8f, 2.0f);
        }
        if (stats.explosionInnerEffect >= 0) {
            // Factors 0.2 to 1.0 keep these effects slower than most of the ring and inside the
            // radius for one animation run.
            burst(stats.explosionInnerEffect, 0.2f, 0.8f);
        }
        if (stats.explosionFillEffect >= 0) {
            const float w = FrameWidth(stats.explosionFillEffect);
            const float removalWidth = effect >= 0 ? FrameWidth(effect) : 0.0f;
            // Width of the band the fill effects are scattered over; it starts a quarter of the
            // removal effect's width from the centre. Radius 100, fill width 40 and removal width
            // 80 give 70, so distances from 20 to 90. An explosion too small for its frames gets
            // no fill.
            const float m = r - 0.25f * w - 0.25f * removalWidth;
            if (m > 0.0f) {
                const double pi = Pi;
                const double third = static_cast<double>(w) / 3.0;
                // Explosion area divided by a circle with a third of the frame width as radius:
                // radius 100 and width 40 give 56.
                const std::int64_t n = CappedCount((static_cast<double>(r) * r * pi) / (third * third * pi));
                for (std::int64_t k = 0; k < n; ++k) {
                    const float r1 = Random();
                    const float r2 = Random();
                    // The distance is drawn evenly, not by area, so the fill is denser towards the
                    // middle.
                    const fw::Vec2f at = p.position + Heading(r1 * 2.0f * Pi) * (0.25f * removalWidth + m * r2);
                    layer.Spawn(stats.explosionFillEffect, at, 0.0f, 0.0f, 0, tint, 0);
                }
            }
        }
    }
    // 3. Scorch marks on the walls near the explosion.
    Room* room = Floor::Instance().CurrentRoom();
    if (stats.explosionScorches && stats.explosionRadius >= 1 && room != nullptr) {
        const float w = FrameWidth(ScorchEffect);
        const std::int64_t n = CappedCount(static_cast<double>(2.0f * Pi * r) / w);
        if (n > 2) {
            // One ray for every three marks that would fit around the circle: 15 give 5 rays, and
            // rays that find no near wall leave no mark.
            for (std::int64_t k = 0; k < n / 3; ++k) {
                const fw::Vec2f heading = GeometryHelpers::RotateVector(fw::Vec2f::UnitX, Random() * 2.0f * Pi);
                const RayHit hit =
                    CollisionBox::RaycastTiles(room->TileGrid(), p.position, p.position + heading * ScorchReach, true, false);
                // A negative distance is skipped as no hit. At radius 100 a wall 80 units away is
                // still marked, one at 81 is not.
                if (hit.distance < 0.0f || r * 0.8f < hit.distance) {
                    continue;
                }
                // Shifts the mark by up to half a frame past the hit point, so that neighbouring
                // marks do not line up.
                const fw::Vec2f at = p.position + heading * (hit.distance + 0.5f * w * Random());
                layer.Spawn(ScorchEffect, at, 0.0f, Random() * 2.0f + 1.0f, 0, tint, 0);
            }
        }
    }
    const float facing = MathUtil::Atan2(p.direction.Y, p.direction.X);
    // 4. Sparks where a moving shot hit a character.
    if (reason == RemoveHitCharacter && p.IsMoving()) {
        // The actor decides when both are given, since its material picks the spark; with neither
        // there is none.
        if (actor != nullptr) {
            layer.Spawn(actor->GetMaterial() == 0 ? SoftSparkEffect : HardSparkEffect, p.position, facing, 0.0f, 0, false,
                        0);
        } else if (player != nullptr) {
            layer.Spawn(HardSparkEffect, p.position, facing, 0.0f, 0, false, 0);
        }
    }
    // 5. The removal effect of a moving shot.
    if (effect >= 0 && p.IsMoving()) {
        if (launchSpeed > 0.0f) {
            layer.SpawnDirect(effect, p.position, p.direction * launchSpeed, 0.0f, 0.0f, tint, 0);
        } else {
            layer.Spawn(effect, p.position, facing, 0.0f, 0, tint, stats.explosionRadius);
        }
    }
    // 6-8. Sub-projectiles, released actors, dropped pickups.
    if (!suppressEmission && reason <= RemoveExpired && stats.emitCount > 0) {
        p.EmitSubProjectiles(kind_, reason < RemoveExpired);
    }
    if (reason <= RemoveExpired && stats.spawnActorCount > 0) {
        p.SpawnActors(reason == RemoveEndedByWorld, room);
    }
    if (p.carriedValue > 0) {
        p.DropPickups();
    }
    // 9. Explosion damage.
    if (stats.explosionRadius > 0 && stats.damage > 0.0f) {
        Explode(p, player);
    }
    // 10. Hit pause and shake.
    if (stats.removalSelectA != 0 || stats.removalSelectB != 0) {
        SmallSingletonC::Instance().SelectEntries(stats.removalSelectA, stats.removalSelectB, false);
    }
    if (stats.removalTriggerA != 0 && stats.removalTriggerB != 0) {
        SmallSingletonD::Instance().Trigger(stats.removalTriggerA, stats.removalTriggerB, 0, fw::Vec2f::Zero, nullptr);
    }
}

// Pool kind 1 hurts the player and kind 0 the listed actors; reflecting and the room hits follow
// for either kind.
void ProjectilePool::Explode(Projectile& p, Player* player) {
    const ProjectileStats& stats = p.stats;
    const float r = static_cast<float>(stats.explosionRadius);
    if (kind_ == 1 && player != nullptr) {
        if (projectilegeometry::Overlaps(projectilegeometry::PlayerTarget(*player), p.position, r)) {
            player->TakeHit(p.WeaponOwner());
        }
    }
    if (kind_ == 0) {
        PlayerProfile& profile = PlayerProfile::Instance();
        const ManagerS2& listed = ManagerS2::Instance();
        // By index: a hit actor may change the list.
        for (std::int32_t k = 0; k < listed.ActorCount(); ++k) {
            // The local copy of the pointer keeps the actor alive through BlastHit even if the
            // list drops it.
            const std::shared_ptr<RoomActor> actor = listed.ActorAt(k);
            if (actor == nullptr || !actor->IsAlive() || !actor->CanBeStruck()) {
                continue;
            }
            fw::Vec2f centre;
            // The centre is stored before the overlap test, so after a hit it belongs to the
            // target tested last. The push below starts from it.
            if (!projectilegeometry::ForEachTarget(*actor, [&](const projectilegeometry::ShotTarget& target) {
                    centre = target.hasBox ? target.box.Centre() : target.centre;
                    return projectilegeometry::Overlaps(target, p.position, r);
                })) {
                continue;
            }
            fw::Vec2f push = centre - p.position;
            // A zero vector has no direction to normalize, so an actor exactly at the centre is
            // pushed along the flight direction. An offset of (30, 40) becomes (0.6, 0.8).
            push = push != fw::Vec2f::Zero ? fw::Vec2f::Normalized(push) : p.direction;
            float chance = actor->DeflectChance();
            if (profile.HasSlotItem(6)) {
                chance *= profile.ComputeKindFactorA();
            }
            // A deflecting actor escapes the blast entirely. Reflected projectiles skip the roll,
            // and no random number is drawn for them here.
            if (!p.reflected && chance > 0.0f && Random() <= chance) {
                continue;
            }
            // The item roll stands first, so with slot item 5 a random number is drawn even when
            // the shot is strong anyway.
            const bool strong =
                (profile.HasSlotItem(5) && profile.ComputeKindFactorB() >= Random()) || (p.reflected || stats.strongHit);
            actor->BlastHit(true, strong, p.volleyId, stats.damage * profile.ComputeShotFactor(), stats.knockback,
                            stats.knockbackTime, push, stats.hitExtra);
        }
    }
    if (stats.explosionReflects && other_ != nullptr) {
        other_->ReflectInRadius(p);
    }
    if (Room* room = Floor::Instance().CurrentRoom()) {
        room->HitDoors(ShotContactKind, p.position.X, p.position.Y, r, stats.damage);
        // A shockwave passes its strike id where this passes -1, the value NextStrikeId skips, so
        // a blast does not share an id with a numbered strike.
        CollisionBox::CircleHitsRoom(*room, ShotContactKind, -1, p.position, fw::Vec2f::Zero, r, p.direction,
                                     stats.damage);
    }
}

}  // namespace game

/*
 * Handles the turning points of a shot's life: being turned back, taking on a variant, and leaving
 * further shots, actors or pickups behind. A variant writes into the live stats, and the emitting
 * and releasing steps read those same stats, so what a shot leaves depends on the variant applied
 * last. New objects go into shared pools and managers reached through singletons. A spawn can
 * therefore recycle the shot that asked for it, which is why emission works from copies.
 */
#include <algorithm>
#include <numbers>

#include "game/data/ManagerS2.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Degree = Pi / 180.0f;
constexpr std::int32_t WorldLayer = 1;
constexpr std::int32_t ReflectEffectA = 2;
constexpr std::int32_t ReflectEffectB = 59;
constexpr std::int32_t SparkEffect = 143;
constexpr std::int32_t DeflectSound = 259;

float Random() { return RandomSource::Instance().NextFloat(); }

fw::Vec2f Rotate(fw::Vec2f v, float angle) { return GeometryHelpers::RotateVector(v, angle); }

}  // namespace

// Replaces the motion values instead of scaling them, so a slow, curving or bouncing shot leaves
// in the same way as a fast straight one. Turning, physics and bounces are all switched off.
void Projectile::Reflect(fw::Vec2f newDirection) {
    reflected = true;
    wrapsLeft = 2;
    stats.physics = false;
    stats.damage = stats.reflectedDamage;
    if (PlayerProfile::Instance().IsRunFlagHeld(25)) {
        // Applies to the reflected damage set just above, not to the former damage: a
        // reflectedDamage of 10 becomes 15.
        stats.damage *= 1.5f;
    }
    stats.turnRateChange = 0.0f;
    stats.turnFlipPeriod = 0.0f;
    stats.speed = 200.0f;
    stats.acceleration = 1000.0f;
    stats.turnRate = 0.0f;
    stats.knockback = 300.0f;
    stats.knockbackTime = 1.5f;
    stats.bounces = 0;
    // A random value of 0 turns the heading by -0.0872 rad and 1 by +0.0872, about 5 degrees to
    // either side. The effects below take their rotation from this final heading.
    direction = Rotate(newDirection, Random() * 0.1744f - 0.0872f);
    FaceDirection();
    const float rotation = MathUtil::Atan2(direction.Y, direction.X);
    EffectPool& layer = EffectsManager::Instance().Layer(WorldLayer);
    layer.Spawn(ReflectEffectA, position, rotation, 0.0f, 0, false, 0);
    layer.Spawn(ReflectEffectB, position, rotation, 0.0f, 0, false, 0);
}

void Projectile::Deflect(const std::shared_ptr<const RoomActor>& actor, std::int32_t poolKind, fw::Vec2f point) {
    // Stored before anything else because ContinueBeam hands the deflector on to an already linked
    // segment.
    deflector = actor;
    // Reverses the heading, turns it back 60 degrees and then forward by up to 120, which spreads
    // it 60 degrees to either side of straight back. It reads direction when called, so direction
    // must still hold the incoming heading.
    const auto turnedBack = [this] { return Rotate(Rotate(-direction, -60.0f * Degree), Random() * 120.0f * Degree); };
    fw::Vec2f heading;
    std::int32_t sparks = 6;
    fw::Vec2f sparkOrigin = position;
    if (stats.mode != ProjectileStats::Moving) {
        // A beam keeps its own direction and is only shortened to the point; the turned part
        // becomes a separate linked segment. That segment starts on the beam's own line, even when
        // point lies beside it.
        beamLength = fw::Vec2f::Distance(position, point);
        stats.passThrough = false;
        heading = turnedBack();
        ContinueBeam(poolKind, 0, position + direction * beamLength, heading);
        sparks = 10;
        sparkOrigin = point;
    } else if (stats.physics) {
        // Physics shots are mirrored in x only, so their vertical motion carries on. Direction and
        // velocity change together to stay in step.
        direction.X = -direction.X;
        velocity.X = -velocity.X;
        heading = direction;
    } else {
        direction = turnedBack();
        heading = direction;
    }
    FaceDirection();
    SoundManager::Instance().Play(DeflectSound);
    const float g = MathUtil::Atan2(heading.Y, heading.X);
    EffectPool& layer = EffectsManager::Instance().Layer(WorldLayer);
    for (std::int32_t k = 0; k < sparks; ++k) {
        const float speed = Random() * 150.0f + 50.0f;
        // Sparks fan out within 30 degrees of the new heading, at speeds from 50 to 200.
        const float angle = g - 30.0f * Degree + Random() * 60.0f * Degree;
        layer.SpawnDirect(SparkEffect, sparkOrigin, fw::Vec2f(MathUtil::Cos(angle), MathUtil::Sin(angle)) * speed, 0.0f,
                          0.0f, false, 0);
    }
}

// Appearance, hit, emission and bounce values are copied outright, while the motion values at the
// end may be added instead. Direction is settled last, from the merged angle or from the player's
// position.
void ProjectileVariant::ApplyTo(Projectile& projectile, const Player* player) const {
    ProjectileStats& live = projectile.stats;
    if (live.sourceRect != stats.sourceRect && live.frameCount != stats.frameCount) {
        projectile.frame = 0;
        projectile.frameTimer = 0.0f;
    }
    live.sourceRect = stats.sourceRect;
    live.origin = stats.origin;
    live.textureIndex = stats.textureIndex;
    live.strikeResponse = stats.strikeResponse;
    live.radius = stats.radius;
    live.mode = stats.mode;
    live.passThrough = stats.passThrough;
    live.explosionReflects = stats.explosionReflects;
    live.explosionScorches = stats.explosionScorches;
    live.damage = stats.damage;
    live.reflectedDamage = stats.reflectedDamage;
    live.explosionRadius = stats.explosionRadius;
    live.knockback = stats.knockback;
    live.knockbackTime = stats.knockbackTime;
    live.strongHit = stats.strongHit;
    live.noEmitWhenReflected = stats.noEmitWhenReflected;
    live.hitExtra = stats.hitExtra;
    live.clearedWithRoom = stats.clearedWithRoom;
    live.launchEffect = stats.launchEffect;
    live.rotationMode = stats.rotationMode;
    live.reverseAtStop = stats.reverseAtStop;
    live.removeSound0 = stats.removeSound0;
    live.removeSound1 = stats.removeSound1;
    live.removeSound2 = stats.removeSound2;
    live.reservedB = stats.reservedB;
    live.stopSound = stats.stopSound;
    live.bounceSound = stats.bounceSound;
    live.emitSound = stats.emitSound;
    live.emitCount = stats.emitCount;
    live.emitTemplate = stats.emitTemplate;
    live.emitAngleStep = stats.emitAngleStep;
    live.emitStartAngle = stats.emitStartAngle;
    live.emitJitter = stats.emitJitter;
    live.emitRelative = stats.emitRelative;
    live.emitInterval = stats.emitInterval;
    live.physics = stats.physics;
    live.drag = stats.drag;
    if (live.physics) {
        // Uses the speed and direction held before this variant, as both may change further down.
        projectile.velocity = projectile.direction * live.speed;
    }
    live.spawnActorKind = stats.spawnActorKind;
    live.spawnActorId = stats.spawnActorId;
    live.spawnActorCount = stats.spawnActorCount;
    live.reservedD = stats.reservedD;
    live.spawnActorsWhenReflected = stats.spawnActorsWhenReflected;
    live.modifierAffected = stats.modifierAffected;
    live.randomTurnSign = stats.randomTurnSign;
    live.turnFlipPeriod = stats.turnFlipPeriod;
    live.bounces = stats.bounces;
    live.bounceJitter = stats.bounceJitter;
    live.bounceRestitution = stats.bounceRestitution;
    if (nextIndex != -1) {
        // A nextIndex of -1 leaves variantIndex as it was.
        projectile.variantIndex = nextIndex;
    }
    // With a live speed of 200 and a variant speed of 50, absolute gives 50 and otherwise the
    // result is 250.
    const auto motion = [this](float& value, float from) { value = absolute ? from : value + from; };
    motion(live.speed, stats.speed);
    motion(live.speedJitter, stats.speedJitter);
    motion(live.acceleration, stats.acceleration);
    motion(live.turnRate, stats.turnRate);
    motion(live.turnRateChange, stats.turnRateChange);
    motion(live.scale, stats.scale);
    motion(live.scaleGrowth, stats.scaleGrowth);
    if (!keepDirection) {
        motion(live.angle, stats.angle);
    }
    if (live.speedJitter != 0.0f) {
        // Centred on the merged speed: a jitter of 40 shifts it by -20 to +20.
        live.speed += Random() * live.speedJitter - 0.5f * live.speedJitter;
    }
    if (!keepDirection) {
        projectile.direction = {MathUtil::Cos(live.angle), MathUtil::Sin(live.angle)};
    }
    if (player != nullptr && aimAtPlayer) {
        // Aiming overrides the direction taken from the angle. A shot exactly on the player gets a
        // zero direction, which must not be normalised.
        projectile.direction = player->GetPosition() - projectile.position;
        if (projectile.direction != fw::Vec2f::Zero) {
            projectile.direction.Normalize();
        }
    }
    if (live.rotationMode == 0) {
        // Comes after aiming so that the angle matches the final heading; other rotation modes
        // keep the merged angle.
        live.angle = MathUtil::Atan2(projectile.direction.Y, projectile.direction.X);
    }
}

// Children go into the pool of the same kind and inherit the weapon, reflected state, volley and
// half speed. fromPrevious starts them where the shot was before its last move.
void Projectile::EmitSubProjectiles(std::int32_t poolKind, bool fromPrevious) {
    if (reflected && stats.noEmitWhenReflected) {
        return;
    }
    const ProjectileTemplateDatabase& templates = ProjectileTemplateDatabase::Instance();
    // The load refuses records that name no template; a table filled otherwise emits nothing.
    if (stats.emitTemplate < 0 || stats.emitTemplate >= templates.Count()) {
        return;
    }
    const ProjectileTemplate& child = templates.Get(stats.emitTemplate);
    fw::Vec2f base = stats.emitRelative ? direction : fw::Vec2f::UnitX;
    if (stats.emitStartAngle != 0.0f) {
        base = Rotate(base, stats.emitStartAngle);
    }
    const fw::Vec2f origin = fromPrevious ? previousPosition : position;
    ProjectilePool& pool = ProjectileManager::Instance().PoolOfKind(poolKind);
    // More shots than the ring holds would only recycle the first ones.
    const std::int32_t count = std::min(stats.emitCount, ProjectilePool::Capacity);
    // Copied first: a spawn into a full ring may reuse this very object.
    const std::shared_ptr<Weapon> weapon = owner;
    const bool isReflected = reflected;
    const std::int32_t volley = volleyId;
    const bool half = halfSpeed;
    const float jitter = stats.emitJitter;
    const float angleStep = stats.emitAngleStep;
    for (std::int32_t k = 0; k < count; ++k) {
        // Jitter turns a copy while base advances by the plain step, so random errors do not add
        // up along the fan. Four shots a quarter turn apart point at 0, 90, 180 and 270 degrees
        // from base, each with its own jitter.
        fw::Vec2f shot = base;
        if (jitter != 0.0f) {
            shot = Rotate(shot, Random() * jitter - 0.5f * jitter);
        }
        pool.Spawn(child, weapon, origin, shot, isReflected, volley, 0, LaunchNormal, half);
        base = Rotate(base, angleStep);
    }
}

void Projectile::SpawnActors(bool stepBack, Room* room) {
    if ((reflected && !stats.spawnActorsWhenReflected) || owner == nullptr) {
        return;
    }
    // The manager lists at most 30 actors, so more releases could not take part.
    const std::int32_t count = std::min(stats.spawnActorCount, ManagerS2::MaxActors);
    for (std::int32_t k = 0; k < count; ++k) {
        std::shared_ptr<RoomActor> actor = owner->TakeAvailableActor(stats.spawnActorKind, stats.spawnActorId);
        if (actor == nullptr) {
            // A release the weapon cannot supply is skipped, and the remaining ones are still
            // tried.
            continue;
        }
        // Stepping back moves the actor one radius against the heading: at x 100, flying right
        // with radius 4, it appears at x 96.
        actor->SetPosition(stepBack ? position - direction * CollisionRadius() : position);
        ManagerS2::Instance().AddActor(std::move(actor), room, 1);
    }
}

// Pays out carriedValue from the last table index down to 1, repeating an index while its value
// still fits. With values 10 and 5 at indices 2 and 1, a carried 27 gives two tens and a five, and
// the remaining 2 is discarded. Values from index 1 up must be above zero, or the loop would not
// end.
void Projectile::DropPickups() {
    RandomSource& random = RandomSource::Instance();
    PickupRing& ring = PickupPool::Instance().Ring();
    const auto& values = PickupPool::ValueTable();
    const fw::Vec2f back = -direction;
    // Pickups fly back within 80 degrees of the reversed heading. Without a heading they scatter
    // around the full circle, and only then does zeroBase matter.
    const auto launch = [&](fw::Vec2f zeroBase) {
        if (back == fw::Vec2f::Zero) {
            return Rotate(zeroBase, random.NextFloat() * 2.0f * Pi);
        }
        return Rotate(back, random.NextFloat() * 160.0f * Degree - 80.0f * Degree);
    };
    std::int32_t i = static_cast<std::int32_t>(values.size()) - 1;
    while (carriedValue > 0 && i >= 1) {
        const std::int32_t value = values[static_cast<std::size_t>(i)];
        if (carriedValue < value) {
            --i;
            continue;
        }
        ring.Spawn(i, position, launch(fw::Vec2f::UnitX));
        carriedValue -= value;
    }
    carriedValue = 0;
    // These extras of index 0 do not depend on the carried value, so a shot carrying nothing drops
    // them too.
    const std::int32_t extra = random.NextInRange(4, 8);
    for (std::int32_t k = 0; k < extra; ++k) {
        ring.Spawn(0, position, launch(fw::Vec2f(0.75f, 0.0f)));
    }
}

}  // namespace game

/*
 * Carries a shot through its life: Init fills a pooled slot from a template, and Update then
 * advances it until it returns true, meaning the shot has ended. Within Update, life and speed are
 * settled first, UpdateMotion moves the shot and handles moving collisions, and rays and beams do
 * their work after that. Wrapping, effects and timed variants follow for a shot that is still
 * going. Handles pair a slot with a generation number, so they stop resolving once the slot is
 * reused.
 */
#include "game/world/Projectile.h"

#include <cmath>
#include <numbers>

#include "game/menus/GameSettings.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/ProjectileGeometry.h"
#include "game/world/ProjectilePool.h"
#include "game/world/ProjectileTemplate.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t ProjectileLayer = 3;
constexpr std::int32_t ReflectedGlowEffect = 116;
constexpr float GlowInterval = 0.075f;
constexpr float PulseInterval = 0.1f;
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// Effects one emission may spawn: more would only overwrite the same ring.
constexpr std::int32_t MaxEffectsPerCall = EffectPool::Capacity;

float Random() { return RandomSource::Instance().NextFloat(); }

// A float product formed in double precision and stored as float32.
float Mul(double a, double b) { return static_cast<float>(a * b); }

}  // namespace

ProjectileHandle Projectile::Handle() noexcept {
    return live_ ? ProjectileHandle(home_, storageSlot_, generation_) : ProjectileHandle();
}

// A handle taken at generation 4 yields null once Init has raised the slot to 5, even though the
// slot holds a live shot again. Call this again at each use instead of keeping the raw pointer.
Projectile* ProjectileHandle::Get() const noexcept {
    if (ring_ == nullptr) {
        return nullptr;
    }
    Projectile* p = ring_->Stored(slot_);
    return p != nullptr && p->live_ && p->generation_ == generation_ ? p : nullptr;
}

// Other rotation modes keep their own angle, so a change of direction does not turn them.
void Projectile::FaceDirection() noexcept {
    if (stats.rotationMode == 0) {
        stats.angle = MathUtil::Atan2(direction.Y, direction.X);
    }
}

// The template must outlive the shot, because pointers to it and to its variants are kept. The
// slot may hold a former shot's state, so a new per-shot field needs a reset here.
void Projectile::Init(fw::Vec2f at, fw::Vec2f heading, const ProjectileTemplate& from, std::shared_ptr<Weapon> weapon,
                      bool isReflected, std::int32_t carried, std::int32_t launchMode, bool inheritHalfSpeed,
                      std::int32_t volley) {
    RandomSource& random = RandomSource::Instance();
    ++generation_;
    variantTimer = 0.0f;
    variantIndex = 0;
    frame = 0;
    frameTimer = 0.0f;
    volleyId = volley;
    lifeLeft = lifeTotal = from.lifetime;
    reflected = isReflected;
    keepVariants = false;
    halfSpeed = inheritHalfSpeed && from.stats.modifierAffected;
    position = at;
    direction = heading;
    // A copy, so jitter, damage scaling and turning change this shot and leave the template as it
    // was.
    stats = from.stats;
    trailTimer = stats.trailInterval;
    emitTimer = stats.emitInterval;
    // The jitter is centred on the template speed: with a jitter of 20, a draw of 0.25 adds 5 - 10
    // = -5 and a draw of 0.5 changes nothing.
    if (stats.speedJitter != 0.0f) {
        stats.speed += random.NextFloat() * stats.speedJitter - 0.5f * stats.speedJitter;
    }
    // Up to here the angle is the template's offset from the heading. Rotation modes 0 and 2
    // overwrite it below, so it has to be applied first.
    if (stats.angle != 0.0f) {
        direction = GeometryHelpers::RotateVector(direction, stats.angle);
    }
    // A zero heading has no length to divide by, so it stays zero and the shot gets no motion from
    // its direction.
    if (direction != fw::Vec2f::Zero) {
        direction.Normalize();
    }
    // Mode 2 picks a quarter turn at random: a draw of 3 gives 1.5 Pi. It does not affect the
    // flight direction.
    if (stats.rotationMode == 2) {
        stats.angle = static_cast<float>(random.NextBelow(4)) * Pi * 0.5f;
    } else if (stats.rotationMode == 0) {
        stats.angle = MathUtil::Atan2(direction.Y, direction.X);
    }
    // Two separate draws, so the turn rate and its change can end up with opposite signs.
    if (stats.randomTurnSign) {
        if (random.NextFloat() < 0.5f) {
            stats.turnRateChange = -stats.turnRateChange;
        }
        if (random.NextFloat() < 0.5f) {
            stats.turnRate = -stats.turnRate;
        }
    }
    // The stop test in Update needs a speed above zero beforehand. Flipping all three values keeps
    // the same path: speed -50 with acceleration 20 becomes 50 with -20 along the opposite
    // direction, which can then slow to a stop and reverse.
    if (stats.reverseAtStop && stats.speed < 0.0f) {
        stats.speed = -stats.speed;
        stats.acceleration = -stats.acceleration;
        direction = -direction;
        FaceDirection();
    }
    variants = from.variants ? &*from.variants : nullptr;
    // A ray's first update must leave lifeLeft equal to lifeTotal, since Update passes that
    // equality to UpdateRay as the sign of the spawning update.
    skipLifeOnce = stats.mode == ProjectileStats::Ray;
    hardLifeLeft = HardLifetime;
    beamLength = 0.0f;
    beamHitAxis = 0;
    beamGrow = 0.0f;
    beamTurn = 0.0f;
    // Starts full, so a beam's first update sends out a pulse at once.
    beamPulseTimer = PulseInterval;
    rayTimer = 0.1f;
    turnFlipTimer = 0.0f;
    expired = false;
    // The weapon argument is emptied by the move; code below must use owner.
    owner = std::move(weapon);
    projectileTemplate = &from;
    glowTimer = 0.0f;
    link.Reset();
    deflector.reset();
    linkDepth = 0;
    // Mode 2 halves the damage and mode 1 triples it: 10 becomes 5 or 30.
    if (owner != nullptr) {
        const std::int32_t damageMode = owner->DamageMode();
        if (damageMode == 2) {
            stats.damage *= 0.5f;
        } else if (damageMode == 1) {
            stats.damage *= 3.0f;
        }
    }
    carriedValue = carried;
    // Taken after jitter, offset and the sign flip, so the velocity holds their combined result.
    if (stats.physics) {
        velocity = direction * stats.speed;
    } else {
        velocity = fw::Vec2f::Zero;
    }
    previousPosition = position;
    previousDirection = direction;
    wrapsLeft = 2;
    if (launchMode == LaunchReflected) {
        Reflect(direction);
    } else if (launchMode == LaunchAsReflected) {
        // Setting keepVariants as well lets UpdateVariants go on for this shot; a reflected shot
        // without it drops its variants.
        reflected = keepVariants = true;
    }
    if (stats.mode != ProjectileStats::Moving) {
        halfSpeed = false;
    }
}

// Two clocks are used: s is slowed or scaled per shot, while dt is the plain step. Choose with
// care which one a new timer follows.
bool Projectile::Update(Room* room, const Player* player, std::int32_t poolKind, float dt) {
    float s = halfSpeed ? dt * 0.5f : dt;
    if (poolKind == 1) {
        // A setting of 10 means unchanged speed; 5 turns a step of 0.016 into 0.008. It applies to
        // pool kind 1 alone.
        const std::int32_t v = GameSettings::Instance().EnemyProjectileSpeed();
        if (v != 10) {
            s = static_cast<float>(static_cast<double>(s) * v / 10.0);
        }
    }
    const std::int32_t mode = stats.mode;
    // 1. Life.
    if (mode != ProjectileStats::Beam) {
        // This limit holds even for shots whose lifetime is zero, which the ordinary life check
        // below never ends.
        hardLifeLeft -= s;
        if (hardLifeLeft <= 0.0f) {
            expired = true;
            return true;
        }
    }
    if (mode != ProjectileStats::Beam && !skipLifeOnce && lifeTotal > 0.0f) {
        // Moving shots age on the scaled clock, so slowing them does not shorten their reach. Rays
        // age on the plain step.
        lifeLeft -= mode == ProjectileStats::Moving ? s : dt;
        if (rayTimer > 0.0f) {
            rayTimer -= dt;
        }
    }
    skipLifeOnce = false;
    if (mode == ProjectileStats::Beam && beamGrow < lifeTotal) {
        beamGrow = std::min(beamGrow + dt, lifeTotal);
    }
    if (lifeTotal > 0.0f && lifeLeft <= 0.0f) {
        expired = true;
        return true;
    }
    // 2. Speed and growth.
    const float u = stats.speed;
    // For physics shots the acceleration is gravity, applied to the velocity in UpdateMotion, so
    // it must not change speed here too.
    if (!stats.physics) {
        stats.speed += Mul(s, stats.acceleration);
    }
    stats.turnRate += Mul(s, stats.turnRateChange);
    stats.scale += Mul(s, stats.scaleGrowth);
    // 3. Stopping.
    if (u > 0.0f && stats.speed <= 0.0f) {
        // Reached in the update where the speed falls from above zero to zero or below. Speed 2
        // with acceleration -100 and a step of 0.05 gives -3, which becomes 3 the other way with
        // acceleration 100, so the shot speeds up on its way back.
        if (stats.reverseAtStop) {
            stats.speed = -stats.speed;
            stats.acceleration = -stats.acceleration;
            direction = -direction;
            FaceDirection();
        }
        if (stats.stopSound != 0 && (owner == nullptr || owner->ClaimStopSound())) {
            SoundManager::Instance().Play(stats.stopSound);
        }
        // Without a lifetime, stopping is the end of the shot, reversed or not. One with a
        // lifetime flies on until that runs out.
        if (lifeTotal <= 0.0f) {
            stats.speed = 0.0f;
            expired = true;
            return true;
        }
    }
    // 4-7. Motion and collision.
    previousPosition = position;
    previousDirection = direction;
    if (UpdateMotion(room, poolKind, s, dt)) {
        return true;
    }
    if (stats.mode != ProjectileStats::Moving) {
        // A ray does its work in the update it is spawned in, the one that leaves its life whole.
        UpdateRay(room, player, poolKind, lifeLeft == lifeTotal);
    }
    // 11. Wrapping.
    if (PlayerProfile::Instance().GameMode >= 6 && PlayerProfile::Instance().GameMode <= 7 && Wrap()) {
        return true;
    }
    UpdateEffects(room, s, dt);
    UpdateVariants(player, s);
    return false;
}

// Returns true when CollideMoving ends the shot; rays and beams get false and are handled by
// UpdateRay afterwards.
bool Projectile::UpdateMotion(Room* room, std::int32_t poolKind, float s, float /*dt*/) {
    // 5. Turn flipping.
    if (stats.turnFlipPeriod > 0.0f && (stats.turnRate != 0.0f || stats.turnRateChange != 0.0f)) {
        // Init leaves this timer at zero, so the first update already flips the turn. The next
        // wait is a random part of the period: period 2 and draw 0.25 give 0.5.
        turnFlipTimer -= s;
        if (turnFlipTimer <= 0.0f) {
            turnFlipTimer = Random() * stats.turnFlipPeriod;
            stats.turnRate = -stats.turnRate;
            stats.turnRateChange = -stats.turnRateChange;
        }
    }
    // 6. Turning.
    if (stats.turnRate != 0.0f && linkDepth == 0) {
        const float a = Mul(s, stats.turnRate);
        if (stats.rotationMode == 0) {
            stats.angle += a;
        }
        direction = GeometryHelpers::RotateVector(direction, a);
        if (stats.mode == ProjectileStats::Beam) {
            beamTurn += a;
        }
    }
    // 7. Motion. A move that is not finite (from broken data) is not made.
    fw::Vec2f moved = position;
    if (stats.physics) {
        // The position uses the old velocity plus half of g times s squared, so it must be worked
        // out before the velocity changes. From rest, with g 100 and s 0.1, the shot moves 0.5
        // along Y and leaves with a Y velocity of 10.
        const float g = stats.acceleration;
        moved = position + velocity * s + fw::Vec2f(0.0f, Mul(0.5 * g * s, s));
        velocity = velocity + fw::Vec2f(0.0f, Mul(g, s));
        // Drag slows sideways motion alone: 50 with drag 0.2 and a step of 0.1 loses 1.
        velocity.X -= static_cast<float>(static_cast<double>(velocity.X) * stats.drag * s);
        if (stats.rotationMode == 0) {
            stats.angle = MathUtil::Atan2(velocity.Y, velocity.X);
            direction = {MathUtil::Cos(stats.angle), MathUtil::Sin(stats.angle)};
        }
    } else {
        moved = position + direction * Mul(stats.speed, s);
    }
    if (projectilegeometry::IsFinite(moved)) {
        position = moved;
    }
    // 8. Animation.
    if (stats.frameCount > 0) {
        // At most one frame is advanced per update, and the surplus time is carried over. The
        // 64-bit sum keeps the increment from overflowing before the remainder is taken.
        frameTimer += s;
        if (frameTimer >= stats.frameTime) {
            frameTimer -= stats.frameTime;
            frame = static_cast<std::int32_t>((static_cast<std::int64_t>(frame) + 1) % stats.frameCount);
        }
    }
    // 9. Periodic emission.
    if (emitTimer > 0.0f && stats.emitCount >= 1 && stats.emitInterval > 0.0f) {
        emitTimer -= s;
        if (emitTimer <= 0.0f) {
            SoundManager::Instance().Play(stats.emitSound);
            EmitSubProjectiles(poolKind, false);
            // Restarts from the full interval and drops any overshoot, unlike the animation and
            // trail timers, which carry it over.
            emitTimer = stats.emitInterval;
        }
    }
    // 10. Collision of moving shots.
    if (stats.mode == ProjectileStats::Moving && room != nullptr) {
        return CollideMoving(*room, s);
    }
    return false;
}

// Returns true when the shot leaves the playfield with no wraps left. Both axes draw on the same
// budget of two from Init, so a third crossing ends it.
bool Projectile::Wrap() {
    auto shift = [this](float& value, float& previous, float size) {
        float by = 0.0f;
        if (value < 0.0f) {
            by = size;
        } else if (value > size) {
            by = -size;
        }
        if (by == 0.0f) {
            return false;
        }
        if (wrapsLeft < 1) {
            return true;
        }
        value += by;
        // The previous position moves along, so the step between the two keeps its length: X from
        // 330 to 340 becomes -6 to 4 instead of a jump across the playfield.
        previous += by;
        --wrapsLeft;
        return false;
    };
    return shift(position.X, previousPosition.X, PlayfieldWidth) ||
           shift(position.Y, previousPosition.Y, PlayfieldHeight);
}

bool Projectile::Tinted() const {
    return reflected && carriedValue == 0 && !CanSpawnActors();
}

void Projectile::UpdateEffects(Room* room, float s, float dt) {
    EffectPool& layer = EffectsManager::Instance().Layer(ProjectileLayer);
    // 12. Beam pulses.
    if (stats.mode == ProjectileStats::Beam) {
        // Pulses follow the plain step, so the enemy speed setting does not change their rhythm.
        beamPulseTimer += dt;
        if (beamPulseTimer >= PulseInterval) {
            beamPulseTimer -= PulseInterval;
            if (stats.launchEffect >= 0) {
                layer.Spawn(stats.launchEffect, position, stats.angle, 0.0f, 0, false, 0);
            }
            // The far end is marked when the beam has some length; at zero it would fall on the
            // launch point.
            if (stats.impactEffect >= 0 && beamLength > 0.0f) {
                layer.Spawn(stats.impactEffect, position + direction * beamLength, stats.angle, 0.0f, 0, false, 0);
            }
        }
    }
    // 13. Glow of reflected shots.
    if (reflected && stats.strikeResponse == 2 && carriedValue == 0 && !CanSpawnActors()) {
        glowTimer += s;
        if (glowTimer >= GlowInterval) {
            glowTimer -= GlowInterval;
            layer.Spawn(ReflectedGlowEffect, position, stats.angle, 0.0f, 0, false, 0);
        }
    }
    // 14. Trail.
    if (stats.trailEffect >= 0) {
        // Init starts this timer at a full interval, so the first trail appears in the first
        // update.
        trailTimer += s;
        if (trailTimer >= stats.trailInterval) {
            trailTimer -= stats.trailInterval;
            if (stats.mode == ProjectileStats::Moving) {
                const bool tint = Tinted();
                for (std::int32_t k = 0; k < std::min(stats.trailCount, MaxEffectsPerCall); ++k) {
                    layer.Spawn(stats.trailEffect, position, stats.angle, 0.0f, 0, tint, 0);
                }
            } else if (stats.trailCount > 0) {
                // One group per 32 units of beam: length 100 gives 3 groups, and a trail count of
                // 2 makes n 6, with marks about 16.7 apart. The 64-bit product cannot overflow,
                // and the lower bound of 1 keeps the division below valid for short beams.
                const std::int64_t perLength = fw::TruncateToInt32(beamLength * 0.03125f);
                const std::int64_t n =
                    std::clamp<std::int64_t>(static_cast<std::int64_t>(stats.trailCount) * perLength, 1,
                                             MaxEffectsPerCall);
                const float d = beamLength / static_cast<float>(n);
                for (std::int64_t l = 0; l <= n; ++l) {
                    // Scatters each effect around its mark by a part of the spacing; a draw of 0.5
                    // lands exactly on it.
                    const float offset = d * static_cast<float>(l) - 0.25f * d + 0.5f * d * Random();
                    const float rotation = Random() * 6.2831855f;
                    layer.Spawn(stats.trailEffect, position + direction * offset, rotation, 0.0f, 0, reflected, 0);
                }
            }
        }
    }
    // 15. Beam probes: the tiles under the beam react to it (the answer does not matter).
    if (stats.mode != ProjectileStats::Moving && room != nullptr) {
        ProbeBeam(*room);
    }
}

void Projectile::UpdateVariants(const Player* player, float s) {
    if (variants == nullptr || variants->empty() || (reflected && !keepVariants)) {
        // An index of -1 ends the schedule for good, as the range check below then returns early
        // until Init resets it.
        variantIndex = -1;
        return;
    }
    if (variantIndex < 0 || variantIndex >= static_cast<std::int32_t>(variants->size())) {
        return;
    }
    variantTimer += s;
    const ProjectileVariant& entry = (*variants)[static_cast<std::size_t>(variantIndex)];
    // One variant at most is applied per update, with the overshoot kept: a delay of 0.5 reached
    // at 0.52 leaves 0.02 towards the next.
    if (variantTimer >= entry.delay) {
        variantTimer -= entry.delay;
        ++variantIndex;
        if (variantIndex >= static_cast<std::int32_t>(variants->size())) {
            variantIndex = -1;
        }
        // Comes last, so index and timer already stand at the next entry when the variant changes
        // the shot. The entry lives in the template's list, so moving the index does not disturb
        // it.
        entry.ApplyTo(*this, player);
    }
}

// Locking first means a destroyed deflector matches nothing, even if a new actor now sits at the
// same address.
bool Projectile::IsDeflectedBy(const RoomActor* actor) const noexcept {
    const std::shared_ptr<const RoomActor> current = deflector.lock();
    return current != nullptr && current.get() == actor;
}

OwnerRef Projectile::WeaponOwner() const {
    return owner != nullptr ? owner->Shooter() : OwnerRef{};
}

// The weapon must have room for the whole group: with 3 to spawn and 2 available the answer is
// false, and a reflected shot may then be tinted.
bool Projectile::CanSpawnActors() const {
    return stats.spawnActorCount > 0 && owner != nullptr &&
           owner->CountAvailableActors(stats.spawnActorKind, stats.spawnActorId) >= stats.spawnActorCount;
}

bool Projectile::MayPlayRemovalSound() const {
    return owner == nullptr || owner->ClaimRemovalSound();
}

// Switches bouncing rather than adding to it: 0 becomes 1, and 3 becomes 0. A second call does not
// bring the 3 back but gives 1.
void Projectile::ApplyBounceUpgrade() noexcept {
    if (!reflected && stats.modifierAffected) {
        stats.bounces = stats.bounces != 0 ? 0 : 1;
    }
}

}  // namespace game

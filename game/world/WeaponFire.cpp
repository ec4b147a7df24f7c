/*
 * Runs one firing step of a weapon and launches the projectiles of a group whose delay has passed.
 * Fire works out the aim, then either lets the weapon recover or advances the spin and the group
 * timer. At most one group fires per call: its effect and shots go out first, and AdvanceGroup
 * then moves to the next group and decides whether the sequence goes on, repeats or ends. Timer
 * overshoot is carried over, so the firing rate does not drift with the step length.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "framework/base/Errors.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/RoomActor.h"
#include "game/data/TemplateTreeNode.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/Projectile.h"
#include "game/world/ProjectilePool.h"
#include "game/world/ProjectileTemplate.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// The player's item that sets the damage mode of a sequence from the loaded shots.
constexpr std::int32_t DamageModeSlotItem = 9;
constexpr std::int32_t MuzzleEffectLayer = 3;
// Shots test their start against walls as shots do.
constexpr std::int32_t ShotContactKind = 3;

float AngleOf(fw::Vec2f v) noexcept { return MathUtil::Atan2(v.Y, v.X); }

fw::Vec2f Normalized(fw::Vec2f v) noexcept { return fw::Vec2f::Normalized(v); }

}  // namespace

// Where one firing step aims from: muzzle M, base direction B (zero when not mounted), the target
// used for aiming T (latched when mounted), the live target and the shooter's facing.
struct Weapon::Aim {
    fw::Vec2f muzzle;
    fw::Vec2f base;
    fw::Vec2f aimTarget;
    fw::Vec2f liveTarget;
    fw::Vec2f facing;

    // B, or the facing when B is zero.
    fw::Vec2f BaseOrFacing() const noexcept { return base != fw::Vec2f::Zero ? base : facing; }
};

FireResult Weapon::Fire(bool trigger, ProjectilePool* pool, Room* room, std::int32_t carriedValue,
                        std::int32_t launchMode, bool inheritHalfSpeed, fw::Vec2f position, fw::Vec2f fallbackPosition,
                        fw::Vec2f facing, fw::Vec2f target, float dt) {
    // Without a record (or one without groups, which a read never gives) there is nothing to fire.
    if (template_ == nullptr || template_->Groups.empty()) {
        triggerHeld_ = trigger;
        return FireResult::None;
    }
    // Starts as the unmounted case: no base direction, and the aim target equals the live one. A
    // mount overrides the muzzle, the base and the aim target below.
    Aim aim{position, fw::Vec2f::Zero, target, target, facing};
    bool mounted = false;
    fw::Vec2f mountPosition;
    float mountAngle = 0.0f;
    if (const std::shared_ptr<const RoomActor> actor = mountActor_.lock()) {
        mounted = true;
        mountPosition = actor->GetPosition();
        mountAngle = actor->GetAngle();
    } else if (mountNode_ != nullptr) {
        mounted = true;
        mountPosition = mountNode_->WorldPosition;
        mountAngle = mountNode_->WorldAngle;
    }
    if (mounted) {
        // The offset turns with the mount's angle alone, while angleOffset_ is added only to the
        // base direction. Changing angleOffset_ therefore turns the shots without moving the
        // muzzle.
        aim.muzzle = mountPosition + GeometryHelpers::RotateVector(offset_, mountAngle);
        const float baseAngle = mountAngle + angleOffset_;
        aim.base = {MathUtil::Cos(baseAngle), MathUtil::Sin(baseAngle)};
        // Compares with the previous step's trigger, so triggerHeld_ may be updated only after
        // this block. Reset also fills the cooldown timer, so a new press on a mounted weapon
        // starts a fresh sequence at once, even in the middle of an old one.
        if (trigger && !triggerHeld_) {
            latchedTarget_ = target;
            Reset();
        }
        aim.aimTarget = latchedTarget_;
    }

    triggerHeld_ = trigger;
    // A step fires on if a sequence is committed, if some groups of a pass are still due, or if
    // the trigger is held and the cooldown is over. Without a cooldown that last test is 0 >= 0,
    // so the trigger alone is enough.
    if (!sequenceRunning_ && !(trigger && cooldownTimer_ >= Cooldown()) && !midSequence_) {
        Recover(dt);
        return FireResult::None;
    }

    cycleTimer_ += dt;
    AdvanceSpin(aim, dt);
    // With a cooldown, one triggered step commits the weapon to the whole sequence, repeats
    // included. This happens even if the first group's delay has not passed yet, and letting go of
    // the trigger no longer stops it.
    if (Cooldown() > 0.0f) {
        sequenceRunning_ = true;
    }

    FireResult result = FireResult::None;
    groupTimer_ += dt;
    const float delay = GroupDelay(groupIndex_);
    if (groupTimer_ < delay) {
        return result;
    }
    // Must be read before AdvanceGroup moves the indices. Later repeats also begin at group 0 but
    // have a nonzero repeatIndex_, so they do not restart the cycle timer.
    const bool sequenceStart = groupIndex_ == 0 && repeatIndex_ == 0;
    if (sequenceStart) {
        cycleTimer_ = 0.0f;
        result.sequenceStart = true;
    }
    // Keeps the overshoot: a timer of 0.12 against a delay of 0.1 leaves 0.02 towards the next
    // group. After a very long step the surplus is worked off one group per call.
    groupTimer_ -= delay;

    const PlayerProfile& profile = PlayerProfile::Instance();
    if (aim.aimTarget == fw::Vec2f::Zero && profile.HasSlotItem(DamageModeSlotItem)) {
        // Read only at the sequence's start, so its later groups and repeats keep the same mode
        // even if the profile's entry changes meanwhile.
        if (sequenceStart) {
            damageMode_ = static_cast<std::int32_t>(profile.GetCurrentLevelEntry());
        }
    } else {
        damageMode_ = 0;
    }

    const WeaponShotGroup& group = template_->Groups[static_cast<std::size_t>(groupIndex_)];
    if (group.ShakeStrengthLevel != 0 && group.ShakeDurationLevel != 0) {
        SmallSingletonD::Instance().Trigger(group.ShakeStrengthLevel, group.ShakeDurationLevel, 0, facing, nullptr);
    }
    if (group.SoundNumber != 0) {
        SoundManager::Instance().Play(group.SoundNumber);
    }
    result.groupValues = {group.OwnerMoveSpeed, group.OwnerMoveDuration, group.OwnerMoveParameter};
    SpawnMuzzleEffect(group, aim);
    FireShots(group, aim, pool, room, carriedValue, launchMode, inheritHalfSpeed, fallbackPosition, result);
    // Comes last because the shots above are stamped with the current volleyCounter_, which this
    // call advances.
    AdvanceGroup(result);
    return result;
}

// The idle step. The timers fill one after another: the cooldown, then the current group's delay,
// then whatever the cycle timer still lacks. Each stops once its limit is reached, so a long idle
// time does not build up extra shots. The spin is put back to its starting values, which makes the
// next firing step choose its orientation again.
void Weapon::Recover(float dt) {
    ReleaseAttached();
    if (cooldownTimer_ < Cooldown()) {
        cooldownTimer_ += dt;
        cycleTimer_ += dt;
    } else if (groupTimer_ < GroupDelay(groupIndex_)) {
        groupTimer_ += dt;
        cycleTimer_ += dt;
    } else if (cycleTimer_ < cyclePeriod_) {
        cycleTimer_ += dt;
    }
    spinAngle_ = 0.0f;
    spinFresh_ = true;
    spinAcceleration_ = template_->SweepAcceleration;
    spinRate_ = template_->SweepSpeed;
}

// The first step after recovery only sets the starting angle and signs; turning begins with the
// second. It runs before the delay check in Fire, so the pattern also turns while waiting between
// groups.
void Weapon::AdvanceSpin(const Aim& aim, float dt) {
    const WeaponTemplate& t = *template_;
    if (t.SweepSpeed != 0.0f || t.SweepAcceleration != 0.0f) {
        if (spinFresh_) {
            // The pattern takes the shooter's side: mirrored left-right, up-down or by which side of
            // the facing the target lies.
            const std::int32_t orientation = t.SweepMirrorMode;
            // In mode 3 with both facing components positive, the two sign changes cancel out, but
            // the half turn added here remains.
            if (aim.facing.X > 0.0f && (orientation == 1 || orientation == 3)) {
                spinAcceleration_ = -spinAcceleration_;
                spinRate_ = -spinRate_;
                spinAngle_ += Pi;
            }
            if (aim.facing.Y > 0.0f && (orientation == 2 || orientation == 3)) {
                spinAcceleration_ = -spinAcceleration_;
                spinRate_ = -spinRate_;
            }
            if (orientation == 4 && GeometryHelpers::Cross(aim.aimTarget - aim.muzzle, aim.facing) < 0.0f) {
                spinAcceleration_ = -spinAcceleration_;
                spinRate_ = -spinRate_;
            }
        } else {
            if (t.SweepAcceleration != 0.0f) {
                // The rate is updated before the angle uses it: rate 1, acceleration 2 and a step
                // of 0.5 give rate 2 and a turn of 1. The remainder by a full turn keeps the angle
                // small and keeps its sign.
                spinRate_ += dt * spinAcceleration_;
            }
            spinAngle_ = std::fmod(spinAngle_ + dt * spinRate_, TwoPi);
        }
    }
    spinFresh_ = false;
}

// The effect points along the group's plain aim from the muzzle, without spin or spread. An
// unknown aim mode still gets an effect, along the facing, although FireShots spawns nothing for
// it.
void Weapon::SpawnMuzzleEffect(const WeaponShotGroup& group, const Aim& aim) const {
    if (group.EffectType < 0) {
        return;
    }
    fw::Vec2f direction;
    switch (group.AimMode) {
        case 0:
        case 1:
            direction = aim.BaseOrFacing();
            break;
        case 2:
            direction = aim.aimTarget - aim.muzzle;
            break;
        case 3:
            direction = fw::Vec2f::UnitX;
            break;
        case 4:
            direction = aim.liveTarget - aim.muzzle;
            break;
        case 5:
            direction = GeometryHelpers::RotateVector(fw::Vec2f::UnitX, group.FixedAngle);
            break;
        default:
            direction = aim.facing;
            break;
    }
    EffectsManager::Instance().Layer(MuzzleEffectLayer).Spawn(group.EffectType, aim.muzzle, AngleOf(direction), 0.0f, 0,
                                                              false, 0);
}

void Weapon::FireShots(const WeaponShotGroup& group, const Aim& aim, ProjectilePool* pool, Room* room,
                       std::int32_t carriedValue, std::int32_t launchMode, bool inheritHalfSpeed,
                       fw::Vec2f fallbackPosition, FireResult& result) {
    const WeaponTemplate& t = *template_;
    const std::int32_t points = static_cast<std::int32_t>(t.MuzzlePoints.size());
    if (points == 0) {
        return;
    }
    const ProjectileTemplateDatabase& projectiles = ProjectileTemplateDatabase::Instance();
    RandomSource& random = RandomSource::Instance();
    // When oscillating, spinAngle_ is a phase and not an angle: with an arc of 1.0, a phase of a
    // quarter turn gives 0.5 and three quarters give -0.5. The pattern thus swings within half the
    // arc on either side.
    const float spin = t.Oscillate ? MathUtil::Sin(spinAngle_) * t.OscillationArc * 0.5f : spinAngle_;
    bool first = true;
    for (const WeaponShotEntry& entry : group.Entries) {
        // An index outside the list, such as -1, means a random muzzle point for this shot.
        const std::int32_t p = entry.PointIndex >= 0 && entry.PointIndex < points ? entry.PointIndex : random.NextBelow(points);
        const fw::Vec2f point = t.MuzzlePoints[static_cast<std::size_t>(p)];
        const ProjectileTemplate& projectile = projectiles.Get(entry.ProjectileId);
        // For modes 2 and 4 this direction only places the muzzle point around the muzzle. The
        // shot itself is aimed at the target from there, so the spin moves its start without
        // turning it off target.
        fw::Vec2f d = group.AimMode == 0 || group.AimMode == 1 ? aim.BaseOrFacing() : aim.facing;
        if (spinAngle_ != 0.0f) {
            d = GeometryHelpers::RotateVector(d, spin);
        }
        const float a = AngleOf(d);
        fw::Vec2f start;
        fw::Vec2f direction;
        switch (group.AimMode) {
            case 0: {
                start = aim.muzzle + GeometryHelpers::RotateVector(point, a);
                direction = d;
                break;
            }
            // Fires outward from the muzzle through the point. With d along +X, a point at (0, 1)
            // fires along +Y, where mode 0 would fire along +X from the same start.
            case 1: {
                const fw::Vec2f offset = GeometryHelpers::RotateVector(point, a);
                direction = Normalized(offset);
                start = aim.muzzle + offset;
                break;
            }
            case 2:
            case 4: {
                start = aim.muzzle + GeometryHelpers::RotateVector(point, a);
                direction = Normalized((group.AimMode == 2 ? aim.aimTarget : aim.liveTarget) - start);
                break;
            }
            // Neither the mount nor the facing turns this pattern; only the spin does.
            case 3: {
                const fw::Vec2f offset = spinAngle_ != 0.0f ? GeometryHelpers::RotateVector(point, spin) : point;
                direction = Normalized(offset);
                start = aim.muzzle + offset;
                break;
            }
            // Takes both the point and the angle as they stand in the record, without spin.
            case 5: {
                direction = Normalized(GeometryHelpers::RotateVector(fw::Vec2f::UnitX, group.FixedAngle));
                start = aim.muzzle + point;
                break;
            }
            default:
                // An unknown aim spawns nothing; its point has been drawn all the same.
                continue;
        }
        // Recorded before the spread, so the caller gets the intended aim and not the scattered
        // one.
        if (first) {
            result.firstDirection = direction;
            first = false;
        }
        // Spread is the full width of the cone. With 0.4, a draw of 0.75 gives 0.3 - 0.2 = 0.1.
        if (group.Spread > 0.0f) {
            direction = GeometryHelpers::RotateVector(direction, random.NextFloat() * group.Spread - 0.5f * group.Spread);
        }
        if (room != nullptr && fallbackPosition != fw::Vec2f::Zero &&
            CollisionBox::CircleHitsRoom(*room, ShotContactKind, -1, start, fw::Vec2f::Zero,
                                         projectile.stats.CollisionRadius(), fw::Vec2f::Zero, 0.0f) != 0) {
            // Only the start moves; the direction stays as computed from the blocked muzzle point.
            start = fallbackPosition;
        }
        if (pool != nullptr) {
            SpawnShot(*pool, static_cast<std::size_t>(p), projectile, start, direction, carriedValue, launchMode,
                      inheritHalfSpeed);
        }
    }
}

// Moves the beam already following this muzzle point, or spawns a new projectile. Moving a beam
// spawns nothing and leaves carriedValue for a later shot of the same call. The point must be a
// valid muzzle index, as attached_ has one slot for each.
void Weapon::SpawnShot(ProjectilePool& pool, std::size_t point, const ProjectileTemplate& projectile, fw::Vec2f start,
                       fw::Vec2f direction, std::int32_t& carriedValue, std::int32_t launchMode, bool inheritHalfSpeed) {
    ProjectileHandle& slot = attached_[point];
    Projectile* beam = slot.Get();
    if (beam != nullptr && projectile.stats.mode == ProjectileStats::Beam) {
        beam->SetPositionAndDirection(start, direction);
        return;
    }
    // The projectile shares ownership of the weapon, so a weapon not held by a shared_ptr cannot
    // launch one.
    std::shared_ptr<Weapon> self = weak_from_this().lock();
    if (self == nullptr) {
        throw fw::InvalidOperationError("a weapon fires only while a std::shared_ptr holds it");
    }
    const ProjectileHandle spawned = pool.Spawn(projectile, std::move(self), start, direction, false, volleyCounter_,
                                                carriedValue, launchMode, inheritHalfSpeed);
    // Only the first projectile of a call carries the value.
    carriedValue = 0;
    const Projectile* shot = spawned.Get();
    // Only a beam is remembered for following. An empty spawn result or another kind of projectile
    // leaves the slot empty.
    slot = shot != nullptr && shot->stats.mode == ProjectileStats::Beam ? spawned : ProjectileHandle{};
}

// Reports 1 for a fired group, 2 when the first pass of a repeated sequence ends and 3 when the
// sequence ends. Two groups with three repeats and a cooldown report 1, 2, 1, 1, 1, 3.
void Weapon::AdvanceGroup(FireResult& result) {
    const std::int32_t groups = static_cast<std::int32_t>(template_->Groups.size());
    groupIndex_ = (groupIndex_ + 1) % groups;
    volleyCounter_ = NextVolleyNumber(volleyCounter_);
    // Keeps the remaining groups of a pass firing after the trigger is released. With a single
    // group the index wraps at once and this stays false.
    midSequence_ = groupIndex_ != 0;
    const bool noCycle = Cooldown() == 0.0f && Repeats() == 0;
    result.state = 1;
    if (groupIndex_ != 0) {
        if (noCycle) {
            ResetSoundClaims();
        }
        return;
    }
    if (Cooldown() != 0.0f && Repeats() != 0) {
        repeatIndex_ = (repeatIndex_ + 1) % Repeats();
        if (repeatIndex_ == 0) {
            sequenceRunning_ = false;
            // Subtracting instead of clearing keeps the overshoot: a timer of 2.03 with a cooldown
            // of 2.0 restarts at 0.03. The group timer is filled so that the first delay is not
            // added to the cooldown, although it does apply between repeats.
            cooldownTimer_ -= Cooldown();
            groupTimer_ = GroupDelay(0);
            result.state = 3;
        } else if (repeatIndex_ == 1) {
            ResetSoundClaims();
            result.state = 2;
        }
        return;
    }
    if (noCycle) {
        ResetSoundClaims();
    }
}

}  // namespace game

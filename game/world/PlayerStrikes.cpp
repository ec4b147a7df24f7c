/*
 * Resolves the player's strikes on actors, doors and enemy shots, picks targets for aiming,
 * shooting and diving, and plays out landings. StrikeSweep finds the actors a circle touches and
 * hands each to StrikeTarget, which asks the actor to accept the hit and, for a smash, passes the
 * answer to SpawnStrikeEffects. StrikeTarget may lock on, guided by the front target that
 * ConsiderAimTarget stored, and ValidateLockedTarget drops a lock that has died or left reach. On
 * wrapping levels, strikes and lock checks are repeated for shifted copies of a position.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t WorldLayer = 1;
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t WaterRoomKind = 10;

// Kinds select the branch in StrikeTarget. KindSmashPress has no branch there, so it can lock a
// target and ready the air jump but never lands a hit; StrikeSweep turns KindDashStrike into
// KindSmash.
constexpr std::int32_t KindSlash = 0;
constexpr std::int32_t KindDashHit = 1;
constexpr std::int32_t KindSmash = 2;
constexpr std::int32_t KindShockwave = 5;
constexpr std::int32_t KindSmashPress = 6;
constexpr std::int32_t KindDashStrike = 11;
constexpr float SmashWindUp = 0.2f;
constexpr float RestrikeSeconds = 1.0f;
// ConsiderAimTarget and ValidateLockedTarget must apply the same pair of reaches, or a target
// picked by one would at once be dropped by the other.
constexpr float MeleeReach = 32.0f;
constexpr float SmallTargetReach = 16.0f;
constexpr std::int32_t SmallTargetKind = 2;
constexpr float ShotPenaltyDistance = 168.0f;
constexpr float DiveReach = 120.0f;
constexpr float BonusDiveReach = 360.0f;

constexpr std::int32_t SoftHitEffect = 120;
constexpr std::int32_t HardHitEffect = 1;
constexpr std::int32_t DashBonusEffect = 139;
constexpr std::int32_t DashBonusSound = 178;
constexpr float DashBonusSeconds = 0.5f;
constexpr std::int32_t StunEffect = 25;
constexpr std::int32_t HardImpactEffect = 108;
constexpr std::int32_t SoftImpactEffect = 119;
constexpr std::int32_t ImpactEffect = 2;
constexpr std::int32_t PushbackEffect = 143;
constexpr std::int32_t PushbackEffectCount = 10;
constexpr float PushbackSeconds = 0.25f;
constexpr std::int32_t SmashImpactSound = 196;
constexpr std::int32_t ReflectSound = 186;
constexpr float ReflectGrace = 0.5f;
constexpr float ShotSecondTestReach = 12.0f;

constexpr std::int32_t ImpactOption = 12;
constexpr std::int32_t DashBonusOption = 19;
constexpr std::int32_t LiftExitOption = 27;
constexpr std::int32_t BigSmashFlag = 33;
constexpr std::int32_t ReflectGraceFlag = 22;

// Equals the effect period in UpdateLift, so the first effect is due as soon as the lift moves.
constexpr float LiftEffectStart = 0.16f;
constexpr float MainFloorClipLeft = 112.0f;
constexpr float MainFloorClipRight = 224.0f;
constexpr std::int32_t ShockwaveMainEffect = 47;
constexpr std::int32_t ShockwaveEffect = 17;
constexpr std::int32_t LandingMainEffect = 44;
constexpr std::int32_t LandingEffect = 9;
constexpr std::int32_t LiftExitSound = 63;
constexpr std::int32_t ShockwaveMainSound = 180;
constexpr std::int32_t ShockwaveSound = 172;
constexpr std::int32_t LandingMainSound = 183;
constexpr std::int32_t LandingSound = 168;

float Angle(fw::Vec2f v) noexcept { return MathUtil::Atan2(v.Y, v.X); }

// The angle between a unit direction and the direction of v; the cosine is held to [-1, 1], as an
// unnormalised or rounded product may pass 1 and leave acos without an answer.
float AngleBetween(fw::Vec2f unit, fw::Vec2f v) noexcept {
    const float dot = std::clamp(fw::Vec2f::Dot(unit, v), -1.0f, 1.0f);
    return std::fabs(std::acos(dot));
}

CollisionBox BoxAt(const CollisionBox& box, fw::Vec2f at) {
    return {box.x + at.X, box.y + at.Y, box.width, box.height};
}

// Kind 0 circles can be struck; TakeTouchHarm treats Kind 1 circles as the ones that hurt the
// player.
bool Usable(const SightPoint* circle) noexcept { return circle != nullptr && circle->Kind == 0 && circle->Active; }

// The room whose doors a smash shakes: the floor's current room, or the room struck in.
Room* DoorRoom(Room* room) {
    Room* current = Floor::Instance().CurrentRoom();
    return current != nullptr ? current : room;
}

void SpawnDoorDebris(Room* room) {
    if (room == nullptr) {
        return;
    }
    room->SpawnDoorDebris();
}

}  // namespace

// Tests the circle against each live, strikable actor, using its sight circles if it has some and
// its hurt box otherwise. Returns true if an actor accepted the hit or a smash caught an enemy
// shot. A null room skips the door and room hits, which StrikeSweepWrapped relies on.
bool Player::StrikeSweep(std::int32_t kind, Room* room, std::int32_t id, fw::Vec2f centre, fw::Vec2f direction,
                         float radius, fw::Vec2f aimPoint) {
    const bool sideAim = kind == KindDashStrike;
    if (sideAim) {
        kind = KindSmash;
    }
    RandomSource& random = RandomSource::Instance();
    ManagerS2& actors = ManagerS2::Instance();
    // Not reset per actor: once a hit has landed, a later actor with circles has just its first
    // usable circle tested.
    bool struck = false;
    float heaviest = 0.0f;
    for (std::int32_t i = 0; i < actors.ActorCount(); ++i) {
        const std::shared_ptr<RoomActor> target = actors.ActorAt(i);
        if (!target || !target->IsAlive() || !target->CanBeStruck()) {
            continue;
        }
        if (kind == KindSmashPress) {
            target->NotifySmashStart(id, SmashWindUp);
        }
        const std::span<SightPoint* const> circles = target->GetSightPoints();
        if (!circles.empty()) {
            for (const SightPoint* circle : circles) {
                if (!Usable(circle)) {
                    continue;
                }
                const fw::Vec2f p = circle->WorldPosition;
                const float q = circle->Radius;
                if (CollisionBox::CirclesOverlap(p.X, p.Y, q, centre.X, centre.Y, radius)) {
                    // Places the spark in the square around the circle: p.X = 100, q = 8 and u1 =
                    // 0.25 give x = 96. The draws are separate statements because the evaluation
                    // order of constructor arguments is not fixed.
                    const float u1 = random.NextFloat();
                    const float u2 = random.NextFloat();
                    const fw::Vec2f hit(p.X - q + 2.0f * q * u1, p.Y - q + 2.0f * q * u2);
                    // StrikeTarget comes first in the or-expression so that an earlier hit cannot
                    // short-circuit the call.
                    struck = StrikeTarget(target, circle, kind, id, hit, p, direction, aimPoint) || struck;
                    heaviest = std::max(heaviest, target->GetImpactWeight());
                }
                // One landed strike is enough: every circle walk stops after the circle it examined.
                if (struck) {
                    break;
                }
            }
            continue;
        }
        const CollisionBox box = BoxAt(target->GetHurtBox(), target->GetPosition());
        if (box.IntersectsCircle(centre.X, centre.Y, radius)) {
            const float u1 = random.NextFloat();
            const float u2 = random.NextFloat();
            const fw::Vec2f hit(box.x + box.width * u1, box.y + box.height * u2);
            const fw::Vec2f boxCentre(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
            struck = StrikeTarget(target, nullptr, kind, id, hit, boxCentre, direction, aimPoint) || struck;
            heaviest = std::max(heaviest, target->GetImpactWeight());
        }
    }

    if (kind == KindSmash) {
        PlayerProfile& profile = PlayerProfile::Instance();
        // heaviest also counts overlapped actors that refused the hit, hence the separate test of
        // struck.
        if (struck && profile.IsOptionActive(ImpactOption)) {
            SoundManager& sounds = SoundManager::Instance();
            sounds.SetInstanceParamC(sounds.Play(SmashImpactSound), heaviest * 0.5f);
        }
        if (SmashEnemyShots(sideAim, centre, direction, radius, aimPoint)) {
            SpawnDoorDebris(DoorRoom(room));
            struck = true;
        }
    }

    if (room != nullptr && kind != KindSmashPress && (kind == KindSlash || kind == KindDashHit || kind == KindSmash)) {
        const float factor = PlayerProfile::Instance().ComputeAttackFactor();
        // The room numbers blows its own way: slash 0, smash 1, dash hit 2. With an attack factor
        // of 2, a smash deals 2.5 and the others 7.5.
        const std::int32_t mode = kind == KindSmash ? 1 : (kind == KindDashHit ? 2 : 0);
        const float damage = factor * (kind == KindSmash ? 1.25f : 3.75f);
        room->HitDoors(kind, centre.X, centre.Y, radius, damage);
        CollisionBox::CircleHitsRoom(*room, mode, id, centre, fw::Vec2f::Zero, radius, direction, damage);
    }
    return struck;
}

// Lets the enemy pool handle shots in the circle and acts on its answer: 0 ends the call, 2 adds
// the reflect sound and, with the run flag held, a grace of 0.5 s, and other values bring a
// different hit pause.
bool Player::SmashEnemyShots(bool sideAim, fw::Vec2f centre, fw::Vec2f direction, float radius, fw::Vec2f aimPoint) {
    ProjectilePool& shots = ProjectileManager::Instance().enemyPool;
    const std::int32_t result = shots.CollideWithCircleTarget(sideAim, centre, direction, radius, aimPoint);
    if (result == 0) {
        return false;
    }
    SmallSingletonC& hitPause = SmallSingletonC::Instance();
    if (result == 2) {
        hitPause.SelectEntries(2, 2, false);
        SoundManager::Instance().Play(ReflectSound);
        if (PlayerProfile::Instance().IsRunFlagHeld(ReflectGraceFlag)) {
            invulnerabilityTimer = ReflectGrace;
        }
    } else {
        hitPause.SelectEntries(3, 3, false);
    }
    airJumpReady = true;
    // A second pass 12 units further along the strike, made after a first catch. Its answer is
    // dropped, so sound and pause are not repeated.
    shots.CollideWithCircleTarget(sideAim, centre + direction * ShotSecondTestReach, direction, radius, aimPoint);
    return true;
}

// Repeats the sweep at the shifted copies of centre, so a strike near one edge reaches across to
// the other. The loop starts at 1 because the unshifted sweep is done, and passes a null room so
// that doors take the blow once.
bool Player::StrikeSweepWrapped(std::int32_t kind, Room* room, std::int32_t id, fw::Vec2f centre,
                                fw::Vec2f direction, float radius, fw::Vec2f aimPoint) {
    bool struck = StrikeSweep(kind, room, id, centre, direction, radius, aimPoint);
    if (OnWrappingLevel()) {
        for (std::size_t i = 1; i < WrapOffsets.size(); ++i) {
            struck = StrikeSweep(kind, nullptr, id, centre + WrapOffsets[i], direction, radius, aimPoint) || struck;
        }
    }
    return struck;
}

// Delivers one strike and returns whether the actor accepted it. The last struck target, the lock
// and the air jump are updated even if the strike is refused. circle is null when the hit came
// through the hurt box.
bool Player::StrikeTarget(const std::shared_ptr<RoomActor>& target, const SightPoint* circle, std::int32_t kind,
                          std::int32_t id, fw::Vec2f hitPoint, fw::Vec2f partCentre, fw::Vec2f direction,
                          fw::Vec2f aimPoint) {
    bool fresh = true;
    // A repeat on the same actor while the timer runs is not fresh and does not restart the timer.
    if (lastStruckTarget.lock() == target && restrikeTimer > 0.0f) {
        fresh = false;
    } else {
        lastStruckTarget = target;
        restrikeTimer = RestrikeSeconds;
    }
    RandomSource& random = RandomSource::Instance();
    const bool soft = target->GetMaterial() == 0;
    bool result = false;
    if (kind == KindSlash) {
        const float u1 = random.NextFloat();
        // A fresh spark follows the strike with a small turn, where a draw of 0.5 adds Pi/16; a
        // repeat points in a random direction.
        const float angle = fresh ? Angle(direction) + random.NextFloat() * Pi / 8.0f : 2.0f * Pi * u1;
        if (target->StrikeHit(id, position)) {
            if (Effect* spark = SpawnEffect(WorldLayer, soft ? SoftHitEffect : HardHitEffect, hitPoint, angle, 0)) {
                spark->scale = 0.5f * target->GetSizeFactor() + 0.5f;
            }
            result = true;
        }
    } else if (kind == KindDashHit) {
        // Distance the dash has yet to cover: 0.1 s left of 0.2 s over 60 units gives 30. The
        // guard avoids a division by zero.
        const float left = dashDuration > 0.0f ? dashTimer / dashDuration * dashDistance : 0.0f;
        if (target->LungeHit(id, position, direction, left, dashTimer)) {
            const float angle = Angle(direction) + random.NextFloat() * Pi / 8.0f;
            if (Effect* spark = SpawnEffect(WorldLayer, soft ? SoftHitEffect : HardHitEffect, hitPoint, angle, 0)) {
                spark->scale = 0.5f;
            }
            // IsAlive is read after LungeHit, so it tells whether this hit killed the actor. The
            // window opened here triples the dive reach in ConsiderShotTarget.
            if (PlayerProfile::Instance().IsOptionActive(DashBonusOption) && !target->IsAlive()) {
                dashBonusWindow = DashBonusSeconds;
                SpawnFollowingEffect(DashBonusEffect);
                SoundManager::Instance().Play(DashBonusSound);
            }
            result = true;
        }
    } else if (kind == KindSmash) {
        const std::int32_t code = target->HeavyHit(id, direction, aimPoint, LargestFloat);
        if (code != 0) {
            SpawnStrikeEffects(*target, code, circle == nullptr, hitPoint, partCentre, direction);
            result = true;
        }
    } else if (kind == KindShockwave) {
        if (target->LightHit(id, position)) {
            const float angle = random.NextFloat() * 2.0f * Pi;
            if (Effect* spark = SpawnEffect(WorldLayer, soft ? SoftHitEffect : HardHitEffect, hitPoint, angle, 0)) {
                spark->scale = 0.5f;
            }
            result = true;
        }
    }

    // Locks on when no lock is held, the actor survived, and it is the front aim target or there
    // is none. Hitting a second actor therefore does not steal a held lock.
    if (target->IsAlive() && !lockedTarget.lock()) {
        const std::shared_ptr<RoomActor> front = aimTargetFront.lock();
        if (front == target || !front) {
            lockedTarget = target;
            if (circle != nullptr) {
                // This aliasing pointer shares the actor's reference count but points at the
                // circle, tying the two lifetimes together.
                lockedTargetOwner = std::shared_ptr<const void>(target, circle);
            } else {
                lockedTargetOwner.reset();
            }
        }
    }
    airJumpReady = true;
    return result;
}

// Turns the non-zero code from HeavyHit into effects. Code 3 shows the stun, the impact and door
// debris; other codes show the impact if the hit came through the hurt box. Code 2 also pushes the
// player away from the struck part.
void Player::SpawnStrikeEffects(const RoomActor& target, std::int32_t code, bool throughBox,
                                fw::Vec2f hitPoint, fw::Vec2f partCentre, fw::Vec2f direction) {
    const float a = Angle(direction);
    const bool impactOption = PlayerProfile::Instance().IsOptionActive(ImpactOption);
    const auto impact = [&] {
        if (impactOption) {
            const std::int32_t type = target.GetMaterial() != 0 ? HardImpactEffect : SoftImpactEffect;
            if (Effect* e = SpawnEffect(WorldLayer, type, partCentre, a, 0)) {
                e->scale = 0.55f * target.GetSizeFactor() + 0.45f;
            }
        }
        SpawnEffect(WorldLayer, ImpactEffect, partCentre, a, 0);
    };
    if (code == 3) {
        SpawnEffect(WorldLayer, StunEffect, partCentre, a, 0);
        impact();
        SpawnDoorDebris(DoorRoom(nullptr));
    } else if (throughBox) {
        impact();
    }
    if (code == 2) {
        knockbackTimer = PushbackSeconds;
        knockbackDirection = fw::Vec2f::Normalized(position - partCentre);
        // The fan starts 30 degrees to one side of the push and spans 60, so a push at 90 degrees
        // throws effects between 60 and 120.
        const float base = Angle(knockbackDirection) - Pi / 6.0f;
        RandomSource& random = RandomSource::Instance();
        // Checked once for the whole fan; the random draws are made even for an unknown effect.
        const bool known = PushbackEffect < EffectDatabase::Instance().Count();
        for (std::int32_t i = 0; i < PushbackEffectCount; ++i) {
            const float speed = 50.0f + 150.0f * random.NextFloat();
            const float angle = base + Pi / 3.0f * random.NextFloat();
            if (known) {
                EffectsManager::Instance().Layer(WorldLayer).SpawnDirect(
                    PushbackEffect, hitPoint, fw::Vec2f(std::cos(angle), std::sin(angle)) * speed, 0.0f, 0.0f, false,
                    0);
            }
        }
    }
}

// Spawns an effect that follows the player's live position. Types outside the database are
// ignored, and the anchor is made on first use and then reused.
void Player::SpawnFollowingEffect(std::int32_t type) {
    if (type < 0 || type >= EffectDatabase::Instance().Count()) {
        return;
    }
    if (!positionAnchor_) {
        // Shares the lifetime of a token the player owns, so followers let go when the player goes.
        positionAnchor_ = std::shared_ptr<const fw::Vec2f>(std::make_shared<char>(), &position);
    }
    EffectsManager::Instance().Layer(WorldLayer).SpawnFollowing(type, positionAnchor_, fw::Vec2f::Zero, 0.0f, 0.0f, 0);
}

bool Player::OnWrappingLevel() {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    return level == 6 || level == 7;
}

// Gives null if the actor is gone or no circle was stored. The temporary lock ends here, so the
// raw pointer is valid just while something else keeps the actor alive.
const SightPoint* Player::OwnerCircle(const std::weak_ptr<const void>& owner) {
    return static_cast<const SightPoint*>(owner.lock().get());
}

// Offers one point as a melee target; each of two slots keeps the smallest angle to lookDirection.
// The best angles only shrink here, so they must be reset before a new round. A front candidate
// that loses the front slot may still take the other one.
void Player::ConsiderAimTarget(fw::Vec2f point, const std::shared_ptr<RoomActor>& target,
                               const std::shared_ptr<const void>& owner) {
    fw::Vec2f v = point - position;
    const float distance = v.Length();
    // A point exactly on the player stays a zero vector, whose dot product of 0 gives a right
    // angle and fails the front test.
    if (v != fw::Vec2f::Zero) {
        v.Normalize();
    }
    const float angle = AngleBetween(lookDirection, v);
    float reach = MeleeReach;
    if (InputBindings::Instance().GetActiveDeviceFlag()) {
        if (dashRecoverTimer > 0.0f) {
            return;
        }
        if (target->GetKind() == SmallTargetKind) {
            reach = SmallTargetReach;
        }
    }
    if (angle < Pi / 2.0f && distance <= reach && angle < bestFrontAngle) {
        bestFrontAngle = angle;
        aimTargetFront = target;
        aimTargetFrontOwner = owner;
    } else if (distance <= reach && angle < bestAnyAngle) {
        bestAnyAngle = angle;
        aimTargetAny = target;
        aimTargetAnyOwner = owner;
    }
}

// Offers one point to a gun slot, the dive target and the dash target, each keeping its smallest
// angle until reset. Points that are not primary can reach slot B alone.
void Player::ConsiderShotTarget(fw::Vec2f point, bool primary, const std::shared_ptr<RoomActor>& target,
                                const SightPoint* circle) {
    const fw::Vec2f v = point - position;
    const float distance = v.Length();
    float angle = AngleBetween(lookDirection, fw::Vec2f::Normalized(v));
    if (distance > ShotPenaltyDistance) {
        // Far points count as further off axis: 0.2 rad at 336 units weighs as 0.4, so a nearer
        // target slightly aside can win.
        angle *= distance / ShotPenaltyDistance;
    }
    if (primary && angle < Pi / 4.0f && angle < gunSlotAAngle) {
        gunSlotAAngle = angle;
        gunSlotAFound = true;
        gunSlotAOffset = v;
    } else if (angle < gunSlotBAngle) {
        gunSlotBAngle = angle;
        gunSlotBFound = true;
        gunSlotBOffset = v;
    }
    // Diving and dashing need a primary point within 30 degrees; the negated comparison also turns
    // away a NaN angle.
    if (!primary || !(angle < Pi / 6.0f)) {
        return;
    }
    const float diveReach = dashBonusWindow > 0.0f ? BonusDiveReach : DiveReach;
    if (distance <= diveReach && angle < diveTargetAngle) {
        diveTargetAngle = angle;
        diveTarget = target;
        diveTargetPosition = point;
    }
    if (target->IsShotImmune() || !(angle < dashTargetAngle)) {
        return;
    }
    // A target that already touches the strike in front of the player is left to the smash.
    const fw::Vec2f front = position + smashDirection * 16.0f;
    const float frontRadius = PlayerProfile::Instance().IsRunFlagHeld(BigSmashFlag) ? 47.0f : 31.0f;
    // Without a circle, point is taken as the actor's position and the hurt box is laid out from
    // it, so a box centre must not be passed.
    const bool touching =
        circle != nullptr
            ? CollisionBox::CirclesOverlap(point.X, point.Y, circle->Radius, front.X, front.Y, frontRadius)
            : BoxAt(target->GetHurtBox(), point).IntersectsCircle(front.X, front.Y, frontRadius);
    if (!touching) {
        dashTargetAngle = angle;
        dashTarget = target;
        dashTargetPosition = point;
    }
}

// The reach limit is inclusive. In state 3 a target on the side the player steers toward is
// refused: moveInput -1, player at x = 100 and target at 90 give false.
bool Player::IsTargetInReach(fw::Vec2f point, float reach) const {
    if ((point - position).Length() > reach) {
        return false;
    }
    if (state == 3) {
        if (moveInput < 0.0f && position.X > point.X) {
            return false;
        }
        if (moveInput > 0.0f && position.X < point.X) {
            return false;
        }
    }
    return true;
}

// Target and owner are cleared together, as an owner left behind could name a circle of the old
// target.
void Player::ValidateLockedTarget() {
    const std::shared_ptr<RoomActor> target = lockedTarget.lock();
    if (!target) {
        lockedTarget.reset();
        lockedTargetOwner.reset();
        return;
    }
    bool keep = false;
    if (target->IsAlive()) {
        const fw::Vec2f at = target->GetPosition();
        const float reach = InputBindings::Instance().GetActiveDeviceFlag() && target->GetKind() == SmallTargetKind
                                ? SmallTargetReach
                                : MeleeReach;
        if (OnWrappingLevel()) {
            keep = std::any_of(WrapOffsets.begin(), WrapOffsets.end(),
                               [&](fw::Vec2f offset) { return IsTargetInReach(at + offset, reach); });
        } else {
            keep = IsTargetInReach(at, reach);
        }
    }
    if (!keep) {
        lockedTarget.reset();
        lockedTargetOwner.reset();
    }
}

// Returns the copy of point closest to the player. Squared distance is enough to compare, and on a
// tie the earlier offset wins.
fw::Vec2f Player::WrapNearest(fw::Vec2f point) const {
    if (!OnWrappingLevel()) {
        return point;
    }
    fw::Vec2f best = point;
    float bestDistance = LargestFloat;
    for (const fw::Vec2f offset : WrapOffsets) {
        const fw::Vec2f copy = point + offset;
        const float distance = fw::Vec2f::DistanceSquared(copy, position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = copy;
        }
    }
    return best;
}

// Picks effect and sound by whether the landing made a shockwave and whether it was on the main
// floor, which is tested in the base level and water rooms. With the lift option, a main floor
// landing can start the lift exit; without a shockwave this also needs dashLanding.
void Player::OnLanded(bool shockwaveLanding, bool dashLanding, std::span<const std::uint8_t> tiles, Room& room) {
    PlayerProfile& profile = PlayerProfile::Instance();
    SoundManager& sounds = SoundManager::Instance();
    const std::int32_t level = profile.GameMode;
    const bool waterRoom = room.Kind() == WaterRoomKind;
    const bool floorTested = level == BaseLevel || waterRoom;
    const auto groundTop = static_cast<float>(CollisionBox::GroundTopAtCentre(tiles));
    // Y grows downward, so with groundTop 200 the bottom of the hitbox must be at 196 or more.
    const bool onMainFloor = floorTested && position.Y + hitbox.y + hitbox.height >= groundTop - 4.0f;
    const bool liftAllowed = room.TemplateIndex() == 0 && profile.IsOptionActive(LiftExitOption) && !waterRoom;
    const auto mainFloorEffect = [&](std::int32_t type) {
        Effect* effect = SpawnEffect(WorldLayer, type, {position.X, groundTop - 4.0f}, 0.0f, 0);
        if (effect != nullptr && waterRoom) {
            effect->ClipHorizontally(MainFloorClipLeft, MainFloorClipRight);
        }
    };
    const auto liftOut = [&] {
        verticalExit = true;
        liftEffectClock = LiftEffectStart;
    };

    if (shockwaveLanding) {
        if (onMainFloor) {
            mainFloorEffect(ShockwaveMainEffect);
            if (liftAllowed) {
                liftOut();
            }
            sounds.Play(verticalExit ? LiftExitSound : ShockwaveMainSound);
        } else {
            SpawnEffect(WorldLayer, ShockwaveEffect, position, 0.0f, 0);
            sounds.Play(ShockwaveSound);
        }
    } else {
        if (onMainFloor) {
            mainFloorEffect(LandingMainEffect);
            sounds.Play(LandingMainSound);
            if (liftAllowed && dashLanding) {
                liftOut();
            }
        } else {
            SpawnEffect(WorldLayer, LandingEffect, position, 0.0f, 0);
            sounds.Play(LandingSound);
        }
        // The guide step follows from where the player came down. A landing at x = 100, y = 140
        // fits no range and leaves the step alone.
        if (!floorTested && level == GuidedLevel) {
            GuidePresenter& guide = GuidePresenter::Instance();
            if (position.X >= 200.0f && position.Y >= 160.0f) {
                guide.AdvanceStepSeven();
            } else if (position.Y > 90.0f && position.Y <= 128.0f) {
                guide.AdvanceStepFive();
            } else if (position.Y <= 90.0f) {
                guide.AdvanceStepSix();
            }
        }
    }
    if (level == BaseLevel && onMainFloor && verticalExit) {
        sounds.Play(LiftExitSound);
    }
}

}  // namespace game

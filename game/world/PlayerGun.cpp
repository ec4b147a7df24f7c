/*
 * Runs the gun orb, the choice of targets, the ammunition and the super attack. UpdateGun settles
 * the aim and the spot the orb should hover at, then calls MoveOrb, RefillAndFire and UpdateSuper
 * in that order, because a shot leaves from the orb's new position. Charges are the level kept in
 * PlayerProfile, whose Gauge gates refills. The super is a state machine held in timers and
 * counters: a press pays the meter, a short delay leads to StartSuperHits, SuperHit strikes one
 * actor at a time, and FinishSuper queues the closing blows.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/data/WeaponTemplate.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t WorldLayer = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t DeviceRoomKind = 6;

constexpr float StickAimSeconds = 0.15f;
constexpr float IdleLookSeconds = 2.0f;
constexpr float GuideLookReach = 18.0f;
constexpr float OrbSide = 8.0f;
constexpr float OrbAimReach = 8.0f;
constexpr float ObjectLookShift = 16.0f;
constexpr float ObjectReach = 13.0f;
constexpr float AvailableReachRaise = 48.0f;
constexpr float AnchorReach = 8.0f;
constexpr float OrbAnimSeconds = 0.08f;
constexpr float OrbSpeed = 300.0f;
constexpr float LooseOrbReach = 1024.0f;
// The orb reaches full speed at this distance instead of 1024, so while firing it closes short
// gaps ten times as fast.
constexpr float FiringOrbReach = 102.4f;
constexpr float LostOrbDistance = 4096.0f;
constexpr float ReturnedOrbDistance = 64.0f;
constexpr float BobRate = 8.5f;
constexpr float BobHeight = 2.0f;
constexpr float AimRayReach = 355.0f;
constexpr float OrbTurnDistance = 49.0f;
constexpr float RecoilSeconds = 0.1f;
constexpr float RecoilKick = -2.0f;
constexpr float RefillPause = 0.2f;
constexpr float TouchFireSeconds = 0.1f;
constexpr float MuzzleFrameSeconds = 0.05f;
// The flash ends after this frame and the puff after LastPuffFrame. At 0.05 seconds a frame they
// last 0.6 and 0.4 seconds.
constexpr std::int32_t LastFlashFrame = 11;
constexpr std::int32_t LastPuffFrame = 19;
constexpr std::int32_t PaidChargeCost = 200;

constexpr std::int32_t GuideLookOption = 3;
constexpr std::int32_t SuperOption = 7;
// The same option number as AimConeOption in the drawing code, so the cone is shown and used under
// one option.
constexpr std::int32_t SuperConeOption = 13;
constexpr std::int32_t SuperRefillOption = 15;
constexpr float SuperMeterCost = 100.0f;
constexpr float SuperDelaySeconds = 0.1f;
constexpr float SuperStepSeconds = 0.017f;
constexpr float SuperIdleSeconds = 0.2f;
constexpr float SuperConePause = 0.1f;
constexpr float SuperCone = Pi / 8.0f;
constexpr float FirstFinishDelay = 0.3f;
constexpr float FinishDelayStep = 0.1f;
constexpr float SuperMeleeCooldown = 0.3f;
constexpr std::int32_t SuperHealShots = 16;
constexpr std::int32_t SuperFlashEffect = 41;
constexpr std::int32_t SuperHitEffect = 39;
constexpr std::int32_t SuperSparkEffect = 40;
constexpr std::int32_t SuperHitSound = 177;
constexpr std::int32_t SuperHitRoomPhase = 4;

float Angle(fw::Vec2f v) noexcept { return MathUtil::Atan2(v.Y, v.X); }

// The difference of two angles brought to [-pi, pi], so that directions either side of the
// negative x axis compare as neighbours.
float AngleDifference(float a, float b) noexcept {
    // For a = 3.0 and b = -3.0 the raw difference of 6.0 becomes about -0.28, the short way round.
    float d = std::remainder(a - b, 2.0f * Pi);
    // A difference that is not finite counts as the opposite direction, which keeps it outside the
    // super's cone.
    if (!std::isfinite(d)) {
        d = Pi;
    }
    return d;
}

void Vibrate(float strength, float seconds) {
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->Vibrate(strength, seconds);
    }
}

bool Eligible(const RoomActor* actor) { return actor != nullptr && actor->IsAlive() && actor->CanBeStruck(); }

// Stricter than Eligible: it guards the automatic choice of a super target, while an aimed cone
// may also strike exempt actors.
bool AutoEligible(const RoomActor* actor) { return Eligible(actor) && !actor->IsAutoTargetExempt(); }

}  // namespace

void Player::UpdateGun(float dt, float dtReal, fw::Vec2f aim, fw::Vec2f stick, const Actions& actions, Room& room) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // With no aim input the last direction stays, so the gun still has somewhere to point.
    if (aim != fw::Vec2f::Zero) {
        lookDirection = fw::Vec2f::Normalized(aim);
    }
    // A wall jump in this step faces the player away from the wall.
    if (wallJumpPushTimer == 0.1f && moveInput != 0.0f) {
        lookDirection = fw::Vec2f(moveInput < 0.0f ? -1.0f : 1.0f, 0.0f);
    }

    // Has to run before the aim is chosen, since it refills the two gun slots read below.
    SearchTargets();

    const bool twinStick = GameSettings::Instance().GetControllerOption() == 1 && !IsTouchPlay();
    const bool aimingStick = twinStick && stick != fw::Vec2f::Zero;
    if (aimingStick) {
        stickAimTimer = std::min(stickAimTimer + dt, StickAimSeconds);
        stickAim = stick;
    } else {
        // stickAim is left alone here, so the aim line keeps its last direction while it fades.
        stickAimTimer = std::max(stickAimTimer - dt, 0.0f);
    }
    // Priority of the aim: the stick, then slot A, then slot B, then the way the player looks.
    // Normalizing afterwards matters because the slot offsets are distances, while the orb offset
    // and recoil expect a unit vector.
    if (aimingStick) {
        aimDirection = stick;
    } else if (gunSlotAFound) {
        aimDirection = gunSlotAOffset;
    } else if (gunSlotBFound) {
        aimDirection = gunSlotBOffset;
    } else {
        aimDirection = lookDirection;
    }
    if (aimDirection != fw::Vec2f::Zero) {
        aimDirection.Normalize();
    }

    const bool locked = superHitsLeft >= 1 || portalState != 0;
    // On touch play, autoFireHold from the previous step stands in for the button, so one press
    // keeps firing until RefillAndFire clears the hold. fireInput ignores the locks and fireWanted
    // respects them, so a lock pauses the fire without ending the hold.
    const bool fireInput = actions.shoot || (IsTouchPlay() && autoFireHold);
    const bool fireWanted = fireInput && superDelay <= 0.0f && !locked;
    const bool charged = profile.GetEffectiveLevel() > 0;
    // The first half of orbFrames holds the directions and the second half the same directions in
    // recoil.
    const std::int32_t halfFrames = static_cast<std::int32_t>(orbFrames.size()) / 2;

    // Where the orb wants to be; each later rule overrides the earlier ones.
    orbOffset = fw::Vec2f(facing == 1 ? -OrbSide : OrbSide, -OrbSide);
    if (state == 3) {
        orbOffset = fw::Vec2f(wallSide > 0.0f ? OrbSide : -OrbSide, -OrbSide);
    }
    // A quarter of all frames is half a turn within the direction half. With 16 frames, 0 points
    // right and 4 points left. Setting this afresh each step also undoes the recoil shift MoveOrb
    // may have added.
    orbFrame = orbOffset.X == -OrbSide ? static_cast<std::int32_t>(orbFrames.size()) / 4 : 0;
    if (IsStandingIdle() && !aimingStick) {
        idleLookTimer = std::min(idleLookTimer + dt, IdleLookSeconds);
        const Floor& floor = Floor::Instance();
        const fw::Vec2f guide = floor.GuideDirection();
        // After two seconds of standing idle the orb leans towards the guide direction, provided
        // the option is on and the exit is open.
        if (idleLookTimer >= IdleLookSeconds && profile.IsOptionActive(GuideLookOption) && guide != fw::Vec2f::Zero &&
            floor.IsExitOpen()) {
            orbOffset = guide * GuideLookReach;
            orbFrame = MathUtil::AngleToSector(halfFrames, orbOffset.X, orbOffset.Y);
        }
    } else {
        idleLookTimer = 0.0f;
    }
    bool heldByObject = false;
    if (room.Objects()) {
        for (const std::unique_ptr<InteractiveObject>& object : *room.Objects()) {
            if (!object || !object->IsActiveState() || !object->IsAvailableIn(&room)) {
                continue;
            }
            // The box is raised by 48 at the top and made taller by the same amount, so its bottom
            // edge stays where the hitbox ends and objects above the player's head are still in
            // reach.
            const CollisionBox reach(hitbox.x + position.X, hitbox.y + position.Y - AvailableReachRaise, hitbox.width,
                                     hitbox.height + AvailableReachRaise);
            const fw::Vec2f at = object->Position();
            if (!reach.IntersectsCircle(at.X, at.Y, ObjectReach)) {
                continue;
            }
            // The orb is placed 16 units to one side of the object and aims back across it. This
            // replaces even a stick aim. There is no early exit, so with several objects in reach
            // the last one decides.
            orbOffset = at - position;
            orbOffset.X += facing == 1 ? ObjectLookShift : -ObjectLookShift;
            aimDirection = fw::Vec2f(facing == 1 ? -1.0f : 1.0f, 0.0f);
            lookDirection = fw::Vec2f(0.0f, -1.0f);
            idleLookTimer = 0.0f;
            heldByObject = true;
        }
    }
    const bool anchored = room.DeviceStateA() == 0 && portalState == 0;
    if (anchored) {
        const fw::Vec2f anchor = room.Kind() == DeviceRoomKind ? fw::Vec2f(172.0f, 112.0f) : fw::Vec2f(92.0f, 184.0f);
        orbOffset = anchor - position;
        idleLookTimer = 0.0f;
        // The idle animation starts only once the orb has come within 8 units of the anchor, and
        // stops when it leaves.
        if ((orbPosition - anchor).Length() <= AnchorReach) {
            if (orbAnimFrame < 0) {
                orbAnimFrame = 0;
                orbAnimClock = 0.0f;
            } else {
                orbAnimClock += dt;
                if (orbAnimClock >= OrbAnimSeconds) {
                    // Subtracting the interval instead of clearing the clock keeps the surplus, so
                    // the rate does not depend on the step length. The modulo below needs
                    // orbIdleFrames to be non-empty.
                    orbAnimClock -= OrbAnimSeconds;
                    orbAnimFrame = (orbAnimFrame + 1) % static_cast<std::int32_t>(orbIdleFrames.size());
                }
            }
        } else {
            orbAnimFrame = -1;
        }
    } else {
        orbAnimFrame = -1;
    }
    // Firing or stick aiming brings the orb in front of the player, even away from an anchor, but
    // not away from an object that holds it.
    if (!heldByObject && ((fireWanted && charged) || aimingStick)) {
        orbOffset = aimDirection * OrbAimReach;
        idleLookTimer = 0.0f;
    }

    MoveOrb(dt, dtReal, fireWanted, charged, aimingStick, anchored, heldByObject, room);
    RefillAndFire(dt, fireWanted, fireInput, room);
    UpdateSuper(dt, aim, actions);
}

// Drops the results of the previous step. The angles go to LargestFloat and the found flags to
// false, so a target that has gone cannot go on steering the aim.
void Player::ClearTargetSearches() noexcept {
    aimTargetFront.reset();
    aimTargetFrontOwner.reset();
    aimTargetAny.reset();
    aimTargetAnyOwner.reset();
    diveTarget.reset();
    dashTarget.reset();
    bestFrontAngle = bestAnyAngle = gunSlotAAngle = gunSlotBAngle = diveTargetAngle = dashTargetAngle = LargestFloat;
    gunSlotAFound = gunSlotBFound = false;
    gunSlotAOffset = gunSlotBOffset = fw::Vec2f::Zero;
    diveTargetPosition = dashTargetPosition = fw::Vec2f::Zero;
}

void Player::SearchTargets() {
    ClearTargetSearches();
    // On a wrapping level each target is also tried at its shifted copies, so one just across the
    // edge counts as near. Elsewhere only the first offset is used, which therefore has to be
    // zero.
    const std::size_t copies = OnWrappingLevel() ? WrapOffsets.size() : 1;
    ManagerS2& actors = ManagerS2::Instance();
    for (std::int32_t i = 0; i < actors.ActorCount(); ++i) {
        const std::shared_ptr<RoomActor> target = actors.ActorAt(i);
        if (!Eligible(target.get())) {
            continue;
        }
        const std::span<SightPoint* const> circles = target->GetSightPoints();
        for (std::size_t c = 0; c < copies; ++c) {
            const fw::Vec2f shift = WrapOffsets[c];
            // An actor without sight points is represented by its position alone. One that has
            // them is judged only by those that are active.
            if (circles.empty()) {
                const fw::Vec2f at = target->GetPosition() + shift;
                ConsiderAimTarget(at, target, nullptr);
                ConsiderShotTarget(at, true, target, nullptr);
                continue;
            }
            for (const SightPoint* circle : circles) {
                if (circle == nullptr || !circle->Active) {
                    continue;
                }
                const fw::Vec2f at = circle->WorldPosition + shift;
                // The aliasing shared_ptr points at the circle but shares ownership with the
                // actor, so the reference is tied to the actor's lifetime.
                ConsiderAimTarget(at, target, std::shared_ptr<const void>(target, circle));
                if (circle->Kind == 0) {
                    ConsiderShotTarget(at, circle->Flag, target, circle);
                }
            }
        }
    }
}

// Moves the orb towards position + orbOffset, faster the further away it is, then picks its bob
// and its frame. The order of the frame rules matters: travel direction first, aim over that,
// recoil last.
void Player::MoveOrb(float dt, float dtReal, bool fireWanted, bool charged, bool aimingStick, bool anchored,
                     bool heldByObject, Room& room) {
    const std::int32_t halfFrames = static_cast<std::int32_t>(orbFrames.size()) / 2;
    const fw::Vec2f d = position + orbOffset - orbPosition;
    const float distance = d.Length();
    float pull = 0.0f;
    if (d != fw::Vec2f::Zero) {
        const float reach = fireWanted && charged ? FiringOrbReach : LooseOrbReach;
        // At a distance of 50 the pull is about 0.49 when firing, or 146 units a second, and about
        // 0.05 otherwise, or 15 a second. The orb cannot overshoot while dt stays below about 0.34
        // seconds.
        pull = std::min(distance / reach, 1.0f);
        orbPosition = orbPosition + fw::Vec2f::Normalized(d) * (OrbSpeed * pull * dt);
        // An orb left more than 4096 units behind is put back 64 units from the player on the same
        // side. Anchors and objects may hold it at a distance, so they are exempt.
        if (!anchored && !heldByObject) {
            const fw::Vec2f away = orbPosition - position;
            if (away.Length() > LostOrbDistance) {
                orbPosition = position + fw::Vec2f::Normalized(away) * ReturnedOrbDistance;
            }
        }
    }
    // The phase runs on dtReal, apart from the dt that moves the orb. The bob shrinks as the pull
    // grows and holds its last value while shots are fired, which keeps the muzzle steady.
    orbBobPhase = std::fmod(orbBobPhase + dtReal * BobRate, 2.0f * Pi);
    if (!(fireWanted && charged)) {
        orbBob = BobHeight * (1.0f - pull) * std::sin(orbBobPhase);
    }
    if (aimingStick) {
        const fw::Vec2f muzzle = orbPosition + muzzleOffset + fw::Vec2f(0.0f, orbBob);
        // DrawGun builds its line from the same sum and stretches it to this length, so the line
        // ends at the tile that was hit.
        aimRayLength =
            CollisionBox::RaycastTiles(room.TileGrid(), muzzle, muzzle + stickAim * AimRayReach, true, false).distance;
    }
    if (distance > OrbTurnDistance) {
        orbFrame = MathUtil::AngleToSector(halfFrames, d.X, d.Y);
    }
    if ((fireWanted && charged) || aimingStick) {
        orbFrame = MathUtil::AngleToSector(halfFrames, aimDirection.X, aimDirection.Y);
    }
    if (recoilTimer > 0.0f) {
        recoilTimer -= dt;
        // Moves to the recoil half: with 16 frames, direction 3 becomes frame 11.
        orbFrame = (orbFrame + halfFrames) % static_cast<std::int32_t>(orbFrames.size());
    }
}

// Refills charges, fires the weapon, books the cost of a shot and advances the flash. The refill
// comes first and the charges are read again after it, so a fresh charge can be fired in the same
// step.
void Player::RefillAndFire(float dt, bool fireWanted, bool fireInput, Room& room) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t maximum = ItemPrimaryValue();
    const std::int32_t perRefill = ItemSecondaryValue();
    const float interval = ItemScaledValue();
    const std::int32_t charges = profile.GetEffectiveLevel();
    const bool idle = !weapon->IsFiring();
    // An item without refills (no template, or none per refill) never refills.
    const bool due = perRefill > 0 && maximum >= charges + perRefill;
    // The pause runs down only while a refill is due, the weapon is idle and the Gauge has reached
    // the interval. A refill therefore comes at least 0.2 seconds after these conditions are met.
    if (due && ammoRefillTimer > 0.0f && idle && profile.Gauge >= interval) {
        ammoRefillTimer -= dt;
    }
    // The latch also holds back the refill, so after a single shot weapon fires the trigger has to
    // be released first.
    if (due && ammoRefillTimer <= 0.0f && !fireLatch && idle && profile.Gauge >= interval) {
        profile.Gauge = 0.0f;
        profile.SetLevel(std::min(charges + perRefill, maximum));
        ammoRefillTimer = RefillPause;
        if (const WeaponTemplate* item = ItemTemplate()) {
            SoundManager::Instance().Play(item->EquipSound);
        }
        StartMuzzleFlash();
    }
    if (fireWanted && !autoFireHold && profile.GetEffectiveLevel() <= 0) {
        StartEmptyPuff();
    }

    const std::int32_t usable = profile.GetEffectiveLevel();
    bool fire = fireWanted && usable > 0 && !fireLatch;
    // Touch play has no latch, so this timer spaces the shots. The step in which it runs out still
    // does not fire.
    if (IsTouchPlay()) {
        if (autoFireTimer > 0.0f) {
            autoFireTimer -= dt;
            fire = false;
        } else if (fire) {
            autoFireTimer = TouchFireSeconds;
        }
    }
    const fw::Vec2f fallback(position.X + hitbox.x + hitbox.width * 0.5f, position.Y + hitbox.y + hitbox.height * 0.5f);
    // Called in every step, with fire false as well. The returned state, not the trigger, decides
    // below whether a charge is spent.
    const FireResult result = weapon->Fire(fire, &ProjectileManager::Instance().playerPool, &room, 0, 0, false,
                                           orbPosition, fallback, aimDirection, fw::Vec2f::Zero, dt);
    const WeaponTemplate* item = ItemTemplate();
    // State 2 costs a charge. State 1 costs one only at the start of a sequence and only if the
    // item has no CyclePause, so the later shots of that sequence are free.
    const bool spent =
        result.state == 2 || (result.state == 1 && result.sequenceStart && item != nullptr && item->CyclePause == 0.0f);
    if (spent) {
        profile.SetLevel(usable - 1);
        if (profile.HasRunFlag44()) {
            profile.SetCurrency(profile.Currency - PaidChargeCost);
            // With the way out open, the popup reminds the player what the shot cost.
            if (Floor::Instance().IsExitOpen()) {
                UiManager::Instance().StartBanking(false);
            }
        }
        // Such a weapon fires once per press: the latch stays set until a step in which fireWanted
        // is false.
        if (!IsTouchPlay() && weapon->IsFirstGroupDelayZero()) {
            fireLatch = true;
        }
        // Signals that the gun has run dry. With the Gauge already full a refill can follow, so
        // there is no puff.
        if (profile.GetEffectiveLevel() <= 0 && profile.Gauge < interval) {
            StartEmptyPuff();
        }
    }
    if (result.state != 0) {
        recoilTimer = RecoilSeconds;
        Vibrate(0.6f, 0.25f);
    }
    // Pushes the muzzle back along the aim while recoil lasts: aiming right gives (-2, 0). MoveOrb
    // counts the timer down in the next step.
    muzzleOffset = recoilTimer > 0.0f ? aimDirection * RecoilKick : fw::Vec2f::Zero;
    // The hold ends when no actors are left or the item no longer fires automatically.
    autoFireHold = fireInput && ManagerS2::Instance().ActorCount() >= 1 && IsAutoFireItem();
    if (!fireWanted) {
        fireLatch = false;
    }

    if (muzzleFlashFrame >= 0) {
        muzzleFlashClock += dt;
        if (muzzleFlashClock >= MuzzleFrameSeconds) {
            muzzleFlashClock -= MuzzleFrameSeconds;
            ++muzzleFlashFrame;
            // A puff starts at frame 12 and is only tested after the increment, so it meets 13
            // first and is not cut off by the flash's end.
            if (muzzleFlashFrame == LastFlashFrame + 1 || muzzleFlashFrame > LastPuffFrame) {
                muzzleFlashFrame = -1;
            }
        }
    }
}

// Advances the super by at most one stage per step. It compares actions.attack with attackHeld, so
// it has to run before UpdateCloseMoves refreshes that field.
void Player::UpdateSuper(float dt, fw::Vec2f aim, const Actions& actions) {
    PlayerProfile& profile = PlayerProfile::Instance();
    if (superHitPause > 0.0f) {
        superHitPause -= dt;
    }
    const bool superPressed = actions.super && !superHeld;
    if ((superPressed || superBuffered) && superDelay <= 0.0f && superHitsLeft < 1 && superRecoverTimer <= 0.0f) {
        // The buffer is used up even if the checks below refuse the super, so a refused press is
        // not tried again.
        superBuffered = false;
        const std::span<const std::shared_ptr<RoomActor>> actors = ManagerS2::Instance().Actors();
        const bool target = std::any_of(actors.begin(), actors.end(),
                                        [](const std::shared_ptr<RoomActor>& a) { return AutoEligible(a.get()); });
        if (profile.IsOptionActive(SuperOption) && profile.GameMode != GuidedLevel &&
            profile.SpecialMeter >= SuperMeterCost && target) {
            // Takes 100 and caps what is left at 100: a meter of 150 leaves 50, and one of 230
            // leaves 100.
            profile.SetSpecialMeter(std::min(profile.SpecialMeter - SuperMeterCost, SuperMeterCost));
            // Ends the moves in progress, so that none of them carries on into the super.
            smashTimer = lungeTimer = dashTimer = hitGraceTimer = postDashFloat = 0.0f;
            dashStrike = false;
            superDelay = SuperDelaySeconds;
            superAimDirection = fw::Vec2f::Zero;
        }
    } else if (superDelay > 0.0f) {
        superDelay -= dt;
        if (superDelay <= 0.0f) {
            StartSuperHits();
        }
    } else if (superHitsLeft >= 1) {
        const bool attackPressed = actions.attack && !attackHeld;
        const bool cone = profile.IsOptionActive(SuperConeOption) && ManagerS2::Instance().ActorCount() >= 2;
        // Kept in the field for DrawOverlay, which shows the cone only when this is not zero.
        superAimDirection = cone ? aim : fw::Vec2f::Zero;
        if (superStepTimer > 0.0f) {
            superStepTimer -= dt;
            superIdleTimer -= dt;
            // Hits are at least 0.017 seconds apart. A press within that gap is remembered and
            // strikes afterwards, and several presses in one gap count as one.
            if (attackPressed) {
                superBuffered = true;
            }
        } else if (attackPressed || superIdleTimer <= 0.0f || superBuffered) {
            superStepTimer = SuperStepSeconds;
            superIdleTimer = SuperIdleSeconds;
            superBuffered = false;
            SuperHit(cone ? aim : fw::Vec2f::Zero);
        }
    }
    superHeld = actions.super;
}

// Opens the hit stage: clears the enemy shots, pays out the refill option for them and tells each
// eligible actor that the super has begun.
void Player::StartSuperHits() {
    PlayerProfile& profile = PlayerProfile::Instance();
    Floor& floor = Floor::Instance();
    superHitsLeft = profile.SuperHitCount;
    floor.StartScreenFlash(0);
    const std::int32_t removed = ProjectileManager::Instance().enemyPool.RemoveAll(false);
    if (profile.IsOptionActive(SuperRefillOption)) {
        const std::int32_t charges = profile.GetEffectiveLevel();
        // One charge for every two shots removed, rounded up, within the room left: 5 shots give
        // 3, but only 2 with 4 of 6 charges. The test below also covers a negative result when the
        // charges exceed the maximum.
        const std::int32_t gained = std::min((removed + 1) / 2, ItemPrimaryValue() - charges);
        if (gained > 0) {
            profile.SetLevel(charges + gained);
            if (const WeaponTemplate* item = ItemTemplate()) {
                SoundManager::Instance().Play(item->EquipSound);
            }
        }
        if (removed > SuperHealShots) {
            // Adds a point up to MaxHealth without lowering health that is already above it: 3 of
            // 4 becomes 4, and 5 of 4 stays 5.
            profile.Health = std::min(profile.Health + 1, std::max(profile.MaxHealth, profile.Health));
        }
    }
    SpawnEffect(WorldLayer, SuperFlashEffect, position, 0.0f, 0);
    floor.BeginRoomCombat();
    shockwavePool.Clear();
    slashPool.Clear();
    superStepTimer = 0.0f;
    superIdleTimer = SuperIdleSeconds;
    for (const std::shared_ptr<RoomActor>& actor : ManagerS2::Instance().Actors()) {
        if (Eligible(actor.get())) {
            actor->OnSuperStart();
        }
    }
}

// Strikes one actor, chosen from the cone when there is an aim and from all AutoEligible actors
// otherwise. Without a target the super ends early.
void Player::SuperHit(fw::Vec2f aim) {
    ManagerS2& registry = ManagerS2::Instance();
    const std::int32_t count = registry.ActorCount();
    RandomSource& random = RandomSource::Instance();
    const std::int32_t start = random.NextBelow(count);
    const std::shared_ptr<RoomActor> last = superTarget.lock();
    // The first actor from the start index that passes the test, passing over the last one struck
    // when there is a choice.
    const auto choose = [&](auto&& passes, bool skipLast) -> std::shared_ptr<RoomActor> {
        for (std::int32_t k = 0; k < count; ++k) {
            // Starting at a random index and wrapping round visits each actor once: with 5 actors
            // and start 3 the order is 3, 4, 0, 1, 2.
            const std::shared_ptr<RoomActor> actor = registry.ActorAt((start + k) % count);
            if (passes(actor.get()) && !(skipLast && actor == last)) {
                return actor;
            }
        }
        return nullptr;
    };

    std::shared_ptr<RoomActor> target;
    if (aim != fw::Vec2f::Zero) {
        const float aimAngle = Angle(aim);
        const auto inCone = [&](const RoomActor* actor) {
            return Eligible(actor) &&
                   std::fabs(AngleDifference(Angle(actor->GetPosition() - position), aimAngle)) <= SuperCone;
        };
        std::int32_t inside = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            inside += inCone(registry.ActorAt(k).get()) ? 1 : 0;
        }
        // The last target is passed over only if the cone holds at least two, so a single actor in
        // it can be struck again and again.
        target = choose(inCone, inside >= 2);
        if (target) {
            superHitPause = SuperConePause;
        }
    }
    if (!target) {
        target = choose(AutoEligible, count >= 2);
    }
    if (!target) {
        superHitsLeft = 0;
        FinishSuper();
        return;
    }

    // The local shared_ptr keeps the actor alive for the rest of this method, even if the hit
    // removes it from the registry.
    superTarget = target;
    --superHitsLeft;
    target->TakeSuperHit();
    SoundManager::Instance().Play(SuperHitSound);
    Floor::Instance().SetCurrentRoomPhase(SuperHitRoomPhase);
    SmallSingletonD::Instance().Trigger(1, 1, 0, fw::Vec2f::Zero, nullptr);
    fw::Vec2f at = target->GetPosition();
    const std::span<SightPoint* const> circles = target->GetSightPoints();
    if (!circles.empty()) {
        std::array<const SightPoint*, 64> usable{};
        std::int32_t n = 0;
        for (const SightPoint* circle : circles) {
            // Collects up to 64 usable points and ignores the rest. If none qualifies, the effects
            // appear at the actor's position.
            if (circle != nullptr && circle->Kind == 0 && circle->Active && n < static_cast<std::int32_t>(usable.size())) {
                usable[static_cast<std::size_t>(n++)] = circle;
            }
        }
        if (n > 0) {
            at = usable[static_cast<std::size_t>(random.NextBelow(n))]->WorldPosition;
        }
    }
    SpawnEffect(WorldLayer, SuperHitEffect, at, 0.0f, 0);
    SpawnEffect(WorldLayer, SuperSparkEffect, at, random.NextFloat() * 2.0f * Pi, 0);
    if (superHitsLeft == 0) {
        FinishSuper();
    }
}

// Reached after the last hit or when no target is left.
void Player::FinishSuper() {
    superHitsLeft = 0;
    Floor::Instance().StartScreenFlash(0);
    SpawnEffect(WorldLayer, SuperFlashEffect, position, 0.0f, 0);
    SmallSingletonC::Instance().SelectEntries(2, 1, true);
    std::int32_t finished = 0;
    for (const std::shared_ptr<RoomActor>& actor : ManagerS2::Instance().Actors()) {
        if (Eligible(actor.get())) {
            // The closing blows are staggered: three actors get 0.3, 0.4 and 0.5 seconds.
            actor->QueueSuperFinish(FirstFinishDelay + FinishDelayStep * static_cast<float>(finished));
            ++finished;
        }
    }
    // One step beyond the last blow, so 0.6 for three actors. Until superRecoverTimer has run out
    // UpdateSuper starts no new super.
    superRecoverTimer = doorBreakTimer = FirstFinishDelay + FinishDelayStep * static_cast<float>(finished);
    meleeCooldown = SuperMeleeCooldown;
    // The buffer also counts as a super press in UpdateSuper, so a leftover attack press could
    // otherwise start the next super.
    superBuffered = false;
}

}  // namespace game

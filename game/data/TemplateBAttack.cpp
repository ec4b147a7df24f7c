// The regular actor's attack: the countdown, the wind-up with its sound, effect and telegraph lines,
// the five attack modes, the weapon's firing and recoil, and interruptions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/EasingDispatcher.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBBehaviour.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {
namespace {

using templateb::SpawnEffect;

// Serves as a timer that cannot run out, since taking a frame's dt from the largest float rounds
// back to the same value, and as a damage amount beyond what any finite health can absorb.
constexpr float Never = std::numeric_limits<float>::max();
// How far a telegraph line reaches, and the shortest one shown.
constexpr float LineReach = 355.0f;
constexpr float ShortestLine = 32.0f;

// The distance along the unit direction from origin at which the segment of length reach first enters
// box, or reach when it misses.
float DistanceIntoBox(fw::Vec2f origin, fw::Vec2f direction, float reach, const CollisionBox& box) {
    // Keeps the stretch of the ray that lies inside the box on both axes so far, starting from the
    // whole segment. From (0, 0) along (1, 0), a box spanning X 100 to 116 and Y -8 to 8 gives
    // 100; an origin inside the box gives 0.
    float enter = 0.0f;
    float leave = reach;
    const float start[2] = {origin.X, origin.Y};
    const float step[2] = {direction.X, direction.Y};
    const float low[2] = {box.Left(), box.Top()};
    const float high[2] = {box.Right(), box.Bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis would divide by zero below. It either stays between the two
        // sides all the way and sets no limit, or misses the box.
        if (step[axis] == 0.0f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) {
                return reach;
            }
            continue;
        }
        float a = (low[axis] - start[axis]) / step[axis];
        float b = (high[axis] - start[axis]) / step[axis];
        // A negative step meets the high side first, so the two crossings are put in order.
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        // An empty stretch means a miss. It also covers a box behind the origin, where leave is
        // negative, and one that starts beyond reach.
        if (enter > leave) {
            return reach;
        }
    }
    return enter;
}

}  // namespace

// Begins the timed wind-up of modes 1, 3 and 5. Modes 2 and 4 set animation 10 themselves and
// share only the sound restart.
void TemplateB::StartWindUp() {
    SoundManager& sounds = SoundManager::Instance();
    // Must be tested before SetAnimation, which replaces the animation this depends on.
    if (Animation == 2) {
        sounds.Play(Sound(14));
    }
    // Animation 14 also counts as winding up, so it is left running rather than set back to 10.
    if (Animation != 10 && Animation != 14) {
        SetAnimation(10);
    }
    RestartWindUpSound();
    // TelegraphEffect holds one pointer, so the earlier effect is let go before a new one can
    // overwrite it.
    ReleaseTelegraph();
    const std::int32_t effect = PhaseB ? TelegraphEffectB : TelegraphEffectA;
    // A negative index means no telegraph for this phase, and one past the database is ignored.
    if (effect >= 0 && effect < EffectDatabase::Instance().Count()) {
        TelegraphEffect = &EffectsManager::Instance()
                               .Layer(templateb::EffectLayer)
                               .SpawnAttached(effect, weak_from_this(), fw::Vec2f::Zero, 0.0f, WindUp, 0);
    }
}

// Stops the previous instance first so that repeated wind-ups do not pile up. The handle is kept
// because InterruptAttack needs it to silence a cancelled wind-up.
void TemplateB::RestartWindUpSound() {
    SoundManager& sounds = SoundManager::Instance();
    sounds.StopInstance(WindUpSound, true);
    WindUpSound = sounds.Play(Sound(PhaseB ? 5 : 1));
}

// The effect appears at the muzzle origin, but the reach is measured from the actor's Position,
// and a player exactly at DamageRadius is still hit.
void TemplateB::Slam(Player* player, fw::Vec2f origin) {
    SoundManager::Instance().Play(Sound(PhaseB ? 6 : 2));
    SpawnEffect(AreaEffect, origin);
    if (player != nullptr && (player->GetPosition() - Position).Length() <= DamageRadius) {
        player->TakeHit(GetOwnerRef());
    }
}

// The margin counts in steps of 8 units inside the 336 by 240 room. With AttackMargin 2 the body
// box must lie within 16 to 320 across and 16 to 224 down; below 1 there is no restriction.
bool TemplateB::IsClearOfEdges() const {
    if (AttackMargin < 1) {
        return true;
    }
    const float limit = 8.0f * static_cast<float>(AttackMargin);
    const CollisionBox box(Position.X + BodyBox.x, Position.Y + BodyBox.y, BodyBox.width, BodyBox.height);
    return box.Left() >= limit && box.Right() <= 336.0f - limit && box.Top() >= limit && box.Bottom() <= 240.0f - limit;
}

// Tells whether a shot along a fixed axis could reach the player, who must first be visible,
// directly or through a wrapped edge in the wrapping mode.
bool TemplateB::IsLinedUp(fw::Vec2f playerPosition, fw::Vec2f origin) const {
    const bool visible = InSight || (templateb::IsWrappingMode() && WrapAware && (WrapSight[2] || WrapSight[6]));
    if (!visible) {
        return false;
    }
    const float dx = playerPosition.X - origin.X;
    const float dy = playerPosition.Y - origin.Y;
    // On a wall the shot leaves across it, so the band of 16 units to either side is measured
    // along the wall. Sides 2, 3 and 4 also need the player on the side the shot flies to,
    // matching aimAcrossWall in UpdateAttack.
    if ((BehaviourType == 5 || BehaviourType == 7) && WallSide != 0) {
        switch (WallSide) {
            case 1: return std::abs(dx) <= 16.0f;
            case 3: return std::abs(dx) <= 16.0f && dy < 0.0f;
            case 2: return std::abs(dy) <= 16.0f && dx < 0.0f;
            case 4: return std::abs(dy) <= 16.0f && dx > 0.0f;
            default: break;
        }
    }
    // Off the walls only height counts: with the origin at Y 100, a player from Y 84 to 116 is
    // lined up, on either side.
    return std::abs(dy) <= 16.0f;
}

// Runs one step of the attack: works out the aim, advances the countdown of the current mode, then
// updates the telegraph lines and the weapon. The last two also run when canStart is false, so a
// burst under way goes on while the countdown stands still.
void TemplateB::UpdateAttack(Player* player, Room* room, float dt, fw::Vec2f push) {
    const std::shared_ptr<Weapon>& weapon = CurrentWeapon();
    const bool busy = IsWeaponBusy(weapon.get());
    bool canStart = Engaged && State != 6 && State != 7 && State != 8 && DeathTimer <= 0.0f && !busy;

    // Aim origin, the direction to the player and the point aimed at.
    const fw::Vec2f origin{Position.X + ((Orientation & 1) != 0 ? -MuzzleOffset.X : MuzzleOffset.X),
                           Position.Y + MuzzleOffset.Y};
    // Without a player the aim collapses to a zero vector instead of reading a null pointer.
    const fw::Vec2f playerPosition = player != nullptr ? player->GetPosition() : origin;
    fw::Vec2f target = playerPosition - origin;
    fw::Vec2f aimPoint = playerPosition;
    // Aims at the nearest visible image of the player, which may lie outside the room. The aim
    // point is then taken from where the ray meets a tile, or stays at the image if it meets none.
    if (templateb::IsWrappingMode() && WrapAware && player != nullptr) {
        const fw::Vec2f image = NearestVisiblePlayerImage(playerPosition);
        target = image - origin;
        aimPoint = image;
        if (room != nullptr && target != fw::Vec2f::Zero) {
            const fw::Vec2f direction = fw::Vec2f::Normalized(target);
            const RayHit hit =
                CollisionBox::RaycastTiles(room->TileGrid(), origin, origin + direction * 5040.0f, false, true);
            if (hit.distance >= 0.0f) {
                const fw::Vec2f reached = origin + direction * (hit.distance + 8.0f);
                // Folds the point back into the room. The second fmod handles negatives: X -20
                // stays -20, becomes 316 after adding 336 and remains 316, while 700 ends at 28.
                aimPoint = {std::fmod(std::fmod(reached.X, 336.0f) + 336.0f, 336.0f),
                            std::fmod(std::fmod(reached.Y, 240.0f) + 240.0f, 240.0f)};
            }
        }
    }

    bool toPlayerPool = false;
    bool pushedReflex = false;
    // A push sets mode 5 off at once: with the timer at 0 and animation 10 set, the countdown
    // below ends in this same call. It overrides the state, death and busy checks in canStart, and
    // the shot goes to the player's pool.
    if (AttackMode == 5 && push != fw::Vec2f::Zero) {
        target = push;
        AttackTimer = 0.0f;
        SetAnimation(10);
        Engaged = true;
        canStart = true;
        toPlayerPool = true;
        pushedReflex = true;
    }
    if (Reviving && ReviveFast) {
        toPlayerPool = true;
        canStart = true;
    }

    // Read after the push above has set animation 10, so a pushed attack counts as already under
    // way.
    const bool inAttack = Animation == 10 || Animation == 14 || Animation == 18;
    if (PlayerProfile::Instance().GetGameMode() == 4) {
        const GuidePresenter& guide = GuidePresenter::Instance();
        // Low health only keeps new attacks from starting; one already in animation 10, 14 or 18
        // may finish.
        if (PlayerProfile::Instance().Health < 4 && guide.GetState() != 21 && !inAttack) {
            canStart = false;
        }
        // Returning here skips the countdown, the telegraph lines and the weapon alike, so the
        // whole attack freezes until the guide allows it.
        if (!guide.AllowsActorActions()) {
            return;
        }
    }

    bool strike = false;
    // Crossing the aim lock time from above freezes the aim.
    const auto lockAim = [&](float before) {
        // Needs the timer's value from before this step, so that the aim is taken only on the step
        // that crosses the limit: with a lock time of 0.3, going from 0.31 to 0.29 stores it and
        // the next step does not. FireWeapon reads the stored pair.
        if (before > AimLockTime && AttackTimer <= AimLockTime) {
            LockedAim = target;
            AimTargetPoint = aimPoint;
        }
    };
    // The timed countdown of modes 1 and 3: wind up when allowed, strike at 0.
    const auto timedShot = [&](bool mayWindUp) {
        // The countdown to the next shot does not run while the current one is still firing.
        if (!(AttackTimer > 0.0f && FiringTimer <= 0.0f)) {
            return;
        }
        const float before = AttackTimer;
        AttackTimer -= dt;
        // The test includes equality so that a held timer tries again. With WindUp 0.5, a step
        // from 0.51 to 0.49 that is held goes back to 0.5, and the next step crosses again.
        if (before >= WindUp && AttackTimer < WindUp) {
            const bool holds = StunTimer > 0.0f || (FrameWidth < 64 && Animation == 26) || !mayWindUp;
            if (holds) {
                AttackTimer = WindUp;
                return;
            }
            StartWindUp();
        }
        lockAim(before);
        if (AttackTimer <= 0.0f) {
            DamageTaken = 0.0f;
            SetAnimation(18);
            // Adding the interval to the small negative remainder keeps the rhythm independent of
            // frame length: -0.01 plus 2.0 gives 1.99. Behaviour 3 gets no further timed attack.
            AttackTimer = BehaviourType == 3 ? Never : AttackTimer + NextAttackInterval();
            FiringTimer = FiringTime;
            ReleaseTelegraph();
            strike = true;
        }
    };
    // Wall crawlers aim straight away from their wall.
    const auto aimAcrossWall = [&]() {
        // Returns whether the wall decided the aim, so modes 3 and 5 know when to fall back to
        // DefaultAim.
        if ((BehaviourType == 5 || BehaviourType == 7) && WallSide != 0) {
            switch (WallSide) {
                case 1: target = {0.0f, 1.0f}; break;
                case 3: target = {0.0f, -1.0f}; break;
                case 2: target = {-1.0f, 0.0f}; break;
                case 4: target = {1.0f, 0.0f}; break;
                default: break;
            }
            return true;
        }
        return false;
    };

    if (canStart) {
        // A reviving actor counts straight down to one last strike, whatever its mode. Mode 2 is
        // the exception until PhaseB is set, as its own countdown leads into that phase.
        if (Reviving && (AttackMode != 2 || PhaseB)) {
            const float before = AttackTimer;
            AttackTimer -= dt;
            lockAim(before);
            if (AttackTimer <= 0.0f) {
                if (Health > 0.0f) {
                    TakeDamage(Never, 9, fw::Vec2f::Zero);
                }
                SetAnimation(18);
                // Keeps the strike from repeating; FireWeapon finishes the revival when the firing
                // ends.
                AttackTimer = Never;
                FiringTimer = FiringTime;
                ReleaseTelegraph();
                strike = true;
            }
        } else {
            switch (AttackMode) {
                case 1: {
                    // Looked at only as the timer crosses WindUp, so losing permission later does
                    // not stop a wind-up in progress.
                    const bool allowed = (CanAct || Animation == 10 || Animation == 14) &&
                                         !(PhasePattern == 3 && PhaseB && !DashStarted) && IsClearOfEdges();
                    // Must come before timedShot, which may lock the current target. Off a wall
                    // the aim stays on the player.
                    aimAcrossWall();
                    timedShot(allowed);
                    break;
                }
                // Raises no strike: the slam does the damage, and a second weapon fires on later
                // calls through the reviving branch.
                case 2: UpdateChargeAttack(player, origin, dt); break;
                case 3: {
                    const bool lined = player != nullptr && IsLinedUp(playerPosition, origin);
                    if (!aimAcrossWall()) {
                        target = DefaultAim;
                    }
                    timedShot(lined);
                    break;
                }
                case 4: strike = UpdateSlamAttack(player, origin, dt); break;
                case 5: {
                    // A pushed actor keeps the push as its aim.
                    if (!pushedReflex) {
                        if (!aimAcrossWall()) {
                            target = DefaultAim;
                        }
                    }
                    if (Animation == 10 || Animation == 14) {
                        AttackTimer -= dt;
                        if (AttackTimer <= 0.0f) {
                            TakeDamage(Never, 9, fw::Vec2f::Zero);
                            Slam(player, origin);
                            // Leaves the timer just above WindUp, so another attack has to pass
                            // the line-up check and wind up again.
                            AttackTimer += WindUp + 0.1f;
                            ReleaseTelegraph();
                            strike = true;
                        }
                    } else if (AttackTimer > 0.0f && FiringTimer <= 0.0f) {
                        const float before = AttackTimer;
                        AttackTimer -= dt;
                        if (before >= WindUp && AttackTimer < WindUp) {
                            const bool lined = player != nullptr && IsLinedUp(playerPosition, origin);
                            // Puts the timer back on the threshold, so sight and stun are checked
                            // again on each step until the wind-up can start.
                            if (StunTimer > 0.0f || !lined) {
                                AttackTimer = WindUp;
                            } else {
                                StartWindUp();
                            }
                        }
                    }
                    break;
                }
                default: break;
            }
        }
    }

    UpdateTelegraphLines(player, room, target, origin, dt);
    FireWeapon(room, weapon, target, aimPoint, origin, strike, toPlayerPool, pushedReflex, dt);
}

// The charge starts by distance, not by time: entering TriggerRadius begins the wind-up, and its
// end costs the actor its health and sets off the slam.
void TemplateB::UpdateChargeAttack(Player* player, fw::Vec2f origin, float dt) {
    const bool windingUp = Animation == 10 || Animation == 14;
    if (!windingUp && Animation != 26 && HasAnimation(10)) {
        if (player != nullptr && (player->GetPosition() - Position).Length() <= TriggerRadius) {
            Engaged = true;
            // Marked now, while health is left, because the blow at the end of the wind-up takes
            // it away.
            if (Health > 0.0f && SecondLife && WeaponB != nullptr) {
                Reviving = true;
            }
            SetAnimation(10);
            AttackTimer = WindUp;
            StateTimer = AnimationLength(10) + (HasAnimation(22) ? AnimationLength(22) : 0.0f);
            RestartWindUpSound();
        }
        return;
    }
    if (!windingUp) {
        return;
    }
    AttackTimer -= dt;
    if (AttackTimer > 0.0f) {
        return;
    }
    TakeDamage(Never, 9, fw::Vec2f::Zero);
    Slam(player, origin);
    // Set after the fatal damage and the slam so that these values stand whatever those calls
    // changed. UpdateAttack refuses to start while DeathTimer is above 0, which would block the
    // second weapon.
    Reviving = false;
    DeathTimer = 0.0f;
    if (WeaponB != nullptr) {
        EnterPhaseB();
        StunTimer = 0.0f;
        Reviving = true;
        StunExtended = false;
    }
}

// Returns true only on the step that slams, which UpdateAttack passes on as the weapon's strike.
bool TemplateB::UpdateSlamAttack(Player* player, fw::Vec2f origin, float dt) {
    if (Animation == 10 || Animation == 14) {
        AttackTimer -= dt;
        if (AttackTimer > 0.0f) {
            return false;
        }
        DamageTaken = 0.0f;
        Slam(player, origin);
        SetAnimation(22);
        AttackTimer += NextAttackInterval();
        return true;
    }
    // The next countdown waits until animations 22 and 26 are over.
    if (Animation == 22 || Animation == 26) {
        return false;
    }
    if (AttackTimer > 0.0f) {
        AttackTimer -= dt;
    }
    if (AttackTimer <= WindUp) {
        const bool near = player != nullptr && (player->GetPosition() - Position).Length() <= TriggerRadius;
        if (!near) {
            // It waits with the timer at the wind-up until the player comes near.
            AttackTimer = WindUp;
            return false;
        }
        SetAnimation(10);
        // Restores the full wind-up, since the timer may have dropped below it on this step.
        AttackTimer = WindUp;
        StateTimer = AnimationLength(10) + AnimationLength(22);
        RestartWindUpSound();
    }
    return false;
}

void TemplateB::UpdateTelegraphLines(Player* player, Room* room, fw::Vec2f aim, fw::Vec2f origin, float dt) {
    // Cleared before the early returns so that no line from an earlier step stays behind.
    std::fill(AimDirections.begin(), AimDirections.end(), fw::Vec2f::Zero);
    const Weapon* weapon = CurrentWeapon().get();
    const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->Template() : nullptr;
    if (Animation != 14) {
        TelegraphClock = 0.0f;
        BlinkClock = 0.05f;
        BlinkOn = true;
        return;
    }
    if (weaponTemplate == nullptr || !weaponTemplate->FirstProjectileFlag || player == nullptr || room == nullptr) {
        return;
    }
    TelegraphClock += dt;
    // The lines blink during the last half second, switching every 0.05: with WindUp 1.2 this
    // starts once the clock reaches 0.7.
    if (TelegraphClock >= WindUp - 0.5f) {
        BlinkClock -= dt;
        if (BlinkClock <= 0.0f) {
            BlinkClock += 0.05f;
            BlinkOn = !BlinkOn;
        }
    }
    const fw::Vec2f playerPosition = player->GetPosition();
    const CollisionBox& hitbox = player->GetHitbox();
    const CollisionBox playerBox(playerPosition.X + hitbox.x, playerPosition.Y + hitbox.y, hitbox.width,
                                 hitbox.height);
    // The weapon may have more groups than there are line slots, so the smaller count bounds both
    // arrays.
    const std::size_t groups = std::min(AimDirections.size(), weaponTemplate->Groups.size());
    for (std::size_t k = 0; k < groups; ++k) {
        const fw::Vec2f direction = fw::Vec2f::Normalized(
            weaponTemplate->GetAimDirection(static_cast<std::int32_t>(k), aim, playerPosition, origin));
        AimDirections[k] = direction;
        float length = 0.0f;
        if (direction != fw::Vec2f::Zero) {
            const RayHit hit =
                CollisionBox::RaycastTiles(room->TileGrid(), origin, origin + direction * LineReach, false, false);
            length = hit.distance >= 0.0f ? hit.distance : LineReach;
            // The line stops at the nearer of wall and player: a wall at 120 and a hitbox at 90
            // give 90. A miss returns length itself and changes nothing.
            length = std::min(length, DistanceIntoBox(origin, direction, length, playerBox));
        }
        AimLengths[k] = length > ShortestLine ? length : 0.0f;
    }
}

// Called on steps without a strike too, because the weapon needs dt to carry on its burst and the
// firing timer has to run out.
void TemplateB::FireWeapon(Room* room, const std::shared_ptr<Weapon>& weapon, fw::Vec2f target, fw::Vec2f aimPoint,
                     fw::Vec2f origin, bool strike, bool toPlayerPool, bool pushedReflex, float dt) {
    const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->Template() : nullptr;
    const bool busy = IsWeaponBusy(weapon.get());
    // The locked aim applies while the weapon is busy or the timer is at or below AimLockTime; a
    // lock time of 0 turns it off.
    const bool lockHolds = AimLockTime > 0.0f && (busy || AttackTimer <= AimLockTime);
    const fw::Vec2f aim = lockHolds ? LockedAim : target;
    const fw::Vec2f point = lockHolds ? AimTargetPoint : aimPoint;
    // With FixedBurstAim the aim is taken at the strike and then held for the burst; otherwise it
    // is refreshed on each step.
    if (!FixedBurstAim || !(busy || FiringTimer > 0.0f) || strike) {
        BurstAim = aim;
        AimTargetPoint = point;
    }

    const bool trigger = FiringTimer > 0.0f || strike;
    const bool carries = weaponTemplate != nullptr && weaponTemplate->ActorFlag;
    const std::int32_t launchMode = pushedReflex ? 1 : (Reviving && ReviveFast ? 2 : 0);
    ProjectileManager& projectiles = ProjectileManager::Instance();
    ProjectilePool& pool = toPlayerPool ? projectiles.playerPool : projectiles.enemyPool;
    // Without a weapon the firing time still runs out and ends the attack.
    const FireResult result =
        weapon == nullptr ? FireResult::None
                          : weapon->Fire(trigger, &pool, room, carries ? Reward : 0, launchMode, ChillTimer > 0.0f,
                                         origin, origin, BurstAim, AimTargetPoint, dt);
    const bool fired = result.state != 0;
    // The reward travels with the first shot that leaves, then is cleared so that it is not handed
    // out twice.
    if (carries && fired) {
        Reward = 0;
    }

    SoundManager& sounds = SoundManager::Instance();
    if (fired) {
        // A timed burst keeps one sound going through its handle, while a weapon without firing
        // time sounds for each shot.
        if (FiringTime > 0.0f) {
            if (!FiringSound.IsValid()) {
                FiringSound = sounds.Play(Sound(PhaseB ? 6 : 2));
            }
        } else {
            sounds.Play(Sound(PhaseB ? 6 : 2));
        }
        ApplyRecoil(weapon, result);
    }

    bool ended = false;
    // Counted down after Fire, so the trigger is still held on the step in which the time runs
    // out.
    if (FiringTimer > 0.0f) {
        FiringTimer -= dt;
        ended = FiringTimer <= 0.0f;
        if (ended) {
            FiringTimer = 0.0f;
        }
    }
    // With no firing time the weapon's result has to end the attack: state 3 does so, and state 1
    // does if the weapon has neither a cycle pause nor repeats.
    if (FiringTime == 0.0f && weaponTemplate != nullptr) {
        const bool once = weaponTemplate->CyclePause == 0.0f && weaponTemplate->RepeatCount == 0;
        ended = ended || result.state == 3 || (result.state == 1 && once);
    }
    if (ended) {
        sounds.Play(Sound(PhaseB ? 10 : 9));
        SetAnimation(22);
        ChoosePhase(false);
        if (Reviving) {
            FinishRevive();
        }
    }
}

// Turns the weapon's result into an impulse against the shot. A speed of 0 or a duration that is
// not positive leaves the current impulse untouched.
void TemplateB::ApplyRecoil(const std::shared_ptr<Weapon>& weapon, const FireResult& result) {
    float speed = result.groupValues[0];
    const float duration = result.groupValues[1];
    if (speed == 0.0f || !(duration > 0.0f)) {
        return;
    }
    fw::Vec2f direction = -result.firstDirection;
    // On a wall only the part of the recoil across it is kept, so firing does not slide the actor
    // along the wall. Normalizing afterwards restores unit length.
    if ((BehaviourType == 5 || BehaviourType == 7) && WallSide != 0) {
        if (WallSide == 1 || WallSide == 3) {
            direction.X = 0.0f;
        } else {
            direction.Y = 0.0f;
        }
    }
    direction.Normalize();
    ImpulseA.Duration = duration;
    ImpulseA.Timer = duration;
    ImpulseA.MinimumTime = 0.0f;
    ImpulseA.CutSpeed = 0.0f;
    // A negative speed pulls the actor along with its shot: -120 for a shot to the right becomes
    // 120 to the right. The push then lasts at least the weapon's firing time, and CutSpeed is the
    // speed less its eased part at that moment.
    if (speed < 0.0f) {
        speed = -speed;
        direction = -direction;
        ImpulseA.MinimumTime = weapon->FiringTime();
        ImpulseA.CutSpeed = speed - EasingDispatcher::Ease(9, 1, ImpulseA.MinimumTime, 0.0f, speed, duration);
    }
    ImpulseA.Direction = direction;
    ImpulseA.Speed = speed;
    // The result's third value is the recoil's wall factor.
    ImpulseA.WallFactor = result.groupValues[2];
    if (EasedKnockback && KnockbackTimer > 0.0f) {
        KnockbackStagger = KnockbackTimer;
    }
}

// Returns true only when the attack is broken off; a wind-up that is merely delayed returns false.
bool TemplateB::InterruptAttack(std::int32_t reason, float extra) {
    float base = 0.1f;
    // Reason 12 acts as reason 2 from here on, but without the base delay for a reviving actor.
    if (reason == 12) {
        reason = 2;
        base = Reviving ? 0.0f : 0.1f;
    }
    if (Animation == 10 || Animation == 14) {
        // An actor already stunned does not get the extra delay again. With extra 0.3, StunTime
        // 0.5 and reason 2 on an interruptible actor the delay is 0.1 + 0.3 + 0.5 = 0.9, or 0.6 if
        // already stunned.
        float added = base + (StunTimer > 0.0f ? 0.0f : extra);
        if (reason == 2 && Interruptible) {
            added += StunTime;
        }
        AttackTimer += added;
        if (reason != 7) {
            // The telegraph is lengthened by the same amount so that it still ends with the
            // wind-up.
            StretchTelegraph(added);
            return false;
        }
        ReleaseTelegraph();
        SoundManager::Instance().StopInstance(WindUpSound, true);
        WindUpSound = FmodEventInstanceHandle::Empty;
        if (BehaviourType == 3) {
            AttackTimer = Never;
        }
        return true;
    }
    // Once firing, only reasons 7 and 2 can stop an interruptible actor; other reasons let the
    // burst go on.
    if (Animation == 18 && Interruptible && (reason == 7 || reason == 2)) {
        StopFiring(true);
        AttackTimer += reason == 2 ? StunTime : extra;
        if (BehaviourType == 3 && !Reviving) {
            AttackTimer = Never;
        }
        return true;
    }
    return false;
}

}  // namespace game

/*
 * Runs the player's close-range moves: slash, smash, dash and the strike that merges smash with
 * dash. UpdateDashMotion advances a running dash or lunge, BufferActions keeps presses made during
 * that dash, and UpdateCloseMoves then tries slash, smash and dash in that order. BufferActions
 * has to follow UpdateDashMotion, whose step flag it reads, and precede UpdateCloseMoves, which
 * overwrites the held-button fields that tell a new press from a held one. The moves exclude each
 * other through shared timers, where a value above zero means the phase is running. Each swing
 * stores its strike point and id in the player before sweeping for hits.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/services/GeometryHelpers.h"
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
#include "game/world/Player.h"

namespace game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::int32_t PlayerLayer = 0;
constexpr std::int32_t WorldLayer = 1;
constexpr std::int32_t WaterRoomKind = 10;

constexpr std::int32_t KindSlash = 0;
constexpr std::int32_t KindDashHit = 1;
constexpr std::int32_t KindSmash = 2;
constexpr std::int32_t KindSmashPress = 6;
constexpr std::int32_t KindDashStrike = 11;

constexpr float SlashReach = 16.0f;
constexpr float SlashRadius = 16.0f;
constexpr float MeleeCooldownSeconds = 0.2f;
constexpr float MeleePoseSeconds = 0.2f;
constexpr float ComboWindowSeconds = 0.5f;
// A full lunge covers about 700 * 0.05 = 35 units and a short one about 21, rounded up to whole
// steps because the last step isn't shortened.
constexpr float LungeSeconds = 0.05f;
constexpr float ShortLungeSeconds = 0.03f;
constexpr float LungeSpeed = 700.0f;
constexpr std::int32_t SlashSound = 169;

constexpr float SmashRadius = 32.0f;
constexpr float BigSmashRadius = 48.0f;
constexpr float SmashWindUp = 0.2f;
constexpr float SmashAimHold = 0.125f;
constexpr float SmashRecoverSeconds = 0.2f;
constexpr float SmashCooldownSeconds = 0.5f;
constexpr float SmashHoverSeconds = 0.2f;
constexpr std::int32_t SmashPressSound = 170;
constexpr std::int32_t BigSmashFlag = 33;

constexpr float DashDistance = 80.0f;
constexpr float DashDuration = 0.1f;
// Three times the distance in three times the time, so both kinds of dash move at 800 units per
// second.
constexpr float BonusDashDistance = 240.0f;
constexpr float BonusDashDuration = 0.3f;
constexpr float DashEndSpeed = 100.0f;
constexpr float PostDashFloatSeconds = 0.15f;
constexpr float DashCooldownSeconds = 0.5f;
constexpr float DashRecoverSeconds = 0.7f;
constexpr float DashGuardSeconds = 0.15f;
// Used for both orders of pressing: time since the dash began and time since the smash began. A
// plain dash lasts 0.1 s, so all of it counts as early, but only the first third of a bonus dash
// does.
constexpr float DashStrikeWindow = 0.1f;
constexpr float DashTrailSeconds = 0.016f;
constexpr float TimerRounding = 1e-5f;
constexpr float DownwardDashCone = 0.523f;
constexpr float DropThroughSeconds = 0.05f;
constexpr float DashStrikeRadius = 24.0f;
constexpr float DashHitRadius = 16.0f;
constexpr float DashStrikeReach = 8.0f;
constexpr std::int32_t DashSound = 171;
constexpr std::int32_t DashSplashSound = 181;
constexpr std::int32_t DashUpSplashEffect = 43;
constexpr std::int32_t DashSideSplashEffect = 48;
constexpr std::int32_t DashTrailEffect = 0;
constexpr std::int32_t DashSparkEffect = 16;
constexpr std::int32_t StrikeTrailEffect = 109;
constexpr std::int32_t StrikeSparkEffect = 110;

constexpr std::int32_t DashStrikeSound = 195;
constexpr float DashStrikeClockSeconds = 4.0f;
constexpr std::int32_t LongerDashStrikeFlag = 34;
constexpr std::int32_t ShorterDashStrikeFlag = 32;
constexpr std::int32_t DashStrikeReadyEffect = 112;
constexpr std::int32_t DashStrikeReadyTiming = 116;
constexpr std::int32_t DashStrikeDoneEffect = 113;
constexpr std::int32_t DashStrikeDoneSound = 194;

constexpr std::int32_t ShockwaveOption = 0;
constexpr std::int32_t DashStrikeOption = 11;
constexpr std::int32_t LandingAnimation = 11;
constexpr float AnimationFrameSeconds = 0.1f;
constexpr float ShockwaveSpread = 10.0f;
// Shockwaves run along the ground a little above the feet.
constexpr float ShockwaveLift = 9.0f;

constexpr std::int32_t AutoAttackPresses = 3;
constexpr float AutoAttackReach = 16.0f;

constexpr std::int32_t ClimbAnimation = 5;
constexpr std::int32_t SlideAnimation = 6;
constexpr std::int32_t RunAnimation = 4;

// Y grows downward, so right is 0, down is a quarter turn positive and up is a quarter turn
// negative.
float Angle(fw::Vec2f v) noexcept { return MathUtil::Atan2(v.Y, v.X); }

// Guards table lookups, since an id outside the database's count must not reach Get.
bool KnownEffect(std::int32_t type) { return type >= 0 && type < EffectDatabase::Instance().Count(); }

// The timer may end slightly below zero, for example 0.01 minus a step of 1/60 s, so callers must
// compare with <= 0 and not with == 0.
void CountDown(float& timer, float dt) noexcept {
    if (timer > 0.0f) {
        timer -= dt;
    }
}

void Vibrate(float strength, float seconds) {
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->Vibrate(strength, seconds);
    }
}

// The strike needs its option active and the recharge clock run out; StartDashStrike sets that
// clock again.
bool DashStrikeAllowed(float clock) {
    return PlayerProfile::Instance().IsOptionActive(DashStrikeOption) && clock <= 0.0f;
}

float SmashReach() { return PlayerProfile::Instance().IsRunFlagHeld(BigSmashFlag) ? BigSmashRadius : SmashRadius; }

// Facing 1 is left and 0 is right; a purely vertical direction keeps the current facing.
std::int32_t FacingOf(float x, std::int32_t facing) noexcept { return x < 0.0f ? 1 : (x > 0.0f ? 0 : facing); }

}  // namespace

// Moves the player by changing the position directly, without going through velocity. Dash and
// lunge both work this way, and velocity is set only when they end.
void Player::UpdateDashMotion(float dt, const Actions&, Room& room) {
    CountDown(dashCooldown, dt);
    CountDown(dashRecoverTimer, dt);
    CountDown(dashBonusWindow, dt);
    // Cleared before the dash block so that BufferActions sees a dash from this step and not from
    // an earlier one.
    dashMovedThisStep_ = false;

    if (dashTimer > 0.0f) {
        // The dash covers its distance in its duration, striking what it passes.
        // The last step covers only the time left, so the dash ends on its distance.
        position = position + dashDirection * (dashDistance / dashDuration * std::min(dt, dashTimer));
        // Stays true on the step that ends the dash, although dashTimer is then zero, so a press
        // on that last step is still buffered.
        dashMovedThisStep_ = true;
        strikePoint = position + dashDirection * DashStrikeReach;
        // A dash strike sweeps a wider circle under its own id, in addition to the ordinary dash
        // hit below.
        if (dashStrike) {
            StrikeSweep(KindDashStrike, &room, strikeId, strikePoint, dashDirection, DashStrikeRadius, fw::Vec2f::Zero);
        }
        StrikeSweep(KindDashHit, &room, dashId, strikePoint, dashDirection, DashHitRadius, fw::Vec2f::Zero);

        dashTimer -= dt;
        // A remainder below a step's rounding counts as the end (six steps of 1/60 s leave 0.1 s a
        // hair above 0 in single precision).
        if (dashTimer <= TimerRounding) {
            // The end comes after the sweeps, so the last step still strikes. The player leaves
            // with 100 units per second along the dash, and postDashFloat makes ChooseGravity pick
            // the floating gravity for the fall.
            dashTimer = 0.0f;
            dashStrike = false;
            velocity = dashDirection * DashEndSpeed;
            postDashFloat = PostDashFloatSeconds;
        }
        // StartDash sets the clock to -0.016, which delays the first trail: steps of 1/60 s give
        // about 0.0007, then 0.0173, so it appears on the second step. On the ending step
        // dashStrike is already false, so that trail is the plain one.
        dashTrailClock += dt;
        if (dashTrailClock >= DashTrailSeconds) {
            dashTrailClock -= DashTrailSeconds;
            SpawnDashTrail();
        }
    }
    StepDashStrikeClock(dt);
    // Independent of the dash, though StartDash clears lungeTimer so the two don't add up from the
    // start of a dash.
    if (lungeTimer > 0.0f) {
        position = position + lungeDirection * (LungeSpeed * dt);
        lungeTimer -= dt;
        if (lungeTimer <= 0.0f) {
            velocity = fw::Vec2f::Zero;
        }
    }
}

void Player::SpawnDashTrail() {
    RandomSource& random = RandomSource::Instance();
    const float angle = Angle(dashDirection);
    SpawnEffect(WorldLayer, dashStrike ? StrikeTrailEffect : DashTrailEffect, position, angle, 0);
    // Places a spark beside the path: a vertical offset centred on zero is rotated by the dash
    // angle and so lies across the direction of travel.
    const auto spark = [&](std::int32_t type, fw::Vec2f from, std::int32_t spread) {
        const auto r = static_cast<float>(random.NextBelow(spread));
        const fw::Vec2f offset(0.0f, r - static_cast<float>(spread) * 0.5f);
        SpawnEffect(WorldLayer, type, from + GeometryHelpers::RotateVector(offset, angle), angle, 0);
    };
    if (dashStrike) {
        spark(StrikeSparkEffect, previousPosition, 24);
        spark(StrikeSparkEffect, previousPosition, 24);
    } else {
        spark(DashSparkEffect, position, 16);
    }
}

// Runs on each motion step, dashing or not, because the recharge outlasts the dash that started
// it.
void Player::StepDashStrikeClock(float dt) {
    if (!(dashStrikeClock > 0.0f)) {
        return;
    }
    const float before = dashStrikeClock;
    dashStrikeClock -= dt;
    // The ready glow shows for as long as its effect lasts before the clock runs out.
    const float showTime = KnownEffect(DashStrikeReadyTiming)
                               ? EffectDatabase::Instance().Get(DashStrikeReadyTiming).ScaledSize()
                               : 0.0f;
    // Tests for crossing the mark, so the glow spawns once: with a show time of 0.30, going from
    // 0.31 to 0.293 triggers it and the next step doesn't. If the timing effect is unknown, the
    // mark is zero and the glow coincides with the end.
    if (before > showTime && dashStrikeClock <= showTime) {
        SpawnFollowingEffect(DashStrikeReadyEffect);
    }
    // Resting at exactly zero makes the early return above catch later steps, so the closing
    // effect and sound play once per recharge.
    if (dashStrikeClock <= 0.0f) {
        dashStrikeClock = 0.0f;
        SpawnEffect(WorldLayer, DashStrikeDoneEffect, position, 0.0f, 0);
        SoundManager::Instance().Play(DashStrikeDoneSound);
    }
}

// Turns new presses into flags that outlive the dash. Outside a dash it does nothing, and the
// start methods test the buttons themselves.
void Player::BufferActions(const Actions& actions) {
    if (!dashMovedThisStep_) {
        return;
    }
    // Presses during a dash wait for its end; a smash early in the dash only counts as a dash strike.
    if (actions.jump && !jumpHeld) {
        jumpBuffered = true;
    }
    if (actions.attack && !attackHeld) {
        attackBuffered = true;
    }
    if (actions.super && !superHeld) {
        superBuffered = true;
    }
    if (actions.smash && !smashHeld) {
        // A smash 0.05 s into the dash is dropped while the strike recharges, but one at 0.15 s
        // into a bonus dash is kept and starts an ordinary smash afterwards.
        const bool early = dashDuration - dashTimer <= DashStrikeWindow;
        if (!early || DashStrikeAllowed(dashStrikeClock)) {
            smashBuffered = true;
        }
    }
}

// Called by ApplyContacts on touching ground. It picks between a plain landing, a dash landing and
// a dash landing with shockwaves, and the last of these also sets landingLag, which holds back
// walking and jumping.
void Player::LandingImpact(Room& room, bool fromAir) {
    // ApplyContacts also calls this for a dash along the ground; returning here lets that dash go
    // on.
    if (!fromAir) {
        return;
    }
    if (!(dashTimer > 0.0f)) {
        OnLanded(false, false, room.TileGrid(), room);
        return;
    }
    // Ending the dash here skips the end branch of UpdateDashMotion, so neither the exit speed nor
    // the float is given after an impact.
    dashTimer = 0.0f;
    postDashFloat = 0.0f;
    dashStrike = false;
    if (!PlayerProfile::Instance().IsOptionActive(ShockwaveOption)) {
        OnLanded(false, true, room.TileGrid(), room);
        return;
    }
    OnLanded(true, false, room.TileGrid(), room);
    SmallSingletonD::Instance().Trigger(2, 1, 0, shakeDirection, nullptr);
    Shockwave::NextStrikeId();
    // The two waves start mirrored about the player: with a hitbox 16 wide, half is 8 and they
    // begin 2 units left and right of position.X.
    const float half = hitbox.width * 0.5f;
    const float y = position.Y + hitbox.y + hitbox.height - ShockwaveLift;
    shockwavePool.Add(shockwaveStrip, 0, position.X - ShockwaveSpread + half, y);
    shockwavePool.Add(shockwaveStrip, 1, position.X + ShockwaveSpread - half, y);
    const OptionalStrip& landing = animationFrames[LandingAnimation];
    const auto frames = landing ? static_cast<float>(landing->size()) : 1.0f;
    // The lag spans the landing animation without its last frame: five frames give 0.4 s. A
    // missing strip counts as one frame and gives no lag.
    landingLag = (frames - 1.0f) * AnimationFrameSeconds;
    room.NotifyObjects();
    ManagerS2::Instance().NotifyPlayerNotice();
    Vibrate(0.7f, 0.35f);
}

// Starts and advances the attacks for one step. The order matters: touch play fills the attack
// buffer that the slash reads, and the dash check needs the smash timer as this step's smash left
// it.
void Player::UpdateCloseMoves(float dt, const Actions& actions, Room& room) {
    const bool locked = superHitsLeft >= 1 || portalState != 0;
    // The super attack and the seat own the player: no close move starts meanwhile.
    const bool free = !locked && superDelay <= 0.0f;

    if (free) {
        TouchAutoAttack(IsTouchPlayAlt());
    }
    // Existing swings advance before new ones are added, so a swing started in this step keeps its
    // first moment.
    slashPool.Update(dt);
    if (free) {
        const bool attackPressed = actions.attack && !attackHeld;
        const bool canSlash = meleeCooldown <= 0.0f && dashTimer <= 0.0f && smashTimer <= 0.0f && smashRecover <= 0.0f;
        if ((attackPressed || attackBuffered) && canSlash) {
            Slash(room);
        } else if (attackPressed && !meleeLocked && dashTimer <= 0.0f) {
            // Keeps a press made during the cooldown or a smash. Presses during a dash are left to
            // BufferActions.
            attackBuffered = true;
        }
    }
    shockwavePool.Update(dt, room, *this);

    const bool smashPressed = actions.smash && !smashHeld;
    bool smashRan = false;
    // A positive smashTimer is enough to get in here, so a wind-up once begun carries on even if
    // the button is released.
    if (free && (smashPressed || smashBuffered || smashTimer > 0.0f) && smashCooldown <= 0.0f &&
        smashRecover <= 0.0f) {
        smashRan = true;
        Smash(actions, room);
    }
    if (smashRecover > 0.0f) {
        smashRecover -= dt;
    }
    // Drops a wind-up that could not advance in this step, for instance because the super attack
    // took over, once the button is up.
    if (!smashRan && !actions.smash) {
        smashTimer = 0.0f;
    }
    if (free) {
        // Runs after Smash so that pressing both buttons at once works: Smash has just moved
        // smashTimer from 0 to one step, which is within 0.1 s, and the dash starts as a dash
        // strike.
        TryStartDash(actions, room);
    }

    const bool heldOff = superDelay > 0.0f || locked;
    dashHeld = actions.dash;
    // While the player is held off, the buttons are recorded as released, so one still down
    // afterwards counts as a new press. During the super's hits attackHeld follows the real button
    // instead.
    attackHeld = heldOff ? false : actions.attack;
    smashHeld = heldOff ? false : actions.smash;
    if (superHitsLeft >= 1) {
        attackHeld = actions.attack;
    }
    if (GameSettings::Instance().AssistToggleA() && meleeCooldown <= 0.0f) {
        // Holding attack repeats the slash.
        attackHeld = false;
    }
}

// Simulates attack presses for touch play: once something stands in reach, it fills attackBuffered
// on three successive calls, then looks for a target again.
void Player::TouchAutoAttack(bool touchPlay) {
    if (!touchPlay) {
        return;
    }
    if (!autoAttackBurst) {
        if (autoAttackPause > 0.0f) {
            autoAttackPause -= lastStep;
            return;
        }
        reachPoint = position + lookDirection * SlashReach;
        // An actor with sight points is tested by its active circles of kind 0. One without them
        // is tested by its hurt box, which is relative to the actor and is first moved to its
        // position.
        const auto inReach = [&](const RoomActor& actor) {
            const std::span<SightPoint* const> circles = actor.GetSightPoints();
            if (circles.empty()) {
                const fw::Vec2f at = actor.GetPosition();
                const CollisionBox box = actor.GetHurtBox();
                return CollisionBox(box.x + at.X, box.y + at.Y, box.width, box.height)
                    .IntersectsCircle(reachPoint.X, reachPoint.Y, AutoAttackReach);
            }
            return std::any_of(circles.begin(), circles.end(), [&](const SightPoint* c) {
                return c != nullptr && c->Kind == 0 && c->Active &&
                       CollisionBox::CirclesOverlap(c->WorldPosition.X, c->WorldPosition.Y, c->Radius, reachPoint.X,
                                                    reachPoint.Y, AutoAttackReach);
            });
        };
        const std::span<const std::shared_ptr<RoomActor>> actors = ManagerS2::Instance().Actors();
        const bool found = std::any_of(actors.begin(), actors.end(), [&](const std::shared_ptr<RoomActor>& a) {
            return a && a->IsAlive() && a->CanBeStruck() && !a->IsAutoTargetExempt() && inReach(*a);
        });
        if (!found) {
            return;
        }
        autoAttackBurst = true;
        autoAttackCount = 0;
    }
    // The call that finds a target also gives the first press; the fourth call finds the count at
    // three and closes the burst.
    if (autoAttackCount < AutoAttackPresses) {
        attackBuffered = true;
        ++autoAttackCount;
    } else {
        autoAttackBurst = false;
        autoAttackPause = 0.0f;
    }
}

// Performs one slash: picks the combo swing, then the direction, then sweeps and perhaps lunges.
// The caller has checked cooldown, dash and smash.
void Player::Slash(Room& room) {
    attackBuffered = false;
    meleeCooldown = MeleeCooldownSeconds;
    meleePoseTimer = MeleePoseSeconds;
    // Slashes less than 0.5 s apart alternate between strips 0 and 1; after a longer gap the combo
    // restarts at 0.
    if (comboWindow <= 0.0f) {
        comboIndex = 0;
        comboAlternate = false;
    } else {
        comboAlternate = !comboAlternate;
        comboIndex = (comboIndex + 1) % 2;
    }
    comboWindow = ComboWindowSeconds;
    smashTimer = 0.0f;

    fw::Vec2f direction = lookDirection;
    // State 3 is clinging to a wall: the slash goes up while climbing, down while sliding, and
    // otherwise away from the wall, since wallSide is the wall's outward normal.
    if (state == 3) {
        direction = moveAnimation == ClimbAnimation   ? fw::Vec2f(0.0f, -1.0f)
                    : moveAnimation == SlideAnimation ? fw::Vec2f(0.0f, 1.0f)
                                                      : fw::Vec2f(wallSide, 0.0f);
    }
    ValidateLockedTarget();
    std::optional<fw::Vec2f> aimPoint;
    const std::shared_ptr<RoomActor> locked = lockedTarget.lock();
    const std::shared_ptr<RoomActor> front = aimTargetFront.lock();
    // A circle is preferred to an actor's plain position, even when the circle is the front
    // target's and the position the locked target's. With none of the four, the direction chosen
    // above stays.
    if (const SightPoint* circle = OwnerCircle(lockedTargetOwner)) {
        aimPoint = circle->WorldPosition;
    } else if (const SightPoint* frontCircle = OwnerCircle(aimTargetFrontOwner)) {
        aimPoint = frontCircle->WorldPosition;
    } else if (locked) {
        aimPoint = locked->GetPosition();
    } else if (front) {
        aimPoint = front->GetPosition();
    }
    if (aimPoint) {
        // Standing exactly on the aim point leaves a zero direction, which can't be normalised and
        // starts no lunge below.
        direction = WrapNearest(*aimPoint) - position;
        if (direction != fw::Vec2f::Zero) {
            direction.Normalize();
        }
    }

    slashPool.Add(slashStrips[static_cast<std::size_t>(comboIndex)], Angle(direction));
    // Reach and radius are both 16, so the circle spans from the player's position to 32 units
    // ahead.
    strikePoint = position + direction * SlashReach;
    slashId = Shockwave::NextStrikeId();
    StrikeSweepWrapped(KindSlash, &room, slashId, strikePoint, direction, SlashRadius, fw::Vec2f::Zero);
    SoundManager::Instance().Play(SlashSound);
    // Stops the fall for a moment; airTurned makes MoveInAir use slowAirSpeed from here on.
    if (state == 2) {
        velocity.Y = 0.0f;
        airTurned = true;
    }
    if (locked && lungeTimer <= 0.0f && dashTimer <= 0.0f) {
        lungeDirection = direction;
        if (direction != fw::Vec2f::Zero) {
            lungeTimer = LungeSeconds;
            if (state != 3) {
                facing = FacingOf(direction.X, facing);
            }
        }
    }
}

// Called on each step of a smash. The first call makes the press hit, later ones advance the
// wind-up, and the call that reaches 0.2 s hands over to SmashStrike. During a dash it turns into
// a dash strike at once.
void Player::Smash(const Actions& actions, Room& room) {
    const fw::Vec2f direction = lookDirection;
    if (dashTimer > 0.0f) {
        // During a dash the smash only goes on as the dash's strike, early in the dash.
        const bool early = dashDuration - dashTimer <= DashStrikeWindow;
        // Returning here leaves smashBuffered set, so a press kept during the dash starts its
        // smash when the dash is over.
        if (!(actions.dash && early && DashStrikeAllowed(dashStrikeClock))) {
            return;
        }
        StartDashStrike();
    } else {
        dashStrike = false;
    }

    const bool smashPressed = actions.smash && !smashHeld;
    if ((smashPressed || smashBuffered) && smashTimer <= 0.0f) {
        smashUpward = direction.Y < 0.0f;
        strikePoint = position + direction * 16.0f;
        smashDirection = direction;
        // This id lasts for the whole smash: SmashStrike and the sweeps of a dash strike pass it
        // on instead of drawing a new one.
        strikeId = Shockwave::NextStrikeId();
        StrikeSweepWrapped(KindSmashPress, &room, strikeId, strikePoint, direction, SmashReach(), fw::Vec2f::Zero);
        if (dashStrike) {
            slashPool.Add(smashUpward ? dashStrikeStripUp : dashStrikeStripSide, Angle(direction));
        }
        loopSoundB = SoundManager::Instance().Play(SmashPressSound);
    }

    if (state == 2) {
        velocity.Y = 0.0f;
        airTurned = true;
    }
    // The aim follows the look direction for the first 0.125 s and is then fixed, while
    // smashUpward keeps its value from the press.
    if (smashTimer <= SmashAimHold) {
        smashDirection = direction;
    }
    const float before = smashTimer;
    smashTimer += lastStep;
    smashBuffered = false;

    // The dash itself carries the strike, so there is no wind-up; the recovery blocks further
    // slashes, smashes and dashes for 0.2 s.
    if (dashStrike) {
        smashTimer = 0.0f;
        smashRecover = SmashRecoverSeconds;
        return;
    }
    if (before < SmashWindUp && smashTimer >= SmashWindUp) {
        smashTimer = 0.0f;
        smashRecover = SmashRecoverSeconds;
        if (smashCooldown <= 0.0f && dashTimer <= 0.0f) {
            SmashStrike(actions.hold, room);
        }
    }
}

// Delivers the wound-up blow and decides what the body does next: a hit hovers in place, a miss
// may lunge.
void Player::SmashStrike(bool hold, Room& room) {
    smashCooldown = SmashCooldownSeconds;
    ValidateLockedTarget();
    const bool big = PlayerProfile::Instance().IsRunFlagHeld(BigSmashFlag);
    const AnimatedStrip& strip =
        big ? (smashUpward ? bigSmashStripUp : bigSmashStripSide) : (smashUpward ? smashStripUp : smashStripSide);
    slashPool.Add(strip, Angle(smashDirection));
    strikePoint = position + smashDirection * 16.0f;
    const fw::Vec2f aimPoint = dashTarget.lock() ? dashTargetPosition : fw::Vec2f::Zero;
    const bool hit = StrikeSweepWrapped(KindSmash, &room, strikeId, strikePoint, smashDirection, SmashReach(), aimPoint);
    if (hit) {
        SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
        Vibrate(0.7f, 0.35f);
    } else {
        SmallSingletonD::Instance().Trigger(1, 1, 0, fw::Vec2f::Zero, nullptr);
    }
    if (state == 2) {
        velocity.Y = 0.0f;
        airTurned = true;
    }
    // The hover makes ChooseGravity return zero for 0.2 s.
    if (hit) {
        hoverTimer = SmashHoverSeconds;
        return;
    }
    if (lungeTimer > 0.0f || dashTimer > 0.0f) {
        return;
    }
    if (lockedTarget.lock()) {
        lungeDirection = fw::Vec2f::Normalized(smashDirection);
        lungeTimer = LungeSeconds;
        if (state != 3) {
            facing = FacingOf(lungeDirection.X, facing);
        }
        return;
    }
    // Without a locked target, the lunge follows the aim in the air, on a wall, or when aiming up
    // while not running. On the ground it otherwise goes the way the player faces, or nowhere
    // beside an interact target.
    if (state != 0 || (smashDirection.Y < 0.0f && moveAnimation != RunAnimation)) {
        lungeDirection = smashDirection;
    } else if (interactTarget != nullptr) {
        lungeDirection = fw::Vec2f::Zero;
    } else {
        lungeDirection = fw::Vec2f(facing == 1 ? -1.0f : 1.0f, 0.0f);
    }
    lungeDirection = fw::Vec2f::Normalized(lungeDirection);
    // Holding position keeps the direction but starts no timer, so the player stays put.
    if (!hold) {
        lungeTimer = ShortLungeSeconds;
    }
}

// Starts a dash if the press, cooldown and smash state allow it; otherwise it may keep the press
// in dashBuffered.
bool Player::TryStartDash(const Actions& actions, Room& room) {
    const bool pressed = actions.dash && !dashHeld;
    // An open bonus window overrides the cooldown, so a bonus dash can follow directly on another
    // dash.
    const bool cooled = dashCooldown <= 0.0f || dashBonusWindow > 0.0f;
    const bool earlySmash = smashTimer > 0.0f && smashTimer <= DashStrikeWindow;
    const bool strikeReady = DashStrikeAllowed(dashStrikeClock);
    // A running smash blocks the dash unless the two can merge: the smash is at most 0.1 s old,
    // still held, and the strike is ready.
    const bool smashAllows = smashTimer <= 0.0f || (earlySmash && strikeReady && actions.smash);
    if (dashTimer <= 0.0f && (pressed || dashBuffered) && cooled && smashRecover <= 0.0f && smashAllows) {
        StartDash(smashTimer > 0.0f, room);
        return true;
    }
    // A press during the cooldown is dropped, not buffered.
    if (pressed && cooled) {
        // Kept for when the smash is over, unless it could only have been a dash strike.
        dashBuffered = !(earlySmash && !strikeReady);
    }
    return false;
}

// Settles distance, duration and direction, then starts the timers. The tests on state,
// dashBonusWindow and smashTimer need their old values, which is why those fields change late.
void Player::StartDash(bool withStrike, Room& room) {
    PlayerProfile& profile = PlayerProfile::Instance();
    dashBuffered = false;
    if (GameSettings::Instance().AssistToggleC()) {
        hitGraceTimer = DashGuardSeconds;
    }
    EffectsManager::Instance().Layer(PlayerLayer).Clear();
    dashId = Shockwave::NextStrikeId();
    const bool bonus = dashBonusWindow > 0.0f;
    dashDistance = bonus ? BonusDashDistance : DashDistance;
    dashDuration = bonus ? BonusDashDuration : DashDuration;
    dashDirection = lookDirection;
    velocity.Y = 0.0f;
    airTurned = false;
    apexHangTimer = 0.0f;
    dashTrailClock = -DashTrailSeconds;
    lungeTimer = 0.0f;

    const fw::Vec2f look = fw::Vec2f::Normalized(lookDirection);
    const bool straightDown =
        look != fw::Vec2f::Zero && std::acos(std::clamp(look.Y, -1.0f, 1.0f)) < DownwardDashCone;
    if (straightDown) {
        dashDirection = fw::Vec2f(0.0f, 1.0f);
        float nudge = 0.0f;
        const bool drops = CollisionBox::ProbeLedge(hitbox, position, look.X, room.TileGrid(), nudge);
        if (drops) {
            position.X += nudge;
            dropThroughTimer = DropThroughSeconds;
        }
        // The dash is stretched to reach the ground at the usual speed: 200 units to the ground
        // give 200 / 80 * 0.1 = 0.25 s. Nearer ground still gets the full 80.
        if (profile.IsOptionActive(ShockwaveOption)) {
            const float ground = CollisionBox::DistanceToGround(hitbox, position, room.TileGrid(), drops);
            dashDistance = std::max(ground, DashDistance);
            dashDuration = dashDistance / DashDistance * DashDuration;
        }
    } else {
        // A living dive target replaces the look direction, unless the player is exactly on it.
        if (const std::shared_ptr<RoomActor> dive = diveTarget.lock(); dive && dive->IsAlive()) {
            const fw::Vec2f toward = diveTargetPosition - position;
            if (toward != fw::Vec2f::Zero) {
                dashDirection = fw::Vec2f::Normalized(toward);
            }
        }
        if (state == 3 && dashDirection.X * wallSide < 0.0f) {
            // Into the wall: only the vertical part is left.
            dashDirection.X = 0.0f;
            if (dashDirection.Y == 0.0f) {
                dashDirection.Y = moveAnimation == ClimbAnimation ? -1.0f : 1.0f;
            }
        } else if (state == 0 && dashDirection.Y > 0.0f) {
            // A dash from the ground has no downward part; if nothing sideways is left, it goes
            // the way the player faces.
            dashDirection.Y = 0.0f;
            if (dashDirection.X == 0.0f) {
                dashDirection.X = facing == 1 ? -1.0f : 1.0f;
            }
        }
        // Removing a component shortens the vector: (0.6, 0.8) becomes (0.6, 0), which would cover
        // 48 units instead of 80.
        if (dashDirection != fw::Vec2f::Zero) {
            dashDirection.Normalize();
        }
    }
    const float angle = Angle(dashDirection);

    // Needs the final dashDirection, which StartDashStrike passes on. The strike id is still the
    // one from the smash press.
    if (withStrike) {
        StartDashStrike();
        smashUpward = dashDirection.Y < 0.0f;
        slashPool.Add(smashUpward ? dashStrikeStripUp : dashStrikeStripSide, angle);
        strikePoint = position + dashDirection * 16.0f;
    } else {
        dashStrike = false;
    }
    smashTimer = 0.0f;
    smashRecover = 0.0f;
    if (state != 3) {
        facing = FacingOf(dashDirection.X, facing);
    }

    float groundTop = 0.0f;
    if (state == 0 && FeetOnMainFloor(room, groundTop)) {
        // A splash where the dash leaves the water's surface; none for a dash down into it.
        const float turn = angle < 0.0f ? angle + 2.0f * Pi : angle;
        // With Y downward, straight up is 270 degrees here, so upward spans 225 to 315. Sideways
        // lies within 45 degrees of either horizontal.
        const bool upward = turn > 5.0f * Pi / 4.0f && turn < 7.0f * Pi / 4.0f;
        const bool sideways = turn < Pi / 4.0f || turn > 7.0f * Pi / 4.0f || (turn > 3.0f * Pi / 4.0f && turn < 5.0f * Pi / 4.0f);
        if (upward || sideways) {
            const fw::Vec2f at(position.X, groundTop - 4.0f);
            Effect* splash = upward ? SpawnEffect(WorldLayer, DashUpSplashEffect, at, 0.0f, 0)
                                    : SpawnEffect(WorldLayer, DashSideSplashEffect, at, 0.0f, facing == 1 ? 1 : 0);
            if (splash != nullptr && room.Kind() == WaterRoomKind) {
                splash->ClipHorizontally(112.0f, 224.0f);
            }
            SoundManager::Instance().Play(DashSplashSound);
        }
    }

    moveAnimation = StandingAnimation;
    // Set after the wall and ground tests above, which depend on the state the dash started from.
    state = 2;
    slashPool.Add(dashSlashStrip, angle);
    // Counted from the start of the dash, so a plain dash leaves 0.4 s to wait after it ends and a
    // bonus dash 0.2 s.
    dashCooldown = DashCooldownSeconds;
    dashRecoverTimer = DashRecoverSeconds;
    dashTimer = dashDuration;
    // Closing the window limits the bonus to one dash.
    dashBonusWindow = 0.0f;
    SoundManager::Instance().Play(DashSound);
}

void Player::StartDashStrike() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    dashStrike = true;
    dashStrikeClock = DashStrikeClockSeconds;
    // The recharge is 4 s, 6 s with the longer flag, 2 s with the shorter one, and 4 s again with
    // both.
    if (profile.IsRunFlagHeld(LongerDashStrikeFlag)) {
        dashStrikeClock += 2.0f;
    }
    if (profile.IsRunFlagHeld(ShorterDashStrikeFlag)) {
        dashStrikeClock -= 2.0f;
    }
    SoundManager::Instance().Play(DashStrikeSound);
    SmallSingletonC::Instance().SelectEntries(3, 3, false);
    SmallSingletonD::Instance().Trigger(1, 1, 0, dashDirection, nullptr);
}

}  // namespace game

/*
 * Runs one simulation step for the player, in an order that matters. Bad input vectors are cleaned
 * first, then timers, dash, lift, jumping, wall moves and horizontal motion set up the velocity,
 * which is integrated and swept against the room from the step's starting point. Contacts, room
 * objects, weapon, seat, harm, animation and effects come after the sweep, so they work from the
 * settled position. The jump button's last state is stored between steps to tell a fresh press
 * from a held one.
 */
#include <cmath>

#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr float DoorHitRadius = 672.0f;
constexpr float DoorHitDamage = 11.0f;
constexpr std::int32_t DoorHitKind = 3;

bool IsFinite(fw::Vec2f v) noexcept { return std::isfinite(v.X) && std::isfinite(v.Y); }

fw::Vec2f FiniteOrZero(fw::Vec2f v) noexcept { return IsFinite(v) ? v : fw::Vec2f::Zero; }

// A timer that has run out may rest slightly below zero, since nothing clamps it: 0.01 with a step
// of 0.016 ends at -0.006. Test such timers with "greater than zero", not for equality.
void CountDown(float& timer, float dt) noexcept {
    if (timer > 0.0f) {
        timer -= dt;
    }
}

}  // namespace

void Player::Update(float dt, float dtReal, fw::Vec2f move, fw::Vec2f aim, fw::Vec2f stick, const Actions& actions,
                    Room& room) {
    move = FiniteOrZero(move);
    aim = FiniteOrZero(aim);
    stick = FiniteOrZero(stick);
    // Runs on real time and before the early return, so the flash goes on while dt is zero.
    StepHitFlash(dtReal);
    // Written as a negated comparison so that a NaN step is turned away as well as zero and
    // negative ones.
    if (!(dt > 0.0f)) {
        return;
    }

    lastStep = dt;
    moveAnimation = StandingAnimation;
    previousPosition = position;
    const fw::Vec2f start = position;
    // Must run before jumpHeld is stored further down, because its landing lag branch compares
    // this step's button with the previous one.
    StepTimers(dt, actions.jump, room);
    UpdateDashMotion(dt, actions, room);

    const bool liftRoom = PlayerProfile::Instance().GameMode == BaseLevel && room.TemplateIndex() > 0;
    if (liftRoom) {
        UpdateLift(move, dt);
    }
    const fw::Vec2f gravity = liftRoom ? fw::Vec2f::Zero : ChooseGravity();

    // The super attack's hits and the seat take the controls away; a seated player stays put.
    const bool locked = superHitsLeft >= 1 || portalState != 0;
    // The lock clears jump in this copy alone. The dash, the gun and the close moves still get the
    // original actions.
    Actions steered = actions;
    fw::Vec2f steer = move;
    if (locked) {
        steer = fw::Vec2f::Zero;
        steered.jump = false;
    }
    BufferActions(steered);

    fw::Vec2f acceleration = gravity;
    if (!locked) {
        Jump(steer, steered, gravity, acceleration, dt, room);
    }
    if (state == 3) {
        WallActions(steer, actions.hold, dt);
    }
    // Lowered after Jump rather than in StepTimers, so this step's countdown has not yet been
    // applied when Jump runs.
    if (coyoteTimer > 0.0f) {
        coyoteTimer -= dt;
    }
    MoveHorizontally(steer, actions.hold, dt);
    if (portalState != 0) {
        acceleration = fw::Vec2f::Zero;
        velocity = fw::Vec2f::Zero;
    }
    Integrate(acceleration, dt);
    EndRise(steered.jump, start, dt);

    const SweepResult contact = Sweep(start, room);
    position = contact.position;
    WrapAtEdges(room);
    const bool onGround = ApplyContacts(contact, room);
    StepHarmfulFloor(onGround, dt, room);

    // Stores the real button, not the steered one: a jump held throughout a lock does not count as
    // a fresh press afterwards.
    jumpHeld = actions.jump;
    previousState = state;

    TouchRoomObjects(locked, room);
    UpdateGun(dt, dtReal, aim, stick, actions, room);
    ChooseInteractTarget(room);
    UpdateCloseMoves(dt, actions, room);
    UpdateZones(room);
    UpdateExits(room);
    UpdateSeat(dt, room);
    TakeTouchHarm();
    ChooseAnimation(steer, room, dt);
    SpawnMovementEffects(dt, room);
    SpawnTrail(dt);
    UpdateStatusIcons(dt);
}

void Player::StepTimers(float dt, bool jump, Room& room) {
    CountDown(wallGrabTimer, dt);
    CountDown(dropThroughTimer, dt);
    CountDown(wallJumpPushTimer, dt);
    CountDown(restrikeTimer, dt);
    if (landingLag > 0.0f) {
        landingLag -= dt;
        // A jump pressed during the landing lag is done when the lag ends.
        if (jump && !jumpHeld) {
            jumpBuffered = true;
        }
    }
    StepInvulnerability(dt);
    CountDown(jumpStartTimer, dt);
    if (meleeCooldown > 0.0f) {
        meleeCooldown -= dt;
        if (meleeCooldown <= 0.0f) {
            meleeLocked = false;
        }
    }
    CountDown(smashCooldown, dt);
    CountDown(meleePoseTimer, dt);
    CountDown(comboWindow, dt);
    // The doors are hit on each step while the timer runs, including the one in which it reaches
    // zero, so the number of hits depends on the step length.
    if (doorBreakTimer > 0.0f) {
        doorBreakTimer -= dt;
        room.HitDoors(DoorHitKind, Room::Centre.X, Room::Centre.Y, DoorHitRadius, DoorHitDamage);
    }
    CountDown(superRecoverTimer, dt);
    CountDown(postDashFloat, dt);
    CountDown(hitGraceTimer, dt);
}

// Returns null for a type outside the database, so callers must check the result before using it.
Effect* Player::SpawnEffect(std::int32_t layer, std::int32_t type, fw::Vec2f at, float angle, std::int32_t flip) {
    if (type < 0 || type >= EffectDatabase::Instance().Count()) {
        return nullptr;
    }
    return &EffectsManager::Instance().Layer(layer).Spawn(type, at, angle, 0.0f, flip, false, 0);
}

}  // namespace game

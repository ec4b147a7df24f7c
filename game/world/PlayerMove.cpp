/*
 * Moves the player through a step: gravity, jumps, wall moves and walking feed Integrate, Sweep
 * checks the path against the room's tiles, and ApplyContacts turns the result into a new state.
 * State is 0 on the ground, 1 rising in a jump, 2 otherwise airborne and 3 on a wall, with
 * previousState for comparison. EndRise provisionally puts a grounded or clinging player in the
 * air, so the sweep and ApplyContacts must follow it to restore ground or wall. Timers such as
 * coyoteTimer and wallGrabTimer carry decisions over to later steps.
 */
#include <algorithm>
#include <cmath>

#include "game/core/EasingCurves.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t FirstWrappingLevel = 6;
constexpr std::int32_t LastWrappingLevel = 7;
constexpr std::int32_t WaterRoomKind = 10;
constexpr std::int32_t WorldLayer = 1;
constexpr float RunSpeed = 150.0f;
constexpr float ClimbSpeed = 100.0f;
constexpr float WallGrabSeconds = 0.125f;
constexpr float CoyoteSeconds = 0.15f;
constexpr float JumpStartSeconds = 0.15f;
constexpr float ApexHangSeconds = 0.05f;
// At run speed this pushes the player about 15 units off the wall.
constexpr float WallJumpPushSeconds = 0.1f;
constexpr float DropThroughSeconds = 0.2f;
constexpr float DropThroughInput = 0.45f;
constexpr float FallSpeedCap = 285.0f;
// Sideways speed lost per second: the 100 left over from a dash is gone after a third of a second.
constexpr float DriftDecay = 300.0f;
constexpr float KnockbackSpeed = 350.0f;
constexpr float KnockbackSeconds = 0.25f;
constexpr float PostKnockbackFloat = 0.15f;
// A jump beside a wall must drift this far sideways before it can cling; at run speed that takes
// about 0.05 s.
constexpr float WallGrabDrift = 8.0f;
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// Level 1 is wider than a room: walking past one side brings the player in at the other.
constexpr float BaseLevelLeft = -72.0f;
constexpr float BaseLevelRight = 408.0f;
constexpr float HazardSeconds = 1.0f;
constexpr std::int32_t HazardSourceKind = 6;
constexpr float SplashClipLeft = 112.0f;
constexpr float SplashClipRight = 224.0f;

constexpr std::int32_t WallJumpEffect = 7;
constexpr std::int32_t WallJumpSound = 163;
constexpr std::int32_t SplashEffect = 43;
constexpr std::int32_t SplashSound = 184;
constexpr std::int32_t RunJumpEffect = 6;
constexpr std::int32_t StandJumpEffect = 5;
constexpr std::int32_t JumpSound = 161;
constexpr std::int32_t AirJumpEffect = 8;
constexpr std::int32_t AirJumpSound = 162;

constexpr std::int32_t ClimbAnimation = 5;
constexpr std::int32_t SlideAnimation = 6;
constexpr std::int32_t RunAnimation = 4;
constexpr std::int32_t RunIntoWallAnimation = 9;

float Sign(float v) noexcept { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

bool IsWrappingLevel(std::int32_t level) noexcept { return level == FirstWrappingLevel || level == LastWrappingLevel; }

}  // namespace

// True with the feet at most 4 units above the main floor: for a top at 200, feet at 196 count and
// at 195 don't. When the level and room don't qualify, groundTop is left unset, so callers read it
// only after a true result.
bool Player::FeetOnMainFloor(const Room& room, float& groundTop) const {
    if (PlayerProfile::Instance().GameMode != BaseLevel && room.Kind() != WaterRoomKind) {
        return false;
    }
    groundTop = static_cast<float>(CollisionBox::GroundTopAtCentre(room.TileGrid()));
    return position.Y + hitbox.y + hitbox.height >= groundTop - 4.0f;
}

// Besides choosing, this counts down the hover and switches a clinging player to the slide
// animation, so it should run once per step.
fw::Vec2f Player::ChooseGravity() {
    const bool hovering = hoverTimer > 0.0f;
    if (hovering) {
        hoverTimer -= lastStep;
    }
    if (dashTimer > 0.0f || hovering) {
        return fw::Vec2f::Zero;
    }
    if (state == 2) {
        // Swinging, winding up a smash or having just dashed softens the fall but not the rise,
        // since velocity.Y must not be negative.
        const bool floating = slashPool.Count() >= 1 || smashTimer > 0.0f || postDashFloat > 0.0f;
        return velocity.Y >= 0.0f && floating ? gravityFloat : gravityFall;
    }
    if (state == 3) {
        if (wallGrabTimer > 0.0f) {
            return fw::Vec2f::Zero;
        }
        moveAnimation = SlideAnimation;
        return gravityWall;
    }
    // Reached in states 0 and 1, so the rising part of a jump uses this gravity too.
    return gravityGround;
}

// Handles jump pressed with the stick down on a ledge. True tells Jump that the press is used up;
// false leaves it to become an ordinary jump.
bool Player::DropThrough(fw::Vec2f move, const Actions& actions, Room& room) {
    if (state != 0 || !actions.jump || !(move.Y > DropThroughInput) || actions.hold || landingLag > 0.0f) {
        return false;
    }
    float nudge = 0.0f;
    if (!CollisionBox::ProbeLedge(hitbox, position, move.X, room.TileGrid(), nudge)) {
        return false;
    }
    position.X += nudge;
    jumpBuffered = false;
    // Sweep uses its drop-through mode while this timer runs.
    dropThroughTimer = DropThroughSeconds;
    droppingThrough = true;
    return true;
}

// Integrate multiplies acceleration by dt, so the scale cancels out: at dt 1/30 the factor is 0.5,
// and half of 1/30 gives 1/60 of jumpImpulse, as at 60 steps a second. dt must be above zero.
void Player::StartJump(fw::Vec2f& acceleration, fw::Vec2f gravity, float dt) {
    // The impulse changes the vertical speed by the same amount whatever the step.
    acceleration = jumpImpulse * ((1.0f / 60.0f) / dt) + gravity;
    state = 1;
    jumpStartTimer = JumpStartSeconds;
    apexHangTimer = ApexHangSeconds;
    // Counting drift from zero keeps a jump beside a wall from clinging to it straight away.
    airDrift = 0.0f;
    velocity.Y = 0.0f;
    droppingThrough = false;
    jumpBuffered = false;
}

void Player::WallJump(fw::Vec2f& acceleration, fw::Vec2f gravity, float dt) {
    StartJump(acceleration, gravity, dt);
    coyoteTimer = 0.0f;
    const bool fromRightWall = wallSide < 0.0f;
    SpawnEffect(WorldLayer, WallJumpEffect, {fromRightWall ? wallX - 1.0f : wallX, position.Y}, 0.0f,
                fromRightWall ? 1 : 0);
    wallJumpPushTimer = WallJumpPushSeconds;
    // wallSide points away from the wall and becomes the direction of the push in
    // MoveHorizontally, so it must be copied before it is cleared.
    moveInput = wallSide;
    wallSide = 0.0f;
    SoundManager::Instance().Play(WallJumpSound);
}

// Tries the jumps in order: drop through a ledge, jump off a wall, then jump from the ground or
// the air.
void Player::Jump(fw::Vec2f move, const Actions& actions, fw::Vec2f gravity, fw::Vec2f& acceleration, float dt,
                  Room& room) {
    if (DropThrough(move, actions, room)) {
        return;
    }
    if (!((actions.jump && !jumpHeld) || jumpBuffered)) {
        return;
    }
    if (state == 3) {
        WallJump(acceleration, gravity, dt);
        return;
    }
    // A buffered jump outlives a refusal here, because in this file it is cleared only by
    // StartJump and DropThrough.
    if (!(state == 0 || coyoteTimer > 0.0f || airJumpReady) || landingLag > 0.0f) {
        return;
    }
    // Within the coyote time the jump still counts as a ground jump and doesn't use up
    // airJumpReady.
    const bool airJump = state != 0 && !(coyoteTimer > 0.0f);
    if (airJump) {
        airJumpReady = false;
    }
    if (wallSide != 0.0f && coyoteTimer > 0.0f) {
        // Just off a wall: still a wall jump.
        WallJump(acceleration, gravity, dt);
        return;
    }
    StartJump(acceleration, gravity, dt);
    SoundManager& sounds = SoundManager::Instance();
    if (airJump) {
        SpawnEffect(WorldLayer, AirJumpEffect, position, 0.0f, 0);
        sounds.Play(AirJumpSound);
        return;
    }
    float groundTop = 0.0f;
    if (airJumpReady && FeetOnMainFloor(room, groundTop)) {
        if (Effect* splash = SpawnEffect(WorldLayer, SplashEffect, {position.X, groundTop - 4.0f}, 0.0f, 0);
            splash != nullptr && room.Kind() == WaterRoomKind) {
            splash->ClipHorizontally(SplashClipLeft, SplashClipRight);
        }
        sounds.Play(SplashSound);
        return;
    }
    if (move.X != 0.0f) {
        SpawnEffect(WorldLayer, RunJumpEffect, position, 0.0f, facing == 1 ? 1 : 0);
    } else {
        SpawnEffect(WorldLayer, StandJumpEffect, position, 0.0f, 0);
    }
    sounds.Play(JumpSound);
}

// Holding or climbing renews the grab timer, which keeps wall gravity at zero. With no input the
// timer isn't renewed, and once it has run out ChooseGravity lets the player slide.
void Player::WallActions(fw::Vec2f move, bool hold, float dt) {
    if (hold) {
        velocity.Y = 0.0f;
        wallGrabTimer = WallGrabSeconds;
        moveAnimation = StandingAnimation;
    } else if (move.Y < 0.0f) {
        position.Y -= ClimbSpeed * dt;
        velocity.Y = 0.0f;
        wallGrabTimer = WallGrabSeconds;
        moveAnimation = ClimbAnimation;
    } else if (move.Y > 0.0f) {
        wallGrabTimer = 0.0f;
        moveAnimation = SlideAnimation;
    }
}

// The branches go by priority: the push after a wall jump, walking, clinging, then air control.
void Player::MoveHorizontally(fw::Vec2f move, bool hold, float dt) {
    if (wallJumpPushTimer > 0.0f && !hold) {
        // The stick is ignored during the push; otherwise holding toward the wall would bring the
        // player straight back to it.
        position.X += RunSpeed * dt * moveInput;
        facing = moveInput > 0.0f ? 0 : 1;
        return;
    }
    if (state == 0 && !hold && landingLag <= 0.0f) {
        const float speed = smashTimer > 0.0f ? slowAirSpeed : RunSpeed;
        const float input = Sign(move.X);
        if (input != 0.0f) {
            position.X += input * speed * dt;
            facing = input < 0.0f ? 1 : 0;
            moveInput = input;
            moveAnimation = RunAnimation;
        } else {
            moveInput = 0.0f;
        }
        return;
    }
    // Exact comparison works because ApplyContacts copied wallX from position.X.
    if (previousState == 3 && position.X == wallX) {
        // Pushing away from the wall lets go and falls through to MoveInAir in the same step.
        if (Sign(move.X) == wallSide && wallSide != 0.0f && !hold) {
            state = 2;
        } else {
            // Pressed into the wall, so that the sweep keeps finding it.
            position.X -= RunSpeed * dt * wallSide;
            return;
        }
    }
    if (state != 0 && wallJumpPushTimer <= 0.0f) {
        MoveInAir(move.X, dt);
    }
}

// Full run speed lasts until the stick is released or reversed after the first 0.15 s of a jump.
// From then on slowAirSpeed applies until a landing, a wall or a new dash clears airTurned.
void Player::MoveInAir(float input, float dt) {
    const float direction = Sign(input);
    if (direction == 0.0f) {
        if (jumpStartTimer <= 0.0f && moveInput != 0.0f) {
            airTurned = true;
        }
        moveInput = 0.0f;
        return;
    }
    if (jumpStartTimer <= 0.0f && moveInput != 0.0f && Sign(moveInput) != direction) {
        airTurned = true;
    }
    const float speed = airTurned ? slowAirSpeed : RunSpeed;
    position.X += direction * speed * dt;
    // Drift is signed, so moving left and back right cancels out; ApplyContacts compares its size
    // with WallGrabDrift.
    airDrift += direction * speed * dt;
    // During the first moments of a jump the stick's own value is kept.
    moveInput = jumpStartTimer > 0.0f ? input : direction;
    facing = direction < 0.0f ? 1 : 0;
}

void Player::Integrate(fw::Vec2f acceleration, float dt) {
    // The half-square term makes the path exact for constant acceleration, so it must use the
    // velocity from before the update below.
    position = position + velocity * dt + acceleration * (0.5f * dt * dt);
    velocity = velocity + acceleration * dt;
    velocity.Y = std::min(velocity.Y, FallSpeedCap);
    if (state == 0) {
        velocity.X = 0.0f;
    } else if (velocity.X > 0.0f) {
        // Clamping at zero keeps the decay from pushing the player back the other way.
        velocity.X = std::max(velocity.X - DriftDecay * dt, 0.0f);
    } else if (velocity.X < 0.0f) {
        velocity.X = std::min(velocity.X + DriftDecay * dt, 0.0f);
    }
    if (knockbackTimer > 0.0f) {
        knockbackTimer -= dt;
        if (knockbackTimer < 0.0f) {
            knockbackTimer = 0.0f;
            postDashFloat = PostKnockbackFloat;
        }
        // The timer runs down, so the curve is read from its end: the speed starts near 350 and
        // eases to zero.
        position = position + knockbackDirection * (EasingCirc::EaseOut(knockbackTimer, 0.0f, KnockbackSpeed, KnockbackSeconds) * dt);
    }
}

void Player::EndRise(bool jump, fw::Vec2f start, float dt) {
    // The rise goes on while jump is held and the player really moved up in this step.
    if (jump && position.Y < start.Y && state == 1) {
        return;
    }
    if (previousState == 1 || previousState == 2) {
        if (apexHangTimer > 0.0f) {
            // Releasing jump ends the rise at once; the player hangs a moment before falling.
            apexHangTimer -= dt;
            velocity.Y = 0.0f;
            position.Y = std::min(position.Y, start.Y);
        } else {
            state = 2;
        }
    } else if (previousState == 0 || previousState == 3) {
        // Refilled on each step that starts on ground or wall without a rising jump, so the full
        // 0.15 s remains after stepping off.
        coyoteTimer = CoyoteSeconds;
        // After a wall wallSide is kept, which lets Jump recognise a late wall jump; after the
        // ground it is cleared.
        if (previousState == 0) {
            wallSide = 0.0f;
        }
        // A grounded player stays on the ground only because the sweep finds it again.
        state = 2;
    }
}

// Short moves take a single sweep. Longer ones are cut into samples of at most one unit, so a fast
// dash can't skip over a thin wall.
SweepResult Player::Sweep(fw::Vec2f start, Room& room) {
    const std::int32_t mode = dropThroughTimer > 0.0f ? SweepDropThrough : SweepWalk;
    fw::Vec2f d = position - start;
    float distance = d.Length();
    if (!std::isfinite(distance)) {
        // A move that is not a number goes nowhere; its speed goes with it.
        velocity = fw::Vec2f::Zero;
        return SweepResult{start};
    }
    if (distance < 8.0f && distance < hitbox.Radius()) {
        return CollisionBox::SweepAgainstRoom(hitbox, position, start, room.TileGrid(), mode);
    }
    const auto longest = static_cast<float>(MaxSweepSamples);
    if (distance > longest) {
        // No step of play moves this far: the move is cut short rather than swept in coarse samples
        // that could pass through a wall.
        d = d * (longest / distance);
        distance = longest;
    }
    // A move of 12.3 units gives 13 samples of about 0.95 each.
    const std::int32_t samples = std::clamp(static_cast<std::int32_t>(std::ceil(distance)), 1, MaxSweepSamples);
    SweepResult total{start};
    fw::Vec2f from = start;
    for (std::int32_t i = 1; i <= samples; ++i) {
        // Computed from the start each time, so rounding errors don't add up from sample to
        // sample.
        const fw::Vec2f target = start + d * (static_cast<float>(i) / static_cast<float>(samples));
        const SweepResult step = CollisionBox::SweepAgainstRoom(hitbox, target, from, room.TileGrid(), mode);
        total.position = step.position;
        total.hitWall = total.hitWall || step.hitWall;
        total.landed = total.landed || step.landed;
        total.hitCeiling = total.hitCeiling || step.hitCeiling;
        if (step.hitWall) {
            total.wallNormalX = step.wallNormalX;
        }
        // A corrected position means something was hit; the rest of the move is dropped.
        if (step.position != target) {
            break;
        }
        from = step.position;
    }
    return total;
}

// Carries the player from one edge to the other and shifts the orb with it, so their distance
// stays the same.
void Player::WrapAtEdges(Room& room) {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    if (level == BaseLevel) {
        const float x = position.X;
        if (x < BaseLevelLeft) {
            position.X = BaseLevelRight;
        } else if (x > BaseLevelRight) {
            position.X = BaseLevelLeft;
        }
        orbPosition.X += position.X - x;
        return;
    }
    if (!IsWrappingLevel(level)) {
        return;
    }
    // Adds a whole playfield, so the overshoot is kept: x of -3 becomes 333. Passing through a
    // door doesn't wrap.
    fw::Vec2f shift;
    if (position.X < 0.0f && !room.CrossesDoor(Room::SideLeft, position, previousPosition)) {
        shift.X = PlayfieldWidth;
    } else if (position.X > PlayfieldWidth && !room.CrossesDoor(Room::SideRight, position, previousPosition)) {
        shift.X = -PlayfieldWidth;
    }
    if (position.Y < 0.0f && !room.CrossesDoor(Room::SideTop, position, previousPosition)) {
        shift.Y = PlayfieldHeight;
    } else if (position.Y > PlayfieldHeight && !room.CrossesDoor(Room::SideBottom, position, previousPosition)) {
        shift.Y = -PlayfieldHeight;
    }
    if (shift == fw::Vec2f::Zero) {
        return;
    }
    position = position + shift;
    // Moved along so that the step's travel doesn't look like a jump across the whole room.
    previousPosition = previousPosition + shift;
    // An orb resting at the room's anchor stays there.
    if (!(room.DeviceStateA() == 0 && portalState == 0)) {
        orbPosition = orbPosition + shift;
    }
    airJumpReady = true;
}

// Walls come before the landing, so a player touching both ends up on the ground: the landing
// overwrites state 3 and clears wallSide.
bool Player::ApplyContacts(const SweepResult& contact, Room& room) {
    bool landed = contact.landed;
    if (PlayerProfile::Instance().GameMode == BaseLevel && room.TemplateIndex() == 0) {
        const auto groundTop = static_cast<float>(CollisionBox::GroundTopAtCentre(room.TileGrid()));
        if (position.Y + hitbox.y + hitbox.height >= groundTop) {
            // Lifts a player who got below the main floor so that the feet rest exactly on it.
            position.Y = groundTop - hitbox.height - hitbox.y;
            landed = true;
        }
    }
    if (contact.hitWall) {
        velocity.X = 0.0f;
        const bool grab = std::abs(airDrift) >= WallGrabDrift || state == 2;
        airDrift = 0.0f;
        if (grab) {
            // Only a fresh grab stops the fall and sets the timer; renewing it on each step of
            // contact would keep the player from sliding.
            if (previousState != 3) {
                velocity.Y = 0.0f;
                wallGrabTimer = WallGrabSeconds;
            }
            state = 3;
        }
        airTurned = false;
        wallSide = contact.wallNormalX;
        airJumpReady = true;
        apexHangTimer = 0.0f;
        wallX = position.X;
    } else if (previousState == 3 && position.X != wallX) {
        if (moveAnimation == ClimbAnimation) {
            // Climbed over the top of the wall.
            moveAnimation = StandingAnimation;
            state = 2;
        } else {
            // Takes back the push into the wall that MoveHorizontally added, now that there is no
            // wall to stop it.
            position.X = wallX;
        }
    }
    if (landed) {
        velocity.Y = 0.0f;
        const bool fromAir = previousState == 1 || previousState == 2;
        // Runs while dashTimer still shows whether the landing came from a dash. A dash along the
        // ground gets here too.
        if (fromAir || dashTimer > 0.0f) {
            LandingImpact(room, fromAir);
        }
        state = 0;
        PlayerProfile::Instance().LandingCounter = 0;
        airDrift = 0.0f;
        airTurned = false;
        wallSide = 0.0f;
        airJumpReady = true;
        apexHangTimer = 0.0f;
        hitGraceTimer = 0.0f;
        if (moveAnimation == RunAnimation && contact.hitWall) {
            moveAnimation = RunIntoWallAnimation;
        }
    } else if (contact.hitCeiling) {
        // Without the apex hang the player falls from a ceiling at once; one on a wall keeps
        // clinging.
        velocity.Y = 0.0f;
        if (state != 3) {
            state = 2;
            wallSide = 0.0f;
        }
        apexHangTimer = 0.0f;
    }
    return landed;
}

// Hits the player after each full second of unbroken ground contact while the option is selected.
// Leaving the ground, a cleared room or a held encounter starts the count again.
void Player::StepHarmfulFloor(bool onGround, float dt, Room& room) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (!profile.SelectionsActive || profile.GetOptionSelection(HarmfulFloorSelection) == 0) {
        return;
    }
    if (!onGround || room.IsCleared() || Floor::Instance().IsEncounterHeld()) {
        hazardTimer = 0.0f;
        return;
    }
    hazardTimer += dt;
    if (hazardTimer >= HazardSeconds) {
        hazardTimer = 0.0f;
        TakeHit(OwnerRef(HazardSourceKind, -1, nullptr));
    }
}

}  // namespace game

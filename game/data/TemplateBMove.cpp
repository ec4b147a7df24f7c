// The regular actor's move through the room: the tile sweep, the reactions of pushed actors, bouncers
// and wall crawlers to what they meet, and the wrap around the edges of wrapping rooms.
#include <algorithm>
#include <cmath>

#include "framework/base/FloatConvert.h"
#include "framework/math/ScalarMath.h"
#include "game/core/EasingDispatcher.h"
#include "game/data/EffectDatabase.h"
#include "game/data/TemplateB.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"

namespace game {
namespace {

constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// A move this long or longer is swept in steps of about one unit, so that it cannot pass a tile.
constexpr float LongMove = 8.0f;
// However far a broken value throws an actor, one move sweeps at most this many steps.
constexpr std::int32_t MaxSubSteps = 4096;
constexpr std::int32_t WallHitEffect = 19;
constexpr std::int32_t WallHitSound = 191;
constexpr std::int32_t DoorHitKind = 3;
constexpr float DoorHitDamage = 11.0f;
constexpr std::int32_t BumpOption = 10;

bool IsWrappingMode(std::int32_t mode) { return mode == 6 || mode == 7; }

}  // namespace

// Moves the body box from start along direction, leaves the place it reaches in Position and hands
// the contact back for Move to react to. Direction is not normalised here, so its length scales
// the distance.
SweepResult TemplateB::SweepMove(std::span<const std::uint8_t> tiles, fw::Vec2f start, fw::Vec2f direction,
                                 float speed, float dt) {
    const fw::Vec2f target = start + direction * speed * dt;
    const fw::Vec2f delta = target - start;
    const float length = delta.Length();
    SweepResult result;
    result.position = start;
    if (!std::isfinite(length)) {
        // Nowhere to go: a broken direction or speed leaves the actor where it stands.
        Position = start;
        return result;
    }
    // One sweep will do only for a move shorter than both LongMove and the box's radius: with a
    // radius of 5, a move of 6 units is already stepped.
    if (length < LongMove && length < BodyBox.radius) {
        result = CollisionBox::SweepAgainstRoom(BodyBox, target, start, tiles, SweepPlatformsSolid);
        Position = result.position;
        return result;
    }
    // A move of 10.4 units takes 11 steps. The lower bound of 1 keeps the division below from
    // dividing by zero when neither the move nor the box has any size.
    const std::int32_t steps = std::clamp(fw::TruncateToInt32(std::ceil(length)), 1, MaxSubSteps);
    for (std::int32_t i = 1; i <= steps; ++i) {
        const fw::Vec2f candidate =
            i == steps ? target : start + delta * static_cast<float>(i) / static_cast<float>(steps);
        // Each step is swept from start again, not from the last candidate, and a result that
        // differs from the candidate counts as blocked. The last candidate is target itself, so
        // rounding cannot leave the actor beside it.
        result = CollisionBox::SweepAgainstRoom(BodyBox, candidate, start, tiles, SweepPlatformsSolid);
        if (result.position != candidate) {
            Position = result.position;
            return result;
        }
    }
    Position = target;
    return result;
}

// Move calls this once per axis met, after Position was updated. In a corner it runs twice, so an
// eased knockback of 200 with a BounceFactor of 0.5 drops to 100 and then to 50.
void TemplateB::HitWallWhilePushed(Room& room, const SweepResult& contact, bool horizontal) {
    ApplyDeferredDamage();
    ExtendStunOnImpact();
    if (Reviving && ReviveFast) {
        AttackTimer = 0.0f;
    }
    // All three directions are mirrored on the struck axis even if their timers have run out; the
    // impulse speeds further down are cut only while their timers run.
    for (fw::Vec2f* direction : {&KnockbackDirection, &ImpulseA.Direction, &ImpulseB.Direction}) {
        (horizontal ? direction->X : direction->Y) = -(horizontal ? direction->X : direction->Y);
    }
    if (EasedKnockback) {
        KnockbackSpeed *= BounceFactor;
        StartHitFlash();
        room.HitDoors(DoorHitKind, Position.X, Position.Y, BodyBox.radius + 1.0f, DoorHitDamage);
    }
    for (TemplateBImpulse* impulse : {&ImpulseA, &ImpulseB}) {
        if (impulse->Timer > 0.0f) {
            impulse->Speed *= impulse->WallFactor;
        }
    }
    fw::Vec2f at;
    float angle = 0.0f;
    if (horizontal) {
        // The normal points away from the wall, so a negative X puts the wall on the right: the
        // spark sits on the box's right side with the angle Pi, facing back to the left.
        const bool wallOnRight = contact.wallNormalX < 0.0f;
        at = {Position.X + BodyBox.x + (wallOnRight ? BodyBox.width : 0.0f), Position.Y};
        angle = wallOnRight ? fw::ScalarMath::Pi : 0.0f;
    } else {
        at = {Position.X, Position.Y + BodyBox.y + (contact.landed ? BodyBox.height : 0.0f)};
        angle = contact.landed ? 3.0f * fw::ScalarMath::Pi / 2.0f : fw::ScalarMath::Pi / 2.0f;
    }
    // A bundle whose effect table lacks the spark shows none.
    if (WallHitEffect < EffectDatabase::Instance().Count()) {
        EffectsManager::Instance().Layer(1).Spawn(WallHitEffect, at, angle, 0.0f, 0, false, 0);
    }
    const std::int32_t sound = ImpulseA.Timer > 0.0f ? Sound(21) : WallHitSound;
    if (sound != 0) {
        SoundManager::Instance().Play(sound);
    }
}

void TemplateB::Move(Room& room, fw::Vec2f mainDirection, fw::Vec2f secondDirection, float speed, float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    const std::span<const std::uint8_t> tiles = room.TileGrid();
    // Kept for the whole move: the branches below put the actor back here, test whether it moved
    // at all and take its facing from the difference.
    const fw::Vec2f start = Position;
    const SweepResult contact = SweepMove(tiles, start, mainDirection, speed, dt);
    const bool anyContact = contact.AnyHit();
    const bool vertical = contact.landed || contact.hitCeiling;
    if (anyContact) {
        FlockClock = 0.25f;
    }

    if (PlayerProfile::Instance().IsOptionActive(BumpOption) && KnockbackTimer > 0.0f && EasedKnockback &&
        speed > 32.0f && KnockbackSpeed > 0.0f) {
        CollideWithActors();
    }

    const bool pushed = IsPushed();
    if (pushed) {
        if (contact.hitWall) {
            HitWallWhilePushed(room, contact, true);
        }
        if (vertical) {
            HitWallWhilePushed(room, contact, false);
        }
    }

    if (BehaviourType == 6) {
        if (contact.hitWall) {
            // Mirroring one component keeps the other, so a heading of (0.7, 0.7) leaves a wall as
            // (-0.7, 0.7).
            Heading.X = -Heading.X;
        }
        if (vertical) {
            Heading.Y = -Heading.Y;
        }
    }

    // WallSide numbers the side the crawler clings to, as the turns below show: 1 above, 2 right,
    // 3 below, 4 left. Y grows downward.
    if (BehaviourType == 7) {
        if (pushed) {
            // A pushed crawler does not leave its wall.
            if (CollisionBox::SurfaceEnds(BodyBox, Position, tiles, WallSide)) {
                Position = start;
                ApplyDeferredDamage();
            }
        } else {
            // An inner corner: the wall met ahead becomes the crawler's wall.
            bool turned = false;
            if (anyContact && (WallSide == 1 || WallSide == 3)) {
                // The new heading leads away from the old wall: a crawler under a ceiling that
                // meets a wall goes down it, one on the floor goes up.
                const float down = WallSide == 1 ? 1.0f : -1.0f;
                if (mainDirection.X < 0.0f && contact.hitWall && contact.wallNormalX > 0.0f) {
                    WallSide = 4;
                    Heading = {0.0f, down};
                    turned = true;
                } else if (mainDirection.X > 0.0f && contact.hitWall && contact.wallNormalX < 0.0f) {
                    WallSide = 2;
                    Heading = {0.0f, down};
                    turned = true;
                }
            } else if (anyContact && (WallSide == 2 || WallSide == 4) && vertical) {
                const float across = WallSide == 4 ? 1.0f : -1.0f;
                WallSide = contact.hitCeiling ? 1 : 3;
                Heading = {across, 0.0f};
                turned = true;
            }
            // After an inner turn, WallSide and Heading already belong to the new wall, so the
            // outer corner search is left out.
            if (!turned) {
                CollisionBox::CrawlAroundCorner(Position, Heading, BodyBox, tiles, WallSide);
            }
        }
    }

    if (BehaviourType == 5 && (anyContact || CollisionBox::SurfaceEnds(BodyBox, Position, tiles, WallSide))) {
        // The whole step is undone, not just the part past the edge, so the actor still has its
        // surface under it when it turns or waits.
        Position = start;
        if (pushed) {
            ApplyDeferredDamage();
        } else if (ChargesPlayer) {
            State = 0;
            StateTimer = 0.1f;
        } else {
            Heading = -Heading;
        }
    }

    // Blocked in its main direction, a free mover tries the distance field's axis step.
    if (!IsAxisMover() && Position == start && secondDirection != fw::Vec2f::Zero) {
        // Position also equals start when a branch above undid the step. The second sweep's
        // contact is dropped, so it causes no bounce or turn.
        SweepMove(tiles, start, fw::Vec2f::Normalized(secondDirection), speed, dt);
    }

    if (FacingMode != 0 && Animation != 26) {
        if (Position.X < start.X) {
            Orientation |= 1;
        } else if (Position.X > start.X) {
            Orientation &= ~1;
        }
    }

    if (!IsWrappingMode(PlayerProfile::Instance().GameMode)) {
        return;
    }
    if (BehaviourType == 6 && BouncesAtEdges) {
        // This tests the box's sides, while the wrap below tests Position alone. A bouncer handled
        // here turns at the edge and does not wrap.
        if (Position.X + BodyBox.Left() <= 0.0f || Position.X + BodyBox.Right() >= PlayfieldWidth) {
            Heading.X = -Heading.X;
        }
        if (Position.Y + BodyBox.Top() <= 0.0f || Position.Y + BodyBox.Bottom() >= PlayfieldHeight) {
            Heading.Y = -Heading.Y;
        }
        return;
    }
    fw::Vec2f shift;
    if (Position.X < 0.0f) {
        shift.X = PlayfieldWidth;
    } else if (Position.X > PlayfieldWidth) {
        shift.X = -PlayfieldWidth;
    }
    if (Position.Y < 0.0f) {
        shift.Y = PlayfieldHeight;
    } else if (Position.Y > PlayfieldHeight) {
        shift.Y = -PlayfieldHeight;
    }
    // An actor at X -2 reappears at 334. PreviousPosition gets the same shift, so the distance
    // between the two stays one step instead of a jump across the room.
    if (shift != fw::Vec2f::Zero) {
        Position = Position + shift;
        PreviousPosition = PreviousPosition + shift;
        WrapKnockbackToImpulse();
    }
}

void TemplateB::WrapKnockbackToImpulse() {
    if (!(KnockbackTimer > 0.0f && EasedKnockback) || Immovable) {
        return;
    }
    // What is left of the knockback is its full speed less the eased part for the time elapsed. On
    // a linear curve, 400 after 0.7 of its duration leaves 120, which is low enough to become an
    // impulse; above 150 the knockback goes on as it is.
    const float remaining =
        KnockbackSpeed - EasingDispatcher::Ease(KnockbackEasingFamily, KnockbackEasingDirection,
                                                KnockbackDuration - KnockbackTimer, 0.0f, KnockbackSpeed,
                                                KnockbackDuration);
    if (!(remaining <= 150.0f)) {
        return;
    }
    ImpulseA.Direction = KnockbackDirection;
    // A zero vector has no direction to normalise, so no impulse timer is started for it.
    if (ImpulseA.Direction != fw::Vec2f::Zero) {
        ImpulseA.Direction.Normalize();
        ImpulseA.Duration = 0.8f;
        ImpulseA.WallFactor = 0.3f;
        ImpulseA.Timer = 0.8f;
    }
    ImpulseA.Speed = 200.0f;
    ImpulseA.CutSpeed = 0.0f;
}

}  // namespace game

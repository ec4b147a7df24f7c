/*
 * Moves an object through time: its delayed arrival, animation, flash, flight and cooldowns.
 * Update runs these in that order and enters StepMotion only for a present, airborne object, which
 * bounces off others, moves, is swept against the room and has its velocity changed by what it
 * hit. Push starts a flight and a slow enough landing ends it by clearing airborne. The contact
 * cooldown set by Push is run down in Update and keeps BounceOff from acting on either object
 * meanwhile.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/InteractiveObjectArt.h"

namespace game {
using namespace objectart;
namespace {

constexpr float FrameStep = 0.08f;
constexpr float FlashStep = 0.05f;
constexpr std::int32_t LastFlashStep = 3;
constexpr std::int32_t ArrivalEffect = 35;
constexpr std::int32_t ArrivalSound = 147;
constexpr std::int32_t AltArrivalSound = 156;
constexpr std::int32_t BumpSound = 149;
constexpr std::int32_t SelectSound = 150;
constexpr std::int32_t NotifyEvent = 5;
constexpr float BumpSoundPause = 0.1f;
constexpr float PushSpeed = 300.0f;
constexpr float PushContactCooldown = 0.25f;

// The free object's physics.
constexpr float Radius = 13.0f;
constexpr float AirDrag = -0.9f;
constexpr float GroundDrag = -0.975f;
constexpr float FallSpeedLimit = 285.0f;
constexpr float FloorBounce = -0.5f;
// A step shorter than a tile is swept at once; longer ones in steps of about one unit.
constexpr float SingleSweepDistance = 8.0f;
// Squared speed (32) at or below which an object landing on the floor comes to rest.
constexpr float RestSpeedSquared = 1024.0f;
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// Levels whose playfield wraps around at its edges.
constexpr std::int32_t FirstWrappingLevel = 6;

// Frames an equipment object idles between plays of its row: [5, 45).
constexpr std::int32_t IdleDelayLow = 5;
constexpr std::int32_t IdleDelayHigh = 45;



// The frame count of strip (row, column) of a table; 0 outside it.
template <typename Table>
std::int32_t FrameCountAt(const Table& table, std::int32_t row, std::int32_t column) {
    // A length of 0 makes the callers' end tests true at once, so a missing strip holds its frame
    // at 0.
    const FrameStrip* strip = RowAt(table, row, column);
    return strip ? static_cast<std::int32_t>(strip->size()) : 0;
}

bool IsFinite(fw::Vec2f v) noexcept { return std::isfinite(v.X) && std::isfinite(v.Y); }

}  // namespace

void InteractiveObject::ShowArrivalAt(fw::Vec2f at) {
    EffectsManager::Instance().Layer(1).Spawn(ArrivalEffect, at, 0.0f, 0.0f, 0, false, 0);
}

void InteractiveObject::Update(float dt, std::span<const std::uint8_t> tiles,
                               std::span<const std::unique_ptr<InteractiveObject>> objects) {
    // While the countdown runs, the early return also freezes animation and cooldowns. The update
    // that ends it carries on below with the full dt.
    if (state == PendingState && countdown > 0.0f) {
        countdown -= dt;
        if (countdown > 0.0f) {
            return;
        }
        ShowArrivalAt(position);
        state = DisplayedState;
        PlaySound(ArrivalSound);
    }
    // Same countdown as above, but it ends in a present object that can be taken, not a displayed
    // one.
    if (state == WaitingState && countdown > 0.0f) {
        countdown -= dt;
        if (countdown > 0.0f) {
            return;
        }
        ShowArrivalAt(position);
        state = PresentState;
        PlaySound(altArrivalSound ? AltArrivalSound : ArrivalSound);
    }
    animTimer += dt;
    // At most one frame passes per update and the rest is carried over: a dt of 0.2 steps once and
    // leaves 0.12 for the next call.
    if (animTimer >= FrameStep) {
        StepFrameClock();
    }
    flashTimer += dt;
    if (flashTimer >= FlashStep) {
        flashTimer -= FlashStep;
        flashStep = std::min(flashStep + 1, LastFlashStep);
    }
    // A step of no length is kept out, since contacts would still turn velocities around with no
    // time having passed.
    if (dt > 0.0f && state == PresentState && airborne) {
        StepMotion(dt, tiles, objects);
    }
    // Lets the timer drop just below 0 and then stops; the tests elsewhere ask for a value above
    // 0.
    if (contactCooldown >= 0.0f) {
        contactCooldown -= dt;
    }
    if (selected && kind >= FirstSlotItemKind && kind <= LastNumberedSlotKind) {
        PlayerProfile::Instance().MarkSecondaryFlag(kind - SlotIdOffset);
    }
}

// Drives several counters from one tick: animFrame for the body strip chosen by tier, itemFrame
// for the strip chosen by kind, and overlayFrame for equipment. The first two share animRow, but
// their strips may differ in length, so each wraps by itself.
void InteractiveObject::StepFrameClock() {
    const WorldFrameTables& frames = SpriteAtlasCatalog::Instance().World();
    ++animFrame;
    ++itemFrame;
    animTimer -= FrameStep;
    // A negative step means the price has not started to appear. Once the intro row sets it to 0,
    // the following ticks take it to 3, where it stays.
    if (priceIntroStep >= 0 && priceIntroStep <= 2) {
        ++priceIntroStep;
    }
    if (animFrame >= FrameCountAt(frames.objectFramesA, tier, animRow)) {
        animFrame = 0;
        switch (animRow) {
            case IntroRow:
                animRow = IdleRow;
                idleDelay = 0;
                overlayRow = OverlayRest;
                overlayFrame = 0;
                if (state == DisplayedState && priceIntroStep < 0) {
                    priceIntroStep = 0;
                }
                // Selection may have come during the intro, so it overrides the idle row set just
                // above.
                if (selected) {
                    animRow = SelectedRow;
                    overlayRow = OverlaySelected;
                }
                break;
            case HitRow:
                animRow = selected ? SelectedRow : IdleRow;
                idleDelay = 0;
                break;
            // Deselecting only clears the flag; the row plays to its end before it returns to idle
            // here.
            case SelectedRow:
                if (!selected) {
                    animRow = IdleRow;
                    idleDelay = 0;
                    overlayRow = OverlayRest;
                    overlayFrame = 0;
                }
                break;
            case RefusedRow:
                animRow = selected ? SelectedRow : IdleRow;
                break;
            default:
                break;
        }
    }
    if (IsEquipment()) {
        // The sign is tested before the cast, as a negative row would turn into a huge index.
        const bool knownRow = overlayRow >= 0 && static_cast<std::size_t>(overlayRow) < frames.objectFramesC.size();
        const std::int32_t length =
            knownRow ? static_cast<std::int32_t>(frames.objectFramesC[static_cast<std::size_t>(overlayRow)].size()) : 0;
        if (length > 0) {
            overlayFrame = (overlayFrame + 1) % length;
            // Frame 0 after the increment means the strip has wrapped, so the single play is over.
            if (overlayRow == OverlayOnce && overlayFrame == 0) {
                overlayRow = selected ? OverlaySelected : OverlayRest;
            }
        }
    }
    // The item holds its first frame for the length of the delay; equipment draws a new delay each
    // time its idle or selected strip ends.
    if (idleDelay > 0) {
        --idleDelay;
        itemFrame = 0;
    } else if (itemFrame >= FrameCountAt(frames.objectFramesB, kind, animRow)) {
        itemFrame = 0;
        if (IsEquipment() && (animRow == IdleRow || animRow == SelectedRow)) {
            idleDelay = RandomSource::Instance().NextInRange(IdleDelayLow, IdleDelayHigh);
        }
    }
    if (selected && IsEquipment()) {
        itemFrame = 0;
    }
    // Frame 1 means the item's strip has just begun to move, so the overlay starts together with
    // it.
    if (!selected && idleDelay == 0 && itemFrame == 1) {
        overlayRow = OverlayOnce;
        overlayFrame = 0;
    }
}

// Neighbours come first, so a bounce already shapes this step's move. Wall, ceiling and floor
// responses come after the sweep because they need its result.
void InteractiveObject::StepMotion(float dt, std::span<const std::uint8_t> tiles,
                                   std::span<const std::unique_ptr<InteractiveObject>> objects) {
    for (const std::unique_ptr<InteractiveObject>& other : objects) {
        if (other && other.get() != this && other->state == PresentState && other->airborne) {
            BounceOff(*other);
        }
    }

    const fw::Vec2f start = position;
    // Drag takes a share of the speed in proportion to dt: 100 over a dt of 0.1 becomes 100 - 9 =
    // 91.
    velocity.X = velocity.X + velocity.X * AirDrag * dt;
    // Uses the velocity from before this step's acceleration; the half term accounts for the gain
    // during the step.
    fw::Vec2f target = position + velocity * dt + acceleration * 0.5f * dt * dt;
    velocity = velocity + acceleration * dt;
    // Y grows downward, so only falling is limited, not rising.
    velocity.Y = std::min(velocity.Y, FallSpeedLimit);
    const float distance = fw::Vec2f::Distance(start, target);
    if (!IsFinite(target) || !std::isfinite(distance)) {
        // A broken launch (an infinite or undefined speed) leaves the object where it was, at rest.
        target = start;
        velocity = fw::Vec2f::Zero;
    }

    const CollisionBox box(-Radius, -Radius, 2.0f * Radius, 2.0f * Radius);
    SweepResult sweep;
    // After a broken launch distance still holds its bad value, so target == start is tested too.
    // The negated comparison also sends an undefined distance to the single sweep.
    if (!(distance >= SingleSweepDistance) || target == start) {
        sweep = CollisionBox::SweepAgainstRoom(box, target, start, tiles, SweepWalkWithDoors);
    } else {
        // About one unit per sweep so that a fast object cannot pass through a tile; the count is
        // bounded so that one absurdly long move cannot stall the step.
        const std::int32_t steps = std::clamp(static_cast<std::int32_t>(std::ceil(distance)), 1, MaxSweepSteps);
        const fw::Vec2f move = target - start;
        fw::Vec2f from = start;
        for (std::int32_t i = 1; i <= steps; ++i) {
            // Each point is measured from the start, and the last is the target itself, so
            // rounding errors do not add up. A distance of 9.5 takes 10 steps of 0.95.
            const fw::Vec2f to = i == steps ? target : start + move * (static_cast<float>(i) / static_cast<float>(steps));
            sweep = CollisionBox::SweepAgainstRoom(box, to, from, tiles, SweepWalkWithDoors);
            // A position other than the one asked for means something stopped the box. Leaving now
            // keeps that contact's flags for the responses below.
            if (sweep.position != to) {
                break;
            }
            from = to;
        }
    }
    position = sweep.position;

    if (PlayerProfile::Instance().GameMode >= FirstWrappingLevel) {
        // An object at -2 reappears at 334. This comes before the edge tests below, so the
        // crossing itself does not turn it around.
        if (position.X < 0.0f) {
            position.X += PlayfieldWidth;
        } else if (position.X > PlayfieldWidth) {
            position.X -= PlayfieldWidth;
        }
        if (position.Y < 0.0f) {
            position.Y += PlayfieldHeight;
        } else if (position.Y > PlayfieldHeight) {
            position.Y -= PlayfieldHeight;
        }
    }

    if (sweep.hitWall || position.X <= 0.0f || position.X >= PlayfieldWidth) {
        velocity.X = -velocity.X;
    }
    if (sweep.hitCeiling || position.Y <= 0.0f) {
        velocity.Y = 0.0f;
    }
    if (sweep.landed || position.Y >= PlayfieldHeight) {
        // Falling at 200 becomes rising at 100. Sideways speed is slowed further only on steps
        // that touch the floor.
        velocity.Y = FloorBounce * velocity.Y;
        velocity.X = velocity.X + velocity.X * GroundDrag * dt;
    }
    if (bumpSoundCooldown > 0.0f) {
        bumpSoundCooldown -= dt;
    }
    if (sweep.AnyHit()) {
        PlayBumpSound();
        // Judged after the bounce: a straight fall at 60 leaves 30, whose square of 900 is within
        // the limit, so the object rests.
        if (sweep.landed && velocity.LengthSquared() <= RestSpeedSquared) {
            airborne = false;
        }
    }
}

// Changes both objects. They touch when their centres are about two radii, 26 units, apart.
void InteractiveObject::BounceOff(InteractiveObject& other) {
    if (contactCooldown > 0.0f || other.contactCooldown > 0.0f ||
        !CollisionBox::CirclesOverlap(position.X, position.Y, Radius, other.position.X, other.position.Y, Radius)) {
        return;
    }
    // An equal x counts this object as the right one, an equal y as the lower one.
    InteractiveObject& left = other.position.X <= position.X ? other : *this;
    InteractiveObject& right = &left == this ? other : *this;
    // Forcing the sign instead of flipping it means a pair that still overlaps on the next step
    // keeps moving apart sideways.
    left.velocity.X = -std::fabs(left.velocity.X);
    right.velocity.X = std::fabs(right.velocity.X);
    InteractiveObject& lower = position.Y >= other.position.Y ? *this : other;
    InteractiveObject& upper = &lower == this ? other : *this;
    lower.velocity.Y = std::fabs(lower.velocity.Y);
    upper.velocity.Y = 0.5f * std::fabs(upper.velocity.Y);
    PlayBumpSound();
}

// The pause keeps an object that touches something on every step from restarting the sound each
// time.
void InteractiveObject::PlayBumpSound() {
    if (bumpSoundCooldown <= 0.0f) {
        bumpSoundCooldown = BumpSoundPause;
        PlaySound(BumpSound);
    }
}

// Only a change to selected on a displayed object sets anything off. The flag is stored first
// because the reaction reads it.
void InteractiveObject::SetSelected(bool value) {
    const bool wasSelected = selected;
    selected = value;
    if (value && !wasSelected && state == DisplayedState) {
        HandleInteraction(NotifyEvent, fw::Vec2f::Zero);
        flashStep = 0;
        flashTimer = 0.0f;
        PlaySound(SelectSound);
    }
}

// Speed scales with the length of the direction: a unit vector gives 300, and a zero vector leaves
// the object airborne with no speed of its own. The sound here ignores the bump pause.
void InteractiveObject::Push(fw::Vec2f direction) {
    velocity = direction * PushSpeed;
    contactCooldown = PushContactCooldown;
    airborne = true;
    PlaySound(BumpSound);
}

}  // namespace game

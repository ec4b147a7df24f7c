/*
 * Handles what surrounds the player: room objects, zones, exits, the seat, harmful actors, and the
 * animation, dust and trail that go with movement. ChooseInteractTarget stores the chosen object,
 * and UpdateZones reads it to hold back zones that would compete with it. ChooseAnimation settles
 * the animation number that SpawnMovementEffects and SpawnTrail then read, so it has to run before
 * them for effects to match the current pose. The repeating effects share one pattern: a clock
 * gathers dt and gives back one period per firing, so leftover time carries into the next.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/EasingCurves.h"
#include "game/core/ScreenTransition.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"

namespace game {

namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t PlayerLayer = 0;
constexpr std::int32_t WorldLayer = 1;
constexpr float CellSize = 16.0f;
constexpr std::int32_t WaterRoomKind = 10;
constexpr float SplashClipLeft = 112.0f;
constexpr float SplashClipRight = 224.0f;

constexpr float LiftSpeed = 64.0f;
constexpr float LiftEffectSeconds = 0.16f;
constexpr float LiftSoundSeconds = 0.6f;
constexpr float LiftExitTop = 12.0f;
constexpr std::int32_t LiftEffect = 165;
constexpr std::int32_t LiftSound = 185;

constexpr float ObjectReach = 13.0f;
constexpr float AvailableReachRaise = 48.0f;

constexpr float SeatSecondsPerUnit = 0.03125f;
constexpr float SeatFrameSeconds = 0.08f;
constexpr std::int32_t SeatEventFrame = 11;
constexpr std::int32_t SeatSound = 108;
constexpr std::int32_t DeviceRoomKind = 6;

constexpr std::int32_t ExitRoomKind = 7;
constexpr std::int32_t ExitSoundWithOptions = 60;
constexpr std::int32_t ExitSound = 57;
constexpr std::int32_t ExitDoneState = 3;

constexpr float AnimationFrameSeconds = 0.1f;
constexpr float FootstepSeconds = 0.3f;
constexpr float ClimbSoundSeconds = 0.25f;
constexpr float DustSeconds = 0.1f;
constexpr float RunDustSeconds = 0.2f;
constexpr std::int32_t SlideLoopSound = 166;
constexpr std::int32_t DropThroughSound = 167;
constexpr std::int32_t ClimbSound = 165;
constexpr std::int32_t MainFloorStepSound = 182;
constexpr std::int32_t StepSound = 164;

constexpr std::int32_t DashStrikeOption = 11;
constexpr std::int32_t GuideTrailState = 28;

constexpr std::int32_t ClimbAnimation = 5;
constexpr std::int32_t SlideAnimation = 6;
constexpr std::int32_t RunAnimation = 4;
constexpr std::int32_t RunIntoWallAnimation = 9;
constexpr std::int32_t AirJumpAnimation = 8;
constexpr std::int32_t LiftAnimation = 20;
constexpr std::int32_t LiftState = 20;

bool KnownEffect(std::int32_t type) { return type >= 0 && type < EffectDatabase::Instance().Count(); }

CollisionBox BoxAt(const CollisionBox& box, fw::Vec2f at) {
    return {box.x + at.X, box.y + at.Y, box.width, box.height};
}

bool Overlaps(const CollisionBox& box, float x, float y, float w, float h) { return box.Intersects({x, y, w, h}); }

// The slot id an item object of kind 43..51 fills.
std::int32_t ItemSlotId(std::int32_t kind) noexcept {
    // Kinds 43 to 50 map to slots 2 to 9 and kind 51 to slot 1; the range test keeps the index
    // inside the table.
    constexpr std::array<std::int32_t, 9> Slots = {2, 3, 4, 5, 6, 7, 8, 9, 1};
    return kind >= 43 && kind <= 51 ? Slots[static_cast<std::size_t>(kind - 43)] : -1;
}

// A circle that moved from previous to centre touches the box somewhere on the way.
bool SweptCircleTouches(const CollisionBox& box, fw::Vec2f previous, fw::Vec2f centre, float radius) {
    const fw::Vec2f d = centre - previous;
    const float distance = d.Length();
    // A move shorter than both 8 units and the radius is tested at its end point alone. A
    // non-finite distance goes the same way, as it cannot be turned into a sample count.
    if (!std::isfinite(distance) || (distance < 8.0f && distance < radius)) {
        return box.IntersectsCircle(centre.X, centre.Y, radius);
    }
    // Samples lie about one unit apart until the cap widens the gaps: 20.5 units take 21 samples
    // if the cap allows. Taking the minimum before the cast keeps a huge distance from overflowing
    // the integer.
    const std::int32_t n =
        std::clamp(static_cast<std::int32_t>(std::ceil(std::min(distance, static_cast<float>(Player::MaxSweepSamples)))),
                   1, Player::MaxSweepSamples);
    // Starts at 1, so the previous position itself is not tested, and ends exactly on centre.
    for (std::int32_t i = 1; i <= n; ++i) {
        const fw::Vec2f p = previous + d * (static_cast<float>(i) / static_cast<float>(n));
        if (box.IntersectsCircle(p.X, p.Y, radius)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Finds the room object in the player's cell, then visits each cell its sprite covers. Movement
// makes the object react, a running dash strike also reports a hit to it, and an object in cue
// range hurts the player unless locked is set.
void Player::TouchRoomObjects(bool locked, Room& room) {
    // Checked before the casts below, because a position outside the grid must not become a cell
    // index. The negated form also rejects NaN.
    if (!(position.X >= 0.0f && position.X < CellSize * Room::CellColumns && position.Y >= 0.0f &&
          position.Y < CellSize * Room::CellRows)) {
        return;
    }
    const auto cellX = static_cast<std::int32_t>(position.X / CellSize);
    const auto cellY = static_cast<std::int32_t>(position.Y / CellSize);
    const std::span<const std::shared_ptr<SpriteInstance>> sprites = room.CellSprites();
    const auto at = [&](std::int32_t c, std::int32_t r) -> const SpriteInstance* {
        if (c < 0 || r < 0 || c >= Room::CellColumns || r >= Room::CellRows) {
            return nullptr;
        }
        return sprites[static_cast<std::size_t>(c + Room::CellColumns * r)].get();
    };
    const SpriteInstance* here = at(cellX, cellY);
    if (here == nullptr || !here->Animation()) {
        return;
    }
    SpriteAnimation& roomObject = *here->Animation();
    const fw::IntRect extent = here->Bounds();
    // Bounds are in cells relative to the player's cell: cell 5 with offset 0 and width 2 puts the
    // centre at (5 + 1) * 16 = 96.
    const fw::Vec2f centre((static_cast<float>(cellX + extent.X) + static_cast<float>(extent.Width) * 0.5f) * CellSize,
                           (static_cast<float>(cellY + extent.Y) + static_cast<float>(extent.Height) * 0.5f) * CellSize);
    const bool standingStill = state == 0 && moveAnimation == StandingAnimation;
    for (std::int32_t r = cellY + extent.Y; r < cellY + extent.Y + extent.Height; ++r) {
        for (std::int32_t c = cellX + extent.X; c < cellX + extent.X + extent.Width; ++c) {
            const SpriteInstance* sprite = at(c, r);
            // Neighbouring cells may hold another object, so only cells that share this very
            // animation instance count.
            if (sprite == nullptr || sprite->Animation().get() != &roomObject) {
                continue;
            }
            if (!standingStill) {
                roomObject.React(SpriteAnimation::ReactCue, centre.X, centre.Y);
                if (dashStrike && dashTimer > 0.0f) {
                    // Zero damage: the call carries the strike id and the centre, not a loss of
                    // health.
                    roomObject.ApplyDamage(0.0f, strikeId, false, centre.X, centre.Y);
                }
            }
            if (roomObject.IsInCueRange() && !locked) {
                TakeHit(roomObject.AsOwnerRef());
            }
        }
    }
}

// Moves the player in the lift with a soft start and stop. liftBlend climbs to 1 over one second
// of input and falls back at the same rate, while liftDirection keeps its last value so the player
// coasts on after release.
void Player::UpdateLift(fw::Vec2f move, float dt) {
    if (move != fw::Vec2f::Zero) {
        liftDirection = fw::Vec2f::Normalized(move);
        if (liftBlend < 1.0f) {
            liftBlend = std::min(liftBlend + dt, 1.0f);
        }
    } else {
        liftBlend = std::max(liftBlend - dt, 0.0f);
    }
    if (liftDirection == fw::Vec2f::Zero) {
        return;
    }
    // At half blend a step of 0.02 s moves 64 * 0.5 * 0.02 = 0.64 units.
    position = position + liftDirection * (LiftSpeed * liftBlend * dt);
    // Scaled by the blend, so effects and sounds thin out as the lift slows and stop when it
    // rests.
    liftEffectClock += dt * liftBlend;
    if (liftEffectClock >= LiftEffectSeconds) {
        liftEffectClock -= LiftEffectSeconds;
        RandomSource& random = RandomSource::Instance();
        const float r = random.NextFloat();
        const std::int32_t flip = random.NextBool() ? 1 : 0;
        if (KnownEffect(LiftEffect)) {
            EffectsManager::Instance().Layer(PlayerLayer).SpawnDirect(LiftEffect, position, {0.0f, 0.7f * r - 9.6f},
                                                                      0.0f, 0.0f, false, flip);
        }
    }
    liftSoundClock += dt * liftBlend;
    if (liftSoundClock >= LiftSoundSeconds) {
        liftSoundClock -= LiftSoundSeconds;
        SoundManager::Instance().Play(LiftSound);
    }
    // The top of the hitbox decides, so the exit starts before the player's origin reaches the
    // limit.
    if (position.Y + hitbox.y < LiftExitTop) {
        verticalExit = true;
    }
}

// Picks the one object the player can interact with. The first pass marks the active objects in
// touch; if there are several, a second keeps the nearest and a third deselects the rest. Without
// an object list the target becomes null and the highlight is cleared.
void Player::ChooseInteractTarget(Room& room) {
    InteractiveObject* target = nullptr;
    bool availableTouched = false;
    if (room.Objects()) {
        const Room::ObjectList& objects = *room.Objects();
        std::int32_t activeCount = 0;
        std::int32_t touched = 0;
        InteractiveObject* lastActive = nullptr;
        InteractiveObject* lastTouched = nullptr;
        for (const std::unique_ptr<InteractiveObject>& object : objects) {
            if (!object || !object->IsActiveState()) {
                continue;
            }
            ++activeCount;
            lastActive = object.get();
            object->SetOnlyCandidate(false);
            const bool available = object->IsAvailableIn(&room);
            CollisionBox reach = BoxAt(hitbox, position);
            if (available) {
                // Objects on offer are reached from further below.
                reach.y -= AvailableReachRaise;
                // Growing by the amount the top was raised leaves the bottom edge in place: a box
                // from 100 to 116 becomes 52 to 116.
                reach.height += AvailableReachRaise;
            }
            const fw::Vec2f at = object->Position();
            if (reach.IntersectsCircle(at.X, at.Y, ObjectReach)) {
                object->SetSelected(true);
                ++touched;
                lastTouched = object.get();
                if (available) {
                    nearInteractive = true;
                    availableTouched = true;
                }
            } else {
                object->SetSelected(false);
            }
        }
        // lastActive is set whenever the count is above zero, so it cannot be null here.
        if (activeCount == 1) {
            lastActive->SetOnlyCandidate(true);
        }
        if (touched > 1) {
            float nearest = 0.0f;
            for (const std::unique_ptr<InteractiveObject>& object : objects) {
                if (object && object->IsActiveState() && object->IsSelected()) {
                    const float distance = (object->Position() - position).Length();
                    // The null test accepts the first candidate, so the starting value of nearest
                    // does not matter; on a tie the earlier object stays.
                    if (target == nullptr || distance < nearest) {
                        target = object.get();
                        nearest = distance;
                    }
                }
            }
            for (const std::unique_ptr<InteractiveObject>& object : objects) {
                if (object && object.get() != target && object->IsSelected()) {
                    object->SetSelected(false);
                }
            }
        } else if (touched == 1) {
            target = lastTouched;
        }
    }
    // The loop above can only set the flag, so it is cleared here once no available object is in
    // touch.
    if (!availableTouched) {
        nearInteractive = false;
    }
    UiManager& ui = UiManager::Instance();
    // The old pointer is compared but not dereferenced, so it does no harm here if its object is
    // already gone. The highlight is touched on a change of target, and reset when the new one is
    // an item whose slot is still empty.
    if (target != interactTarget) {
        const PlayerProfile& profile = PlayerProfile::Instance();
        const std::int32_t slot = target != nullptr ? ItemSlotId(target->Kind()) : -1;
        if (slot >= 0 && !profile.HasSlotItem(slot)) {
            ui.ResetSlotHighlight(false);
        } else {
            ui.ClearHighlightedSlot();
        }
    }
    if (target == nullptr) {
        ui.ClearHighlightedSlot();
    }
    interactTarget = target;
}

// Works out which fixed areas the player stands in. The flags are cleared first so that the early
// returns leave no stale zone, and zones that test chosen give way to an object picked by
// ChooseInteractTarget.
void Player::UpdateZones(Room& room) {
    zoneUpgrade = zoneEntryList = zoneFeatureA = zoneFeatureC = zoneRoomLine = zoneAltLine = zoneMilestoneLine =
        zoneProgressLine = zoneStandSpot = false;
    if (state != 0) {
        return;
    }
    const Floor& floor = Floor::Instance();
    const std::int32_t kind = room.Kind();
    // Set before the check for an ended run, so this flag still works after the run is over.
    zoneStandSpot = kind == WaterRoomKind &&
                    ((position.Y >= 212.0f && position.Y <= 220.0f) || (position.Y >= 148.0f && position.Y <= 156.0f));
    if (floor.HasRunEnded()) {
        return;
    }
    const CollisionBox box = BoxAt(hitbox, position);
    const bool chosen = interactTarget != nullptr;
    const bool plainExitRoom = kind == ExitRoomKind && room.TemplateIndex() == 0;
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    zoneRoomLine = kind == 5 && Overlaps(box, 240.0f, f(Room::LevelMetricA()), 32.0f, 32.0f);
    zoneProgressLine = kind == 3 && floor.IsEncounterHeld() && Overlaps(box, 152.0f, 144.0f, 32.0f, 32.0f);
    zoneAltLine = plainExitRoom && Overlaps(box, 256.0f, 176.0f, 32.0f, 32.0f);
    zoneMilestoneLine = kind == 1 && room.StartRoomFlag() && !chosen &&
                        Overlaps(box, f(Room::LevelAnchorX()), f(Room::LevelAnchorY()), 32.0f, 32.0f);
    zoneUpgrade = plainExitRoom && Overlaps(box, 72.0f, 152.0f, 32.0f, 32.0f);
    // Features A and B are placed in units of 8 and feature C in units of 16: cell 10 gives x = 80
    // for B but 160 for C.
    zoneEntryList = room.FeatureBKind() != 0 && floor.IsExitOpen() && !chosen &&
                    Overlaps(box, f(room.FeatureBCellX() * 8), f(room.FeatureBCellY() * 8), 48.0f, 32.0f);
    zoneFeatureA = room.HasFeatureCellA() && floor.IsExitOpen() && !chosen &&
                   Overlaps(box, f(room.FeatureACellX() * 8), f(room.FeatureACellY() * 8), 48.0f, 48.0f);
    zoneFeatureC = room.IsFeatureCReady() && !chosen &&
                   Overlaps(box, f(room.FeatureCCellX() * 16), f(room.FeatureCCellY() * 16), 48.0f, 32.0f);
}

// Watches the two exit spots and, on contact, snaps the player to a fixed point and leaves the
// floor or, in exit rooms with a template above 0, opens the prompt. An ended run or, for the
// prompt and the second exit, an open panel holds this back.
void Player::UpdateExits(Room& room) {
    Floor& floor = Floor::Instance();
    if (floor.HasRunEnded()) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    const CollisionBox box = BoxAt(hitbox, position);
    const auto leave = [&] {
        SoundManager::Instance().Play(profile.SelectionsActive ? ExitSoundWithOptions : ExitSound);
        floor.EnterGameOver();
        ScreenTransition::Instance().StartCoverWithAnimationA(facing, position.X, position.Y);
    };
    if (room.Kind() == ExitRoomKind) {
        const auto row = static_cast<float>(room.backdropRow);
        if (Overlaps(box, 160.0f, row - 7.0f, 14.0f, 14.0f)) {
            // This is the middle of the 14 by 14 area just tested; clearing the blend ends any
            // lift drift.
            position = fw::Vec2f(167.0f, row);
            liftBlend = 0.0f;
            if (room.TemplateIndex() > 0) {
                if (!floor.IsAnyPanelOpen()) {
                    profile.SelectionsActive = true;
                    floor.ShowHudPrompt();
                }
            } else if (room.TemplateIndex() == 0) {
                leave();
                // Cleared after leave, which reads the flag to choose its sound.
                profile.SelectionsActive = false;
            }
        }
    }
    if (room.ExitState() == ExitDoneState && !floor.IsAnyPanelOpen()) {
        const auto offset = static_cast<float>(room.exitDrawOffset);
        // The box is built afresh because the block above may have moved the player.
        if (Overlaps(BoxAt(hitbox, position), 161.0f, offset + 57.0f, 14.0f, 14.0f)) {
            position = fw::Vec2f(168.0f, offset + 72.0f);
            leave();
        }
    }
}

// Runs the seat as three stages in portalState: 0 waits for the player to step on it, 1 glides the
// player to the seat, and 2 keeps the frames turning once seated. This method has no step back
// from 2 to 0.
void Player::UpdateSeat(float dt, Room& room) {
    const bool deviceRoom = room.Kind() == DeviceRoomKind;
    const fw::Vec2f seat = deviceRoom ? fw::Vec2f(172.0f, 80.0f) : fw::Vec2f(92.0f, 152.0f);
    const auto stepFrame = [&](bool seated) {
        portalFrameClock += dt;
        if (portalFrameClock < SeatFrameSeconds) {
            return;
        }
        portalFrameClock -= SeatFrameSeconds;
        ++portalFrame;
        // Tested before the wrap below, so a strip of exactly 11 frames still sets off the event.
        // Passing this frame during the glide does not count.
        if (seated && portalFrame == SeatEventFrame) {
            room.TriggerOnceEvent();
        }
        if (portalFrame >= static_cast<std::int32_t>(portalFrames.size())) {
            portalFrame = 0;
        }
    };
    if (portalState == 0) {
        if (room.DeviceStateA() != 0 || state != 0) {
            return;
        }
        const CollisionBox box = BoxAt(hitbox, position);
        const bool onSeat = deviceRoom ? Overlaps(box, 166.0f, 112.0f, 12.0f, 16.0f)
                                       : Overlaps(box, 86.0f, 184.0f, 12.0f, 16.0f);
        if (!onSeat) {
            return;
        }
        // Leaving state 0 also switches off the zones, as UpdateZones needs that state.
        state = 1;
        portalState = 1;
        Floor::Instance().ClearEventFlags();
        // The lift of 6 units comes before the start and travel are stored, so the glide begins
        // from the raised spot.
        position.Y -= 6.0f;
        portalStart = position;
        portalTravel = seat - position;
        portalClock = 0.0f;
        // A path of 64 units takes 2 seconds, so the average speed is the same from any start.
        portalDuration = portalTravel.Length() * SeatSecondsPerUnit;
        portalFrameClock = 0.0f;
        SoundManager::Instance().Play(SeatSound);
    } else if (portalState == 1) {
        portalClock += dt;
        // Snapping to the seat removes rounding left by the easing. A zero duration also ends here
        // and never reaches EaseIn.
        if (portalClock >= portalDuration) {
            position = seat;
            portalState = 2;
        } else {
            position.X = EasingQuad::EaseIn(portalClock, portalStart.X, portalTravel.X, portalDuration);
            position.Y = EasingQuad::EaseIn(portalClock, portalStart.Y, portalTravel.Y, portalDuration);
        }
        stepFrame(false);
    } else if (portalState == 2) {
        stepFrame(true);
    }
}

// Hits the player with whatever harmful actor part touches the hitbox. Actors with circles are
// judged by their Kind 1 circles alone; the hurt box counts for those without circles. Several
// parts may call TakeHit in one pass.
void Player::TakeTouchHarm() {
    if (IsSuperActive()) {
        return;
    }
    const CollisionBox box = BoxAt(hitbox, position);
    for (const std::shared_ptr<RoomActor>& actor : ManagerS2::Instance().Actors()) {
        if (actor == nullptr || !actor->IsAlive() || !actor->CanBeStruck()) {
            continue;
        }
        const std::span<SightPoint* const> circles = actor->GetSightPoints();
        if (!circles.empty()) {
            for (const SightPoint* circle : circles) {
                // The circle is swept from its last position so that a fast one cannot jump over
                // the player between two frames.
                if (circle != nullptr && circle->Active && circle->Kind == 1 &&
                    SweptCircleTouches(box, circle->PreviousWorldPosition, circle->WorldPosition, circle->Radius)) {
                    TakeHit(actor->GetHitSource());
                }
            }
        } else if (actor->HurtsOnTouch() && BoxAt(actor->GetHurtBox(), actor->GetPosition()).Intersects(box)) {
            TakeHit(actor->GetHitSource());
        }
    }
}

// Chooses the animation by priority: lift, smash, then the pose for the current state. It then
// handles the change and advances the frame. Sounds and clocks are reset on a change alone, so a
// held animation runs on undisturbed.
void Player::ChooseAnimation(fw::Vec2f move, Room& room, float dt) {
    // States 1 and 2 double as animation numbers, so they keep this value unless a branch below
    // replaces it.
    std::int32_t chosen = state;
    if (state == 3) {
        facing = wallSide < 0.0f ? 1 : 0;
    }
    if (PlayerProfile::Instance().GameMode == BaseLevel && room.TemplateIndex() > 0) {
        // Overwrites the state too, so code that asks for state 0 stays idle during the lift.
        state = LiftState;
        chosen = LiftAnimation;
    } else if ((smashTimer > 0.0f && smashTimer <= 0.2f) || smashRecover > 0.0f) {
        chosen = smashUpward ? 12 : 13;
    } else if (state == 0) {
        if (moveAnimation == RunAnimation) {
            chosen = meleePoseTimer > 0.0f ? (comboAlternate ? 19 : 18) : RunAnimation;
        } else if (meleePoseTimer > 0.0f) {
            chosen = comboAlternate ? 15 : 14;
        } else if (moveAnimation == RunIntoWallAnimation) {
            chosen = RunIntoWallAnimation;
        } else if (landingLag > 0.0f) {
            chosen = 11;
        } else {
            chosen = move.Y > 0.0f ? 10 : 0;
        }
    } else if (state == 3) {
        chosen = moveAnimation == ClimbAnimation ? ClimbAnimation : (moveAnimation == SlideAnimation ? SlideAnimation : 7);
    } else if (meleePoseTimer > 0.0f) {
        chosen = comboAlternate ? 17 : 16;
    } else if ((state == 2 && droppingThrough) || ((state == 1 || state == 2) && !airJumpReady)) {
        chosen = AirJumpAnimation;
    } else if (state != 1 && state != 2) {
        chosen = 0;
    }

    previousAnimation = animation;
    if (chosen != animation) {
        SoundManager& sounds = SoundManager::Instance();
        animationFrame = 0;
        animationClock = 0.0f;
        // The flag feeds the choice of this animation above; left set, it would bring the
        // animation back at the next state 2.
        if (animation == AirJumpAnimation) {
            droppingThrough = false;
        }
        // Filled to a full period, so the first footstep or climb sound comes at once instead of
        // after a delay.
        footstepClock = FootstepSeconds;
        climbSoundClock = ClimbSoundSeconds;
        // The slide sound loops, so it must be stopped by hand when the slide ends.
        if (animation == SlideAnimation && loopSoundA.IsValid()) {
            sounds.StopInstance(loopSoundA, false);
            loopSoundA = FmodEventInstanceHandle::Empty;
        }
        if (chosen == SlideAnimation) {
            sounds.StopInstance(loopSoundA, false);
            loopSoundA = sounds.Play(SlideLoopSound);
        }
        if (chosen == AirJumpAnimation && droppingThrough) {
            sounds.Play(DropThroughSound);
        }
        animation = chosen;
    }
    animationClock += dt;
    if (animationClock >= AnimationFrameSeconds) {
        animationClock -= AnimationFrameSeconds;
        // The strip table needs an entry for each number chosen above, up to 20. An empty strip
        // holds frame 0, which also avoids a modulo by zero.
        const OptionalStrip& frames = animationFrames[static_cast<std::size_t>(animation)];
        const auto count = frames ? static_cast<std::int32_t>(frames->size()) : 0;
        animationFrame = count > 0 ? (animationFrame + 1) % count : 0;
        // Frame 0 of this animation is an intro shown once: three frames play as 0, 1, 2, 1, 2.
        if (animation == 2 && animationFrame == 0 && count > 1) {
            animationFrame = 1;
        }
    }
}

// Spawns dust, splashes and step sounds for the slide, climb and run animations. Paired effect
// numbers alternate to vary the look.
void Player::SpawnMovementEffects(float dt, Room& room) {
    // Dust sits at the wall rather than at the player, nudged by side: wallX = 100 gives 98 for a
    // negative wallSide and 101 otherwise.
    const fw::Vec2f wallPoint(wallSide < 0.0f ? wallX - 2.0f : wallX + 1.0f, position.Y);
    const std::int32_t wallFlip = wallSide < 0.0f ? 1 : 0;
    if (animation == SlideAnimation) {
        slideDustClock += dt;
        if (slideDustClock >= DustSeconds) {
            slideDustClock -= DustSeconds;
            SpawnEffect(WorldLayer, slideDustAlternate ? 11 : 10, wallPoint, 0.0f, wallFlip);
            slideDustAlternate = !slideDustAlternate;
        }
    } else if (animation == ClimbAnimation) {
        climbDustClock += dt;
        if (climbDustClock >= DustSeconds) {
            climbDustClock -= DustSeconds;
            SpawnEffect(WorldLayer, climbDustAlternate ? 15 : 14, wallPoint, 0.0f, wallFlip);
            climbDustAlternate = !climbDustAlternate;
        }
        climbSoundClock += dt;
        if (climbSoundClock >= ClimbSoundSeconds) {
            climbSoundClock -= ClimbSoundSeconds;
            SoundManager::Instance().Play(ClimbSound);
        }
    } else if (animation == RunAnimation && state == 0) {
        float groundTop = 0.0f;
        // groundTop is filled in by this call and places the splash, so the call must come before
        // its use.
        const bool mainFloor = FeetOnMainFloor(room, groundTop);
        runDustClock += dt;
        if (runDustClock >= RunDustSeconds) {
            runDustClock -= RunDustSeconds;
            if (mainFloor) {
                Effect* splash = SpawnEffect(WorldLayer, runDustAlternate ? 46 : 45, {position.X, groundTop - 4.0f},
                                             0.0f, 0);
                if (splash != nullptr && room.Kind() == WaterRoomKind) {
                    splash->ClipHorizontally(SplashClipLeft, SplashClipRight);
                }
            } else {
                SpawnEffect(WorldLayer, runDustAlternate ? 13 : 12, position, 0.0f, facing == 1 ? 1 : 0);
            }
            runDustAlternate = !runDustAlternate;
        }
        footstepClock += dt;
        if (footstepClock >= FootstepSeconds) {
            footstepClock -= FootstepSeconds;
            SoundManager::Instance().Play(mainFloor ? MainFloorStepSound : StepSound);
        }
    }
}

// Leaves trail effects behind the player at a fixed period, halved while the dash strike option is
// active and its clock runs. The clock keeps gathering time during a dash, but nothing is spawned
// until the dash is over.
void Player::SpawnTrail(float dt) {
    trailClock += dt;
    const bool strikeTrail = PlayerProfile::Instance().IsOptionActive(DashStrikeOption) && dashStrikeClock > 0.0f;
    const float period = strikeTrail ? 0.075f : 0.15f;
    if (trailClock < period || dashTimer > 0.0f) {
        return;
    }
    // Clock and variant advance even if the trail is hidden, so no backlog bursts out when it
    // appears.
    trailClock -= period;
    trailVariant = (trailVariant + 1) % 3;
    const bool shown = PlayerProfile::Instance().GameMode == GuidedLevel
                           ? GuidePresenter::Instance().GetState() >= GuideTrailState
                           : portalState <= 1 && !verticalExit;
    const std::int32_t type = strikeTrail ? 111 : 20;
    if (!shown || !KnownEffect(type)) {
        return;
    }
    // Follows the real movement since the last position, scaled to 16; a resting player keeps a
    // zero vector, which must not be normalised.
    fw::Vec2f direction = position - previousPosition;
    if (direction != fw::Vec2f::Zero) {
        direction = fw::Vec2f::Normalized(direction) * 16.0f;
    }
    const float spread = animation == 0 || animation == 10 ? 15.0f : 10.0f;
    const float r = RandomSource::Instance().NextFloat();
    // The variant picks one of three lanes across the spread and r a spot inside it: spread 15,
    // variant 1 and r = 0.5 give 5 * 1.5 - 7.5 = 0, the player's own x. The middle lane sits 3
    // units higher.
    const fw::Vec2f at(position.X + spread / 3.0f * (static_cast<float>(trailVariant) + r) - spread / 2.0f,
                       trailVariant == 1 ? position.Y - 6.0f : position.Y - 3.0f);
    EffectsManager::Instance().Layer(PlayerLayer).SpawnDirect(type, at, direction, 0.0f, 0.0f, false, 0);
}

void Player::UpdateStatusIcons(float dt) { statusIcons.Update(dt); }

}  // namespace game

/*
 * Runs animated room objects, which may loop frames, react to touch, take damage, act as triggers
 * or fire a weapon. Read or Clone sets one up, Start resets its clocks and starts its loop sound,
 * and Update advances it once per parity change. Inside Update the active state is settled first,
 * then the weapon or frame cycle runs, then the effects, and the loop sound last follows the
 * intensity they asked for. The current frame is kept as a tile offset, frame times width, which
 * TileOffset turns into the tile to draw.
 */
#include "game/world/SpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/data/DataFileError.h"
#include "game/floors/Floor.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

constexpr float FlashTime = 0.2f;
// Longer than the flash itself, so at least 0.2 seconds of normal picture lie between two flashes.
constexpr float FlashGuardTime = 0.4f;
constexpr float ReactionGuardTime = 0.75f;
constexpr float ContinuousHitPause = 0.1f;
constexpr float BlinkScale = 1.5f;
constexpr float TriggerCueEarly = 0.6f;
constexpr float TriggerCueLate = 0.3f;
// A change from silent to full takes 0.3 seconds.
constexpr float IntensityPerSecond = 3.3333333f;
constexpr float WorkIntensity = 0.5f;
constexpr float FiringIntensity = 1.0f;

}  // namespace

std::shared_ptr<SpriteAnimation> SpriteAnimation::Clone(const SpriteAnimation& source) {
    auto clone = std::make_shared<SpriteAnimation>();
    clone->def_ = source.def_;
    clone->tileCounter_ = source.def_.startTile;
    // Taken from the definition and not from the source's present state, so a copy of a damaged
    // object starts whole.
    clone->hitPoints_ = source.def_.maxHitPoints;
    clone->waitTimer_ = source.def_.firstDelay;
    clone->burstTimer_ = source.def_.burstTime;
    clone->cycleDelay_ = clone->DrawCycleDelay();
    clone->cycleDelayLeft_ = source.cycleDelay_;
    // Each copy gets a weapon of its own, so objects cloned from one source do not share firing
    // state.
    clone->weapon_ = CreateWeapon(source.def_);
    return clone;
}

void SpriteAnimation::Read(fw::BinaryReader& reader) {
    // Read into a local first, so data that ends early leaves the object as it was.
    SpriteAnimationDefinition d;
    d.id = reader.ReadInt32();
    d.frameCount = reader.ReadInt32();
    d.altFrameCount = reader.ReadInt32();
    d.width = reader.ReadInt32();
    d.height = reader.ReadInt32();
    d.startTile = reader.ReadInt32();
    d.frameTime = reader.ReadSingle();
    d.cycleDelayMin = reader.ReadSingle();
    d.cycleDelayMax = reader.ReadSingle();
    d.reactsToTouch = reader.ReadBoolean();
    d.altFrameTime = reader.ReadSingle();
    d.maxHitPoints = reader.ReadSingle();
    d.solidUntilDestroyed = reader.ReadBoolean();
    d.altUsesOwnFrames = reader.ReadBoolean();
    d.spareFlag = reader.ReadBoolean();
    d.destroyEffect = reader.ReadInt32();
    d.variantStride = reader.ReadInt32();
    d.cueFirstFrame = reader.ReadInt32();
    d.cueLastFrame = reader.ReadInt32();
    d.isTrigger = reader.ReadBoolean();
    d.triggerDuration = reader.ReadSingle();
    d.ambientEffect = reader.ReadInt32();
    d.ambientInterval = reader.ReadSingle();
    d.ambientAngle = reader.ReadSingle();
    d.workEffect = reader.ReadInt32();
    d.workInterval = reader.ReadSingle();
    d.workAngle = reader.ReadSingle();
    d.reactEffect = reader.ReadInt32();
    d.reactAngle = reader.ReadSingle();
    d.startSound = reader.ReadInt32();
    d.cueSound = reader.ReadInt32();
    d.frameSound = reader.ReadInt32();
    d.frameSoundFrame = reader.ReadInt32();
    d.destroySound = reader.ReadInt32();
    d.loopSound = reader.ReadInt32();
    d.loopHasIntensity = reader.ReadBoolean();
    d.weaponTemplateId = reader.ReadInt32();
    // These fields are stored only for objects with a weapon; reading them for others would
    // consume bytes of whatever follows.
    if (d.weaponTemplateId >= 0) {
        d.fireAngle = reader.ReadSingle();
        d.warningTime = reader.ReadSingle();
        d.reloadTime = reader.ReadSingle();
        d.firstDelay = reader.ReadSingle();
        d.burstTime = reader.ReadSingle();
        d.idleFrames = reader.ReadInt32();
        d.windupFrames = reader.ReadInt32();
        d.chargeFrames = reader.ReadInt32();
        d.fireFrames = reader.ReadInt32();
        d.recoverFrames = reader.ReadInt32();
    }
    CheckDefinition(d);
    // Made first: a weapon id the weapon table lacks fails the read before anything changes.
    std::shared_ptr<Weapon> weapon = CreateWeapon(d);
    def_ = d;
    tileCounter_ = def_.startTile;
    hitPoints_ = def_.maxHitPoints;
    waitTimer_ = def_.firstDelay;
    burstTimer_ = def_.burstTime;
    weapon_ = std::move(weapon);
    enabled_ = true;
}

void SpriteAnimation::CheckDefinition(const SpriteAnimationDefinition& d) {
    // Every frame step works in tiles of one width and wraps its cycle by width x frames: a cycle the
    // object can run needs both to be at least 1. A weapon cycle wraps by its phases instead.
    if (d.width < 1) {
        throw DataFileError("room object " + std::to_string(d.id) + " has width " + std::to_string(d.width));
    }
    if (d.weaponTemplateId >= 0) {
        return;
    }
    // A frame time of 0 or less stops the cycle from stepping, so such an object may have no
    // frames.
    const bool normalCycleBroken = d.frameTime > 0.0f && d.frameCount < 1;
    // A negative reaction count is taken as 0, just as Update does when it builds the cycle
    // length.
    const bool reactionCycleBroken = d.reactsToTouch && d.altFrameTime > 0.0f &&
                                     d.frameCount + std::max(d.altFrameCount, 0) < 1;
    if (normalCycleBroken || reactionCycleBroken) {
        throw DataFileError("room object " + std::to_string(d.id) + " cycles over " +
                            std::to_string(d.frameCount) + " frames");
    }
}

std::shared_ptr<Weapon> SpriteAnimation::CreateWeapon(const SpriteAnimationDefinition& d) {
    if (d.weaponTemplateId < 0) {
        return nullptr;
    }
    return std::make_shared<Weapon>(d.weaponTemplateId, OwnerRefOf(d.id));
}

float SpriteAnimation::DrawCycleDelay() const {
    const double min = def_.cycleDelayMin;
    const double max = def_.cycleDelayMax;
    // Limits of 2 and 5 with a random value of 0.5 give 3.5 seconds. Two zero limits give 0, which
    // RunFrameCycle treats as no pause.
    return static_cast<float>(min + static_cast<double>(RandomSource::Instance().NextFloat()) * (max - min));
}

OwnerRef SpriteAnimation::AsOwnerRef() const noexcept { return OwnerRefOf(def_.id); }

OwnerRef SpriteAnimation::OwnerRefOf(std::int32_t id) noexcept {
    if (id < 0) {
        return OwnerRef{};
    }
    return OwnerRef{OwnerRef::KindRoomObject, id, nullptr};
}

bool SpriteAnimation::IsInCueRange() const noexcept {
    const std::int32_t frame = CurrentFrame();
    return active_ && def_.cueFirstFrame <= frame && frame <= def_.cueLastFrame;
}

void SpriteAnimation::PlaySound(std::int32_t number) {
    if (number != 0) {
        SoundManager::Instance().Play(number);
    }
}

void SpriteAnimation::React(std::int32_t kind, float x, float y) {
    if (!enabled_) {
        return;
    }
    // An object with a cue frame answers only to ReactCue, unless it is a trigger.
    if (kind != ReactCue && def_.cueFirstFrame >= 0 && !def_.isTrigger) {
        return;
    }
    // Objects with a cue frame, triggers among them, ignore airborne contact and anything that
    // happens while they are inactive.
    if (def_.cueFirstFrame >= 0 && (kind == ReactAirborne || !active_)) {
        return;
    }
    // Arming comes before the touch test, so a trigger without a touch reaction can still be
    // armed. Arming again restarts the countdown.
    if (def_.isTrigger && kind == ReactArmTrigger && def_.triggerDuration > 0.0f) {
        triggerTimer_ = def_.triggerDuration;
    }
    // A running reaction is not restarted by further contact.
    if (!def_.reactsToTouch || altTimer_ > 0.0f) {
        return;
    }
    if (def_.altUsesOwnFrames) {
        tileCounter_ = 0;
        cycleDelay_ = cycleDelayLeft_ = 0.0f;
        frameClock_ = 0.0f;
        altTimer_ = def_.altFrameTime * static_cast<float>(def_.frameCount);
        if (def_.altFrameCount >= 1) {
            // The reaction frames lie behind the normal ones: width 16 with 4 normal and 3
            // reaction frames starts at tile 64 and wraps from 96 to 0. Without reaction frames
            // the normal ones are replayed at the reaction's speed.
            tileCounter_ = def_.width * def_.frameCount;
            altTimer_ = def_.altFrameTime * static_cast<float>(def_.altFrameCount);
        }
    } else {
        // No frames of its own, so the timer only holds off the next reaction; Update still uses
        // the reaction's frame time meanwhile.
        altTimer_ = ReactionGuardTime;
    }
    // The cue sound replaces both the start sound and the reaction effect.
    if (kind == ReactCue && def_.cueSound != 0) {
        PlaySound(def_.cueSound);
        return;
    }
    if (def_.startSound != 0) {
        SoundManager& sounds = SoundManager::Instance();
        const FmodEventInstanceHandle instance = sounds.Play(def_.startSound);
        if (def_.startSound >= 30 && def_.startSound <= 47) {
            // Soft contact is tested first and gets 0.4; other kinds above ReactArmTrigger get 0.6
            // and the rest 1.0.
            const float strength = kind == ReactSoftContact ? 0.4f : kind > ReactArmTrigger ? 0.6f : 1.0f;
            sounds.SetInstanceParamA(instance, strength);
        }
    }
    if (def_.reactEffect >= 0) {
        SpawnEffect(def_.reactEffect, x, y, def_.reactAngle);
    }
}

// True only for the hit that destroys the object. An object defined with 0 hit points leaves at
// the first test and cannot be damaged.
bool SpriteAnimation::ApplyDamage(float amount, std::int32_t hitterId, bool continuous, float x, float y) {
    if (hitPoints_ <= 0.0f) {
        return false;
    }
    if (continuous) {
        if (hitCooldown_ > 0.0f) {
            return false;
        }
        // Added to what is left of the last pause, which may be slightly below 0, so the hit rate
        // stays even: -0.02 becomes 0.08. The pause is spent even if the id test below rejects the
        // hit.
        hitCooldown_ += ContinuousHitPause;
    }
    if (hitterId != 0) {
        // Only the latest id is remembered, so ids 7, 8, 7 all count while 7, 7 counts once. Id 0
        // is exempt and can hit repeatedly.
        if (hitterId == lastHitterId_) {
            return false;
        }
        lastHitterId_ = hitterId;
    }
    Flash();
    hitPoints_ -= amount;
    if (hitPoints_ > 0.0f) {
        return false;
    }
    if (def_.destroyEffect >= 0) {
        SpawnEffect(def_.destroyEffect, x, y, 0.0f);
    }
    if (weapon_) {
        weapon_->Reset();
    }
    PlaySound(def_.destroySound);
    cycleDelay_ = cycleDelayLeft_ = 0.0f;
    tileCounter_ = 0;
    frameClock_ = 0.0f;
    return true;
}

void SpriteAnimation::Flash() noexcept {
    // Both damage and the low health blink come through here, and the guard keeps them from
    // merging into one long flash.
    if (flashGuard_ <= 0.0f) {
        flashTimer_ = FlashTime;
        flashGuard_ = FlashGuardTime;
    }
}

void SpriteAnimation::Start() {
    frameClock_ = 0.0f;
    altTimer_ = 0.0f;
    ambientClock_ = 0.0f;
    tileCounter_ = def_.startTile;
    cycleDelay_ = cycleDelayLeft_ = DrawCycleDelay();
    // Stopped before the new loop starts; otherwise its handle would be overwritten and the old
    // loop could no longer be stopped.
    StopSound();
    if (def_.loopSound != 0) {
        loopInstance_ = SoundManager::Instance().Play(def_.loopSound);
    }
    if (def_.loopHasIntensity) {
        loopIntensity_ = 0.0f;
        SoundManager::Instance().SetInstanceParamB(loopInstance_, 0.0f);
    }
}

void SpriteAnimation::StopSound() {
    if (loopInstance_.IsValid()) {
        SoundManager::Instance().StopInstance(loopInstance_, false);
    }
    loopInstance_ = FmodEventInstanceHandle{};
}

void SpriteAnimation::Update(float dt, bool calm, float x, float y, bool parity) {
    // The caller must flip parity for each step. Repeated calls with the same value do nothing, so
    // an object reached twice in one step advances once.
    if (parity == lastParity_) {
        return;
    }
    lastParity_ = parity;
    if (!enabled_) {
        return;
    }
    float frameTime = def_.frameTime;
    std::int32_t cycleFrames = def_.frameCount;
    // Tested before the subtraction, so the step in which the reaction runs out still uses its
    // timing.
    if (altTimer_ > 0.0f) {
        altTimer_ -= dt;
        frameTime = def_.altFrameTime;
        cycleFrames = def_.frameCount + std::max(def_.altFrameCount, 0);
    }
    const bool wasActive = active_;
    // A destroyed object stays active even when calm. The second test leaves out objects that have
    // no hit points by definition.
    active_ = !calm || (hitPoints_ <= 0.0f && def_.maxHitPoints > 0.0f);
    if (triggerTimer_ > 0.0f) {
        const float before = triggerTimer_;
        triggerTimer_ = before - dt;
        // Comparing before and after finds the step that crosses the mark: 0.61 to 0.594 cues
        // once. A long step over both marks gives one cue.
        const bool passesEarly = before > TriggerCueEarly && triggerTimer_ <= TriggerCueEarly;
        const bool passesLate = before > TriggerCueLate && triggerTimer_ <= TriggerCueLate;
        if (passesEarly || passesLate) {
            React(ReactCue, x, y);
        }
        // Forced off after the cue, because React ignores an inactive object that has a cue frame.
        // Once the countdown is over, active_ can turn on again and the change below gives another
        // cue.
        active_ = false;
    }
    if (def_.isTrigger && active_ != wasActive) {
        React(ReactCue, x, y);
    }
    // Cleared before the cycles and effects, which raise it again in each step they want the loop
    // to be heard.
    loopIntensityTarget_ = 0.0f;
    if (weapon_) {
        RunWeaponCycle(dt, frameTime, x, y);
    } else {
        RunFrameCycle(dt, frameTime, cycleFrames);
    }
    RunEffects(dt, x, y);
    if (flashTimer_ > 0.0f) {
        flashTimer_ -= dt;
    }
    if (flashGuard_ > 0.0f) {
        flashGuard_ -= dt;
    }
    if (def_.maxHitPoints > 0.0f && hitPoints_ > 0.0f && hitPoints_ < def_.maxHitPoints) {
        // Blinks faster as health drops: half health gives 0.75 seconds, a tenth 0.15. Flash's
        // guard still keeps flashes about 0.4 seconds apart.
        blinkInterval_ = hitPoints_ / def_.maxHitPoints * BlinkScale;
        blinkClock_ += dt;
        if (blinkClock_ >= blinkInterval_) {
            blinkClock_ -= blinkInterval_;
            Flash();
        }
    }
    if (hitCooldown_ > 0.0f) {
        hitCooldown_ -= dt;
    }
    if (def_.loopHasIntensity && loopIntensity_ != loopIntensityTarget_) {
        const float step = dt * IntensityPerSecond;
        loopIntensity_ += loopIntensity_ < loopIntensityTarget_ ? step : -step;
        // The clamp makes a fading loop reach exactly 0, which the comparison below needs before
        // it stops the sound.
        loopIntensity_ = std::clamp(loopIntensity_, 0.0f, 1.0f);
        SoundManager::Instance().SetInstanceParamB(loopInstance_, loopIntensity_);
    }
    if (!active_ && loopInstance_.IsValid() && loopIntensity_ == 0.0f) {
        StopSound();
    }
}

void SpriteAnimation::RunFrameCycle(float dt, float frameTime, std::int32_t cycleFrames) {
    if (cycleDelay_ > 0.0f && cycleDelayLeft_ > 0.0f) {
        cycleDelayLeft_ -= dt;
        // The start sound marks the end of the pause, not its beginning.
        if (cycleDelayLeft_ <= 0.0f) {
            PlaySound(def_.startSound);
        }
        return;
    }
    if (frameTime <= 0.0f) {
        return;
    }
    frameClock_ += dt;
    if (frameClock_ < frameTime) {
        return;
    }
    frameClock_ -= frameTime;
    // With width 16 and 4 frames the offset runs 0, 16, 32, 48 and back to 0.
    tileCounter_ = (tileCounter_ + def_.width) % (def_.width * cycleFrames);
    const std::int32_t frame = tileCounter_ / def_.width;
    if (frame == def_.cueFirstFrame) {
        PlaySound(def_.cueSound);
    }
    if (frame == def_.frameSoundFrame) {
        PlaySound(def_.frameSound);
    }
    // Each finished cycle draws a new pause, so the object rests on its first frame.
    if (frame == 0) {
        cycleDelay_ = cycleDelayLeft_ = DrawCycleDelay();
    }
}

void SpriteAnimation::JumpToFrame(std::int32_t frame) noexcept {
    tileCounter_ = frame * def_.width;
    frameClock_ = 0.0f;
}

void SpriteAnimation::RunWeaponCycle(float dt, float frameTime, float x, float y) {
    // Phases lie one behind the other: with 4 idle, 2 wind-up, 3 charge, 2 fire and 4 recover
    // frames they start at 0, 4, 6, 9 and 11 and end at 15.
    const std::int32_t windupStart = def_.idleFrames;
    const std::int32_t chargeStart = windupStart + def_.windupFrames;
    const std::int32_t fireStart = chargeStart + def_.chargeFrames;
    const std::int32_t recoverStart = fireStart + def_.fireFrames;
    const std::int32_t cycleEnd = recoverStart + def_.recoverFrames;
    bool shoot = false;
    if (waitTimer_ > 0.0f) {
        const float before = waitTimer_;
        waitTimer_ -= dt;
        // True in the step that crosses the warning time, so the wind-up starts once per wait.
        if (before >= def_.warningTime && waitTimer_ <= def_.warningTime) {
            PlaySound(def_.startSound);
            JumpToFrame(windupStart);
        }
        if (waitTimer_ <= 0.0f) {
            // The overshoot carries over to keep the rhythm: a wait ending at -0.01 shortens a
            // burst of 1 second to 0.99.
            burstTimer_ = waitTimer_ + def_.burstTime;
            PlaySound(def_.cueSound);
            JumpToFrame(fireStart);
            shoot = true;
        }
    } else if (burstTimer_ > 0.0f) {
        burstTimer_ -= dt;
        shoot = true;
        if (burstTimer_ <= 0.0f) {
            waitTimer_ = burstTimer_ + def_.reloadTime;
            PlaySound(def_.frameSound);
            JumpToFrame(recoverStart);
        }
    } else if (!weapon_->IsFiring()) {
        waitTimer_ = def_.reloadTime;
        PlaySound(def_.frameSound);
        JumpToFrame(recoverStart);
    }
    // The timers, sounds and frames go on while the object is inactive; only the shooting is held
    // back.
    shoot = shoot && active_;
    if (shoot) {
        loopIntensityTarget_ = FiringIntensity;
    }
    const Player* player = Floor::Instance().GetPlayer();
    const fw::Vec2f target = player != nullptr ? player->GetPosition() : fw::Vec2f{};
    const fw::Vec2f centre{x, y};
    // Called in every step, also without shooting, so the weapon receives the elapsed time
    // throughout.
    weapon_->Fire(shoot, &ProjectileManager::Instance().enemyPool, nullptr, 0, 0, false, centre, centre,
                  fw::Vec2f{std::cos(def_.fireAngle), std::sin(def_.fireAngle)}, target, dt);
    frameClock_ += dt;
    if (frameClock_ < frameTime) {
        return;
    }
    frameClock_ -= frameTime;
    tileCounter_ += def_.width;
    // The idle and fire phases loop, the charge holds until the wait ends, wind-up and recover run once.
    const std::int32_t frame = tileCounter_ / def_.width;
    // Only the idle loop arrives here by stepping: the wind-up is entered by a jump to this frame,
    // and its next step is already past it. With the counts above, the charge likewise returns
    // from 9 to 6.
    if (frame == windupStart) {
        tileCounter_ = 0;
    } else if (frame == fireStart) {
        tileCounter_ = chargeStart * def_.width;
    } else if (frame == recoverStart) {
        tileCounter_ = fireStart * def_.width;
    } else if (frame == cycleEnd) {
        tileCounter_ = 0;
    }
}

void SpriteAnimation::RunEffects(float dt, float x, float y) {
    const std::int32_t frame = CurrentFrame();
    if (def_.ambientEffect >= 0) {
        bool runs = true;
        // Triggers give off the ambient effect while active, weapons while idle or inactive, and
        // other objects all the time.
        if (def_.isTrigger) {
            runs = active_;
        } else if (weapon_) {
            runs = frame < def_.idleFrames || !active_;
        }
        if (runs) {
            ambientClock_ += dt;
            if (ambientClock_ >= def_.ambientInterval) {
                ambientClock_ -= def_.ambientInterval;
                SpawnEffect(def_.ambientEffect, x, y, def_.ambientAngle);
            }
        }
    }
    if (def_.workEffect >= 0 && active_) {
        // For a weapon, work runs from the wind-up to the end of fire, frames 4 to 10 in the
        // example above; other objects use their cue range.
        const bool works = weapon_ ? def_.idleFrames <= frame && frame < def_.idleFrames + def_.windupFrames +
                                                                             def_.chargeFrames + def_.fireFrames
                                   : def_.cueFirstFrame <= frame && frame <= def_.cueLastFrame;
        if (works) {
            // The larger value wins, so a firing weapon keeps its full intensity.
            loopIntensityTarget_ = std::max(loopIntensityTarget_, WorkIntensity);
            workClock_ += dt;
            if (workClock_ >= def_.workInterval) {
                workClock_ -= def_.workInterval;
                SpawnEffect(def_.workEffect, x, y, def_.workAngle);
            }
        }
    }
}

std::int32_t SpriteAnimation::TileOffset() const noexcept {
    // Disabled and destroyed objects have no tile; -1 tells the caller so.
    if (!enabled_ || (def_.maxHitPoints > 0.0f && hitPoints_ <= 0.0f)) {
        return -1;
    }
    // A flashing object and an inactive trigger share the alternative picture, a whole number of
    // rows further on: offset 32 with stride 2 and height 16 gives 64.
    if (flashTimer_ > 0.0f || (def_.isTrigger && !active_)) {
        return tileCounter_ + def_.variantStride * def_.height;
    }
    return tileCounter_;
}

}  // namespace game

/*
 * Resolves a hit on the player, from the acceptance test through damage and feedback to defeat,
 * and runs the timers that follow. TakeHit starts the invulnerability, takes the damage from guard
 * points or health, and either starts the hit flash or hands over to Defeat. UpdateHitRecovery
 * must then be called with the elapsed time, since the timers that TakeHit tests and sets run down
 * there. Health, guard and run flags live in the shared PlayerProfile, while timers and blink
 * state belong to the player.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/core/ScreenTransition.h"
#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/floors/Floor.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t NoDamageAssist = 2;
// Counted inside the invulnerability time, not added to it.
constexpr float HurtPoseSeconds = 0.3f;
constexpr float BlinkSeconds = 0.1f;
constexpr float HitFlashStepSeconds = 0.05f;
constexpr std::int32_t HitFlashSteps = 2;
constexpr std::int32_t SurvivedSound = 173;
constexpr std::int32_t DefeatSound = 174;
// Damage by level index under the level-damage challenge option.
constexpr std::array<std::int32_t, 8> LevelDamage = {1, 1, 2, 3, 3, 4, 5, 6};
// Slightly above a third, so that rounding down keeps whole thirds: 3 gives 1.02 and so 1, where
// 0.33 would give 0.99 and so 0.
constexpr float SecondChanceShare = 0.34f;

float InvulnerabilitySeconds(const PlayerProfile& profile) {
    // The last test wins: a weak player on the guided level gets the longest grace.
    if (profile.GameMode == GuidedLevel && profile.Health <= 4) {
        return 1.5f;
    }
    return profile.HasRunFlag15() ? 1.25f : 0.75f;
}

// Starts from 1 and lets the options replace or raise it, with the gamble last so that it works on
// the final amount. Level index 2 gives 2; a room object under selection 10 makes it 4; run flag
// 38 then turns that into 5 or 0.
std::int32_t Damage(const PlayerProfile& profile, std::int32_t sourceKind) {
    std::int32_t damage = 1;
    if (profile.SelectionsActive) {
        // The range test guards the table lookup; a level outside 0 to 7, or a hit without a
        // source, keeps the damage of 1.
        if (sourceKind != OwnerRef::KindNone && profile.OptionSelection8 != 0 && profile.GameMode >= 0 &&
            profile.GameMode < static_cast<std::int32_t>(LevelDamage.size())) {
            damage = LevelDamage[static_cast<std::size_t>(profile.GameMode)];
        }
        // A floor of 4, not an addition: table values of 5 and 6 stay as they are.
        if (profile.OptionSelection10 != 0 && sourceKind == OwnerRef::KindRoomObject && damage <= 3) {
            damage = 4;
        }
    }
    if (profile.HasRunFlag38()) {
        // The gamble: one more point, or nothing at all.
        damage = RandomSource::Instance().NextFloat() < profile.RunRandomFactor ? damage + 1 : 0;
    }
    return damage;
}

// Health after the second chance: a third of the maximum, at least 1 (the maximum when that is
// lower).
std::int32_t SecondChanceHealth(std::int32_t maxHealth) {
    // A maximum of 6 gives 2.04 and so 2; a maximum of 2 gives 0.68, rounds down to 0 and is
    // lifted to 1 below.
    const float share = std::floor(static_cast<float>(maxHealth) * SecondChanceShare);
    std::int32_t health = std::clamp(static_cast<std::int32_t>(std::max(share, 0.0f)), 0, std::max(maxHealth, 0));
    if (health < 1) {
        health = maxHealth < 1 ? maxHealth : 1;
    }
    return health;
}

void StopLoop(FmodEventInstanceHandle& handle) {
    SoundManager::Instance().StopInstance(handle, true);
    handle = FmodEventInstanceHandle::Empty;
}

}  // namespace

// Returns whether the hit was accepted, not whether it hurt: a hit absorbed by guard, spared by
// the assist or gambled down to 0 still returns true and starts the invulnerability.
bool Player::TakeHit(const OwnerRef& source) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The health test also keeps an already defeated player from running Defeat again through
    // here.
    if (invulnerabilityTimer > 0.0f || profile.Health < 1 || hitGraceTimer > 0.0f) {
        return false;
    }

    // Chosen before the damage is applied, so the low-health case looks at the health the player
    // had when struck. The duration is stored beside the timer because StepInvulnerability
    // measures the hurt pose from it.
    invulnerabilityDuration = InvulnerabilitySeconds(profile);
    blinkClock = 0.0f;
    blinkVisible = true;
    invulnerabilityTimer = invulnerabilityDuration;

    const std::int32_t kind = source.Kind();
    const bool fromSource = kind != OwnerRef::KindNone;
    bool shielded = false;
    // The assist covers hits with a source; one without a source goes on to the damage branch and
    // also passes by the guard.
    if (fromSource && GameSettings::Instance().DefeatAssist() == NoDamageAssist) {
        ModifierRegistry::Instance().ReplanFromCurrentFloor();
    } else {
        const std::int32_t damage = Damage(profile, kind);
        if (fromSource && profile.GuardPoints > 0) {
            // Guard takes the whole hit even when it runs out: 1 point against 3 damage leaves
            // guard at 0 and health untouched.
            profile.GuardPoints = std::clamp(profile.GuardPoints - damage, 0, std::max(profile.GuardCapacity, 0));
            shielded = true;
        } else {
            profile.Health = std::clamp(profile.Health - damage, 0, std::max(profile.MaxHealth, 0));
            ModifierRegistry::Instance().ReplanFromCurrentFloor();
        }
    }

    profile.LastHitSource = source;
    profile.HitTakenA = profile.HitTakenB = true;
    profile.StreakCount = 0;

    if (profile.HasRunFlag24()) {
        ManagerS2::Instance().NotifyPlayerHit();
    } else if (profile.IsOptionActive(14)) {
        // The shared pointer keeps the actor alive for the length of the call, and an empty one is
        // skipped.
        if (const std::shared_ptr<RoomActor> actor = source.Reference()) {
            actor->OnPlayerHit();
        }
    }

    SmallSingletonD::Instance().Trigger(1, 2, 0, fw::Vec2f::Zero, nullptr);
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->Vibrate(1.0f, 0.25f);
    }
    Floor& floor = Floor::Instance();
    floor.BeginRoomCombat();
    floor.StartHitMusicEnvelope();
    SmallSingletonC::Instance().SelectEntries(2, 2, false);

    // Must come before the survival test below, which reads the restored health. A hit without a
    // source gets no second chance.
    if (profile.HasRunFlag35() && fromSource && profile.Health <= 0) {
        profile.Health = SecondChanceHealth(profile.MaxHealth);
        profile.ClearRunFlags();
    }

    if (profile.Health >= 1) {
        SoundManager::Instance().Play(SurvivedSound);
        // Step 0 starts the flash and -1 means idle; resetting the clock gives a repeated hit a
        // full first step.
        hitFlashStep = 0;
        hitFlashClock = 0.0f;
        floor.RecordPlayerHit(position, shielded);
        return true;
    }
    Defeat();
    return true;
}

// Silences the stage and banks the run's points before playing the defeat sound. It sets the room
// phase to 0 itself, as no flash is started on this path.
void Player::Defeat() {
    ScreenTransition::Instance().StartCoverWithAnimationA(facing, position.X, position.Y);
    SoundManager& sounds = SoundManager::Instance();
    sounds.SetStageMusicParamA(0.0f);
    sounds.StopInstance(sounds.GetCurrentMusic(), false);
    ManagerS2::Instance().StopAllSounds();
    Floor& floor = Floor::Instance();
    floor.StopCurrentRoomSounds();

    // The run's points are banked once; the statistics count them whole even when the total is capped.
    PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.UpgradeCurrency > 0) {
        // Added in 64 bits so that the sum cannot overflow before it is capped at the 32-bit
        // maximum.
        const std::int64_t sum = std::int64_t{profile.UpgradePoints} + profile.UpgradeCurrency;
        profile.SetUpgradePoints(
            static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
        // Emptied after banking, so a second call would add nothing.
        profile.UpgradeCurrency = 0;
    }

    StopLoop(loopSoundA);
    StopLoop(loopSoundB);
    sounds.Play(DefeatSound);
    floor.SetCurrentRoomPhase(0);
}

void Player::SuppressAttack() noexcept {
    // Replaces a cooldown already running instead of adding to it.
    meleeCooldown = 0.5f;
    meleeLocked = true;
    attackBuffered = false;
}

void Player::UpdateHitRecovery(float dt) {
    StepInvulnerability(dt);
    StepHitFlash(dt);
    if (hitGraceTimer > 0.0f) {
        hitGraceTimer -= dt;
    }
}

void Player::StepInvulnerability(float dt) {
    if (invulnerabilityTimer > 0.0f) {
        // With a duration of 0.75, blinking begins once 0.45 seconds are left. The clock starts at
        // 0, so the first step past the pose already hides the player.
        invulnerabilityTimer -= dt;
        // The hurt pose holds still; the blinking starts after it.
        if (invulnerabilityTimer <= invulnerabilityDuration - HurtPoseSeconds) {
            blinkClock -= dt;
            if (blinkClock <= 0.0f) {
                // Adding the interval keeps the overshoot: -0.01 becomes 0.09. One call toggles at
                // most once, however long the step.
                blinkClock += BlinkSeconds;
                blinkVisible = !blinkVisible;
            }
        }
    }
}

void Player::StepHitFlash(float dt) {
    if (hitFlashStep >= 0) {
        hitFlashClock += dt;
        if (hitFlashClock >= HitFlashStepSeconds) {
            // The remainder carries over, so 0.06 leaves 0.01. Two steps of 0.05 seconds end the
            // flash after about 0.1 seconds and return the room to phase 0.
            hitFlashClock -= HitFlashStepSeconds;
            ++hitFlashStep;
            if (hitFlashStep >= HitFlashSteps) {
                hitFlashStep = -1;
                Floor::Instance().SetCurrentRoomPhase(0);
            }
        }
    }
}

}  // namespace game

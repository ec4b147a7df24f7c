// The floor's music: the fight layer (parameter A), the calm layer that grows with the distance to the
// next fight (B), the hit envelope (C), the base level's crossfade and the encounter music steps.
#include <algorithm>
#include <cstdint>

#include "game/core/ScreenTransition.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t CombatStartSound = 23;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t FinalLevel = 7;
constexpr std::int32_t FinalEncounterTemplate = 29;
// StepCalmRamp multiplies by 2, the inverse of this length, so the two must change together.
constexpr float CalmRampSeconds = 0.5f;
constexpr float HubFadeSeconds = 3.0f;
constexpr float FinalEncounterFlashDelay = 3.35f;

// Entry level of a per-level list; 0 (silence) outside it.
std::int32_t LevelEntry(std::span<const std::int32_t> list, std::int32_t level) {
    // The sign is tested before the cast, since a negative level would become a huge index.
    return level >= 0 && static_cast<std::size_t>(level) < list.size() ? list[static_cast<std::size_t>(level)] : 0;
}

// Plays a sound number the sound manager knows; anything else stays silent.
void PlayIfKnown(std::int32_t number) {
    if (number > 0 && number < SoundManager::EventCount) {
        SoundManager::Instance().Play(number);
    }
}

}  // namespace

std::int32_t Floor::LevelMusicNumber(std::int32_t level) {
    return LevelEntry(ConstantTables::Instance().GetSmallTableA(), level);
}

// Acts once until combatStarted is cleared. Cleared rooms and rooms of EncounterKind still lose
// the calm layer, but get no start sound and no rise of the fight layer.
void Floor::BeginRoomCombat() {
    if (combatStarted) {
        return;
    }
    ClearEventFlags();
    combatStarted = true;
    // Set before the call below, which reads it: distance 0 gives a calm target of 0, reached by a
    // ramp rather than at once.
    unclearedDistance = 0;
    UpdateCalmMusic(false);
    const Room* room = CurrentRoom();
    if (room != nullptr && !room->IsCleared() && room->Kind() != EncounterKind) {
        SoundManager::Instance().Play(CombatStartSound);
        combatFallTimer = 0.0f;
        // Starts the rise from the present level so the music does not jump. At level 0.4 the
        // timer is 0.3, and UpdateMusicFade computes 1 - 2 * 0.3 = 0.4 from it.
        combatRiseTimer = 0.5f - 0.5f * combatMusicLevel;
    }
}

bool Floor::UpdateMusicFade(float dt) {
    if (combatRiseTimer > 0.0f) {
        combatRiseTimer = std::max(combatRiseTimer - dt, 0.0f);
        combatMusicLevel = 1.0f - 2.0f * combatRiseTimer;
    } else if (combatFallTimer > 0.0f) {
        combatFallTimer = std::max(combatFallTimer - dt, 0.0f);
        combatMusicLevel = combatFallTimer * 0.5f;
    } else {
        return false;
    }
    SoundManager::Instance().SetStageMusicParamA(combatMusicLevel);
    return true;
}

void Floor::UpdateCalmMusic(bool immediate) {
    if (immediate) {
        // Lies outside the 0-1 range, so it differs from whatever target is computed.
        calmFrom = -1.0f;
    }
    calmTarget = 0.0f;
    if (unclearedDistance > 1) {
        // Distance 1 or less gives no calm. Distance 4 gives 3 / 5 = 0.6, or 3 / 7 on the guided
        // level, where full calm needs distance 8 instead of 6.
        const float steps = PlayerProfile::Instance().GameMode == GuidedLevel ? 7.0f : 5.0f;
        // The layer is a 0-1 parameter; a distance past the cap (no uncleared room in reach) is full calm.
        calmTarget = std::min(static_cast<float>(unclearedDistance - 1) / steps, 1.0f);
    }
    // calmFrom moves only when a ramp ends, so calling this every frame with a new target would
    // keep restarting the timer and the ramp would not progress.
    if (calmTarget != calmFrom) {
        calmRampTimer = CalmRampSeconds;
    }
    if (immediate) {
        calmRampTimer = 0.0f;
        SoundManager::Instance().SetStageMusicParamB(calmTarget);
        calmFrom = calmTarget;
    }
}

// Enters the attack at the point matching the present level, so a new hit does not drop the sound.
// Level 0 starts at 1.3, level 0.5 at 1.25 and level 1 at 1.2, where the hold begins.
void Floor::StartHitMusicEnvelope() noexcept { hitMusicTimer = hitMusicLevel * -0.1f + 1.3f; }

// The timer runs down through a 0.1 second attack, a 0.2 second hold at 1 and a 1 second fall in
// which the level equals the time left.
void Floor::StepHitMusic(float dt) {
    if (!(hitMusicTimer > 0.0f)) {
        return;
    }
    hitMusicTimer -= dt;
    const float t = hitMusicTimer;
    float v = 0.0f;
    if (t > 1.2f) {
        v = 1.0f - (t - 1.2f) / 0.1f;
    } else if (t > 1.0f) {
        v = 1.0f;
    } else if (t > 0.0f) {
        v = t;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    // Sends only changes, so the hold makes no repeated calls.
    if (v != hitMusicLevel) {
        hitMusicLevel = v;
        SoundManager::Instance().SetStageMusicParamC(v);
    }
}

void Floor::StepCalmRamp(float dt) {
    if (!(calmRampTimer > 0.0f)) {
        return;
    }
    calmRampTimer -= dt;
    // A ramp that lands exactly on zero is finished too, so the next request starts from the target.
    if (calmRampTimer <= 0.0f) {
        calmRampTimer = 0.0f;
        SoundManager::Instance().SetStageMusicParamB(calmTarget);
        calmFrom = calmTarget;
        return;
    }
    // The factor runs from 0 to 1 as the timer falls from 0.5 to 0. From 0.2 to 0.6 with 0.25
    // seconds left, the result is 0.4.
    SoundManager::Instance().SetStageMusicParamB(calmFrom + (calmTarget - calmFrom) * (1.0f - 2.0f * calmRampTimer));
}

// Idle once the timer has reached 3 seconds; a timer set below that starts a fade. The cap makes
// the last step send exactly 1 or 0.
void Floor::StepHubFade(float dt) {
    if (!(hubFadeTimer < HubFadeSeconds)) {
        return;
    }
    hubFadeTimer = std::min(hubFadeTimer + dt, HubFadeSeconds);
    const float v = std::clamp(hubFadeTimer / HubFadeSeconds, 0.0f, 1.0f);
    SoundManager::Instance().SetTrackNineParam(hubFadeUp ? v : 1.0f - v);
}

// Without advance it only looks up the room's first step and plays nothing. Each advance plays the
// number after the step and moves on by two: step 40 plays 41 and becomes 42, then 43 plays.
void Floor::MusicStepForEncounter(bool advance) {
    if (advance) {
        // A room without encounter music (step 0) stays silent as it advances.
        if (musicStep > 0) {
            PlayIfKnown(musicStep + 1);
            musicStep += 2;
        }
    } else {
        const Room* room = CurrentRoom();
        musicStep = room != nullptr
                        ? LevelEntry(ConstantTables::Instance().GetEncounterMusicTable(), room->EncounterMusicIndex())
                        : 0;
    }
    const ManagerS2& actors = ManagerS2::Instance();
    encounterClock = -actors.GetFeaturedComboA();
    musicStepDelay = actors.GetFeaturedComboB();
    UiManager::Instance().ClearBossDamage();
    const Room* room = CurrentRoom();
    // Both values are written on every call, so a hold from an earlier encounter does not carry
    // over.
    if (PlayerProfile::Instance().GameMode == FinalLevel && room != nullptr &&
        room->TemplateIndex() == FinalEncounterTemplate) {
        encounterHold = true;
        encounterFlashDelay = FinalEncounterFlashDelay;
    } else {
        encounterHold = false;
        encounterFlashDelay = 0.0f;
    }
}

void Floor::PlayRoomStinger(bool play) {
    SoundManager& sound = SoundManager::Instance();
    if (!play) {
        sound.StopInstance(sound.GetCurrentMusic(), false);
        return;
    }
    const std::int32_t music = LevelMusicNumber(PlayerProfile::Instance().GameMode);
    // The number alone is not enough: the level's music is started again if its instance is no
    // longer valid.
    if (sound.GetCurrentMusicNumber() != music || !sound.GetCurrentMusic().IsValid()) {
        PlayIfKnown(music);
    }
}

// Swaps handles that are no longer valid for Empty, here and then in the actors and the player.
// Nothing is touched while the loading overlay is shown.
void Floor::ValidateSoundHandles() {
    if (ScreenTransition::Instance().IsLoadingOverlayShown()) {
        return;
    }
    if (!ambienceSound.IsValid()) {
        ambienceSound = FmodEventInstanceHandle::Empty;
    }
    if (!choiceSound.IsValid()) {
        choiceSound = FmodEventInstanceHandle::Empty;
    }
    ManagerS2::Instance().ValidateSoundHandles();
    if (Player* hero = GetPlayer()) {
        hero->ValidateSoundHandles();
    }
}

}  // namespace game

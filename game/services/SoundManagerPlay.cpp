/*
 * Starts, steers and stops sound instances, and keeps track of the one that counts as the current
 * music. Public calls hop to the game thread through OnGameThread, and the work is done there, in
 * a lambda or in a method ending in Here. PlayHere makes a new music current only once every kit
 * call for it has succeeded; StopInstanceHere is what clears it again. The music parameter setters
 * read that instance and its number together, so a value meant for one range of tracks is dropped
 * while another plays. Bus volumes pass through the mute flag for the primary bus only.
 */
#include "framework/base/Errors.h"
#include "game/menus/GameSettings.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr const char* CreateInstanceText = "creating a sound instance";
constexpr const char* StartText = "starting a sound";
constexpr const char* ReleaseInstanceText = "releasing a sound instance";
constexpr const char* ParameterText = "setting a sound parameter";
constexpr const char* StopText = "stopping a sound";
constexpr const char* PauseText = "pausing a sound";
constexpr const char* UnpauseText = "resuming a sound";
constexpr const char* BusVolumeText = "setting a bus volume";

constexpr std::int32_t TrackOne = 1;
constexpr std::int32_t FirstStageTrack = 2;
constexpr std::int32_t LastStageTrack = 8;
constexpr std::int32_t TrackNine = 9;

}  // namespace

FmodEventInstanceHandle SoundManager::Play(std::int32_t n) {
    // Checked on the calling thread, before any dispatch, because PlayHere indexes the event table
    // without a check of its own: 757 passes, while -1 and 758 throw.
    if (n < 0 || n >= EventCount) {
        throw fw::ArgumentOutOfRangeError("sound number " + std::to_string(n) + " is outside 0-757");
    }
    return OnGameThread([this, n] { return PlayHere(n); });
}

FmodEventInstanceHandle SoundManager::PlayHere(std::int32_t n) {
    if (n == 0 || !initialised) {
        return FmodEventInstanceHandle::Empty;
    }
    const FmodEventDescriptionHandle& description = events[static_cast<std::size_t>(n)];
    if (!description.IsValid()) {
        return FmodEventInstanceHandle::Empty;
    }
    FmodEventInstanceHandle instance;
    Check(description.CreateInstance(instance), CreateInstanceText);
    // A failure from here on silences and frees the new instance, and the current music stays.
    try {
        Check(instance.Start(), StartText);
        // Released at once: the kit frees it when it ends, and the handle works until then.
        Check(instance.Release(), ReleaseInstanceText);
        // Numbers 22 and up end here, so they leave the current music and its number alone;
        // several can sound at once.
        if (n > LastMusicNumber) {
            return instance;
        }
        // The new music's parameters are set before it becomes current, so that a failure leaves
        // the old music playing.
        if (n == TrackOne) {
            // The new instance and n are passed instead of the current fields, which still
            // describe the old music at this point.
            SetMusicParameter(instance, n, TrackOne, TrackOne, trackOneParamAName, 0.0f);
            SetMusicParameter(instance, n, TrackOne, TrackOne, trackOneParamBName, 0.0f);
        } else if (n >= FirstStageTrack && n <= LastStageTrack) {
            SetMusicParameter(instance, n, FirstStageTrack, LastStageTrack, stageParamAName, StageParamAOverride(0.0f));
            SetMusicParameter(instance, n, FirstStageTrack, LastStageTrack, stageParamBName, 0.0f);
            SetMusicParameter(instance, n, FirstStageTrack, LastStageTrack, stageParamCName, 0.0f);
        }
        // This stop is the last step that can fail. Replaying the current number takes the same
        // path: with 3 playing, Play(3) starts a second instance and fades out the first.
        if (currentMusic.IsValid()) {
            // The old music fades out.
            StopInstanceHere(currentMusic, false);
        }
    } catch (...) {
        // The results of these two calls are not checked, so the caller gets the error that led
        // here and not a later one from the cleanup.
        instance.Stop(AUDIOKIT_STOP_IMMEDIATE);
        instance.Release();
        throw;
    }
    currentMusicNumber = n;
    currentMusic = instance;
    return instance;
}

// The setting wins over the caller's value: a request for 0.4 becomes 1 in mode 2, 0 in mode 1 and
// stays 0.4 otherwise. The mode is read on each call, so a change of mode reaches a playing music
// only when the parameter is next set.
float SoundManager::StageParamAOverride(float value) {
    switch (GameSettings::Instance().MusicLayerMode()) {
        case 2:
            return 1.0f;
        case 1:
            return 0.0f;
        default:
            return value;
    }
}

void SoundManager::SetMusicParameter(FmodEventInstanceHandle music, std::int32_t number, std::int32_t first,
                                     std::int32_t last, const FmodByteString& name, float value) {
    // Number 5 passes the stage range 2-8 but not the track one range 1-1. The validity test is
    // needed as well, because currentMusicNumber keeps its value after a stop and may still be in
    // range.
    if (number < first || number > last || !music.IsValid()) {
        return;
    }
    Check(music.SetParameterByName(name, value), ParameterText);
}

void SoundManager::SetStageMusicParamA(float value) {
    // The current music and its number are read inside the lambda, on the game thread, so they
    // belong together even when the caller is on another thread.
    OnGameThread([&] {
        SetMusicParameter(currentMusic, currentMusicNumber, FirstStageTrack, LastStageTrack, stageParamAName,
                          StageParamAOverride(value));
    });
}

void SoundManager::SetStageMusicParamB(float value) {
    OnGameThread([&] {
        SetMusicParameter(currentMusic, currentMusicNumber, FirstStageTrack, LastStageTrack, stageParamBName, value);
    });
}

void SoundManager::SetStageMusicParamC(float value) {
    OnGameThread([&] {
        SetMusicParameter(currentMusic, currentMusicNumber, FirstStageTrack, LastStageTrack, stageParamCName, value);
    });
}

void SoundManager::SetTrackOneParamA(float value) {
    OnGameThread([&] { SetMusicParameter(currentMusic, currentMusicNumber, TrackOne, TrackOne, trackOneParamAName, value); });
}

void SoundManager::SetTrackOneParamB(float value) {
    OnGameThread([&] { SetMusicParameter(currentMusic, currentMusicNumber, TrackOne, TrackOne, trackOneParamBName, value); });
}

void SoundManager::SetTrackOneParamC(float value) {
    OnGameThread([&] { SetMusicParameter(currentMusic, currentMusicNumber, TrackOne, TrackOne, trackOneParamCName, value); });
}

// Unlike the parameters of tracks 1 to 8, this one gets no starting value from PlayHere.
void SoundManager::SetTrackNineParam(float value) {
    OnGameThread([&] { SetMusicParameter(currentMusic, currentMusicNumber, TrackNine, TrackNine, trackNineParamName, value); });
}

// Works on whichever instance the caller holds, with no test of its sound number; an empty or
// ended instance is ignored.
void SoundManager::SetInstanceParamA(FmodEventInstanceHandle instance, float value) {
    OnGameThread([&] {
        if (instance.IsValid()) {
            Check(instance.SetParameterByName(instanceParamAName, value), ParameterText);
        }
    });
}

void SoundManager::SetInstanceParamB(FmodEventInstanceHandle instance, float value) {
    OnGameThread([&] {
        if (instance.IsValid()) {
            Check(instance.SetParameterByName(instanceParamBName, value), ParameterText);
        }
    });
}

void SoundManager::SetInstanceParamC(FmodEventInstanceHandle instance, float value) {
    OnGameThread([&] {
        if (instance.IsValid()) {
            Check(instance.SetParameterByName(instanceParamCName, value), ParameterText);
        }
    });
}

FmodEventInstanceHandle SoundManager::GetCurrentMusic() {
    return OnGameThread([this] { return currentMusic; });
}

std::int32_t SoundManager::GetCurrentMusicNumber() {
    return OnGameThread([this] { return currentMusicNumber; });
}

bool SoundManager::IsMusicPlaying() {
    return OnGameThread([this] { return currentMusic.IsValid(); });
}

void SoundManager::StopInstance(FmodEventInstanceHandle instance, bool immediate) {
    OnGameThread([&] { StopInstanceHere(instance, immediate); });
}

// The handle is taken by value, so clearing currentMusic below does not change the argument when
// the caller passed currentMusic itself.
void SoundManager::StopInstanceHere(FmodEventInstanceHandle instance, bool immediate) {
    if (!initialised || !instance.IsValid()) {
        return;
    }
    Check(instance.Stop(immediate ? AUDIOKIT_STOP_IMMEDIATE : AUDIOKIT_STOP_ALLOWFADEOUT), StopText);
    // Reached only after the kit accepted the stop, so a failed stop leaves the music current.
    // With a fade-out the music is forgotten while still audible, and later parameter calls no
    // longer reach it.
    if (instance == currentMusic) {
        currentMusic = FmodEventInstanceHandle::Empty;
    }
}

void SoundManager::PauseInstance(FmodEventInstanceHandle instance) {
    OnGameThread([&] {
        // Pausing the current music does not clear currentMusic, so it can be resumed or replaced
        // as usual.
        if (initialised && instance.IsValid()) {
            Check(instance.SetPaused(true), PauseText);
        }
    });
}

void SoundManager::ResumeInstance(FmodEventInstanceHandle instance) {
    OnGameThread([&] {
        if (initialised && instance.IsValid()) {
            Check(instance.SetPaused(false), UnpauseText);
        }
    });
}

void SoundManager::SetPrimaryBusVolume(float volume) {
    OnGameThread([&] { SetPrimaryBusVolumeHere(volume); });
}

void SoundManager::SetPrimaryBusVolumeHere(float volume) {
    if (initialised && primaryBus.IsValid()) {
        // While muted the requested volume is replaced by 0 and not remembered; UnmutePrimaryBus
        // takes the level from the settings instead.
        Check(primaryBus.SetVolume(muted ? 0.0f : volume), BusVolumeText);
    }
}

void SoundManager::SetSecondaryBusVolume(float volume) {
    OnGameThread([&] { SetSecondaryBusVolumeHere(volume); });
}

void SoundManager::SetSecondaryBusVolumeHere(float volume) {
    if (initialised && secondaryBus.IsValid()) {
        Check(secondaryBus.SetVolume(volume), BusVolumeText);
    }
}

bool SoundManager::IsMuted() {
    return OnGameThread([this] { return muted; });
}

void SoundManager::MutePrimaryBus() {
    OnGameThread([this] {
        const bool wasMuted = muted;
        // The old flag is put back if the kit call fails, so IsMuted keeps matching the volume the
        // bus really has.
        muted = true;
        try {
            SetPrimaryBusVolumeHere(0.0f);
        } catch (...) {
            muted = wasMuted;
            throw;
        }
    });
}

void SoundManager::UnmutePrimaryBus() {
    OnGameThread([this] {
        const bool wasMuted = muted;
        // Must be cleared before the volume call, which would otherwise send 0 again.
        muted = false;
        try {
            // A setting of 7 gives 0.7; dividing by 10.0 keeps the fraction.
            SetPrimaryBusVolumeHere(static_cast<float>(GameSettings::Instance().MusicVolume() / 10.0));
        } catch (...) {
            muted = wasMuted;
            throw;
        }
    });
}

}  // namespace game

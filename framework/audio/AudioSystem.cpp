/*
 * Starts, tunes, steps and closes the sound layer through one shared object. Initialize settles
 * the start-up state under a lock, the setters check a value before they publish it in an atomic,
 * and Update runs the periodic work of the layer's parts in a fixed order. SetReverbSettings turns
 * cue-engine parameters into one effect and slot, whose ids stay in the atomics so that Shutdown
 * can delete them while the controller still exists.
 */
#include "framework/audio/AudioSystem.h"

#include <cmath>

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"
#include "framework/base/Errors.h"
#include "platform/avfoundation/AvPlayer.h"

namespace fw {

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::Initialize() {
    std::lock_guard guard(startLock_);
    // A start that failed before also returns here without throwing, so a caller that needs sound
    // has to look at State().
    if (state_.load() != AudioSystemState::NotInitialized) {
        return;
    }
    try {
        AudioController::EnsureInitialized();
        state_.store(AudioSystemState::Initialized);
    } catch (...) {
        state_.store(AudioSystemState::FailedToInitialize);
        throw;
    }
}

void AudioSystem::SetMasterVolume(float value) {
    // NaN fails both comparisons and is refused with the values out of range.
    if (!(value >= 0.0f && value <= 1.0f)) {
        throw ArgumentOutOfRangeError("MasterVolume: must lie within 0..1");
    }
    if (value != masterVolume_.load()) {
        // Stored first, so that a MasterVolume() read during the pool's pass gives the new value.
        masterVolume_.store(value);
        SoundInstancePool::UpdateMasterVolume();
    }
}

void AudioSystem::SetDistanceScale(float value) {
    if (!(value > 0.0f)) {
        throw ArgumentOutOfRangeError("DistanceScale: must be greater than 0");
    }
    distanceScale_.store(value);
}

void AudioSystem::SetDopplerScale(float value) {
    if (!(value >= 0.0f)) {
        throw ArgumentOutOfRangeError("DopplerScale: must be 0 or more");
    }
    dopplerScale_.store(value);
}

void AudioSystem::SetSpeedOfSound(float value) {
    if (!(value > 0.0f)) {
        throw ArgumentOutOfRangeError("SpeedOfSound: must be greater than 0");
    }
    speedOfSound_.store(value);
}

void AudioSystem::SetReverbSettings(std::span<const float> v) {
    OpenAlEfxBinding& efx = AudioController::Efx();
    // A non-zero effect id means the reverb is built; later parameters are then ignored before
    // their count is even checked.
    if (!efx.IsInitialized() || reverbEffect_.load() != 0) {
        return;
    }
    if (v.size() < 22) {
        throw ArgumentError("reverb settings: 22 DSP parameters are needed");
    }
    const auto dBToLin = [](float x) { return static_cast<float>(std::pow(10.0, static_cast<double>(x) / 20.0)); };
    const auto minimum = [](float a, float b) { return b < a ? b : a; };  // a NaN first argument passes
    const std::int32_t slot = efx.GenEffectSlot();
    const std::int32_t effect = efx.GenEffect();
    reverbSlot_.store(slot);
    reverbEffect_.store(effect);
    // The type comes first because the EAX reverb properties exist only on an effect of that type.
    efx.SetEffectInt(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    efx.SetEffectFloat(effect, AL_EAXREVERB_REFLECTIONS_DELAY, v[0] / 1000.0f);
    efx.SetEffectFloat(effect, AL_EAXREVERB_LATE_REVERB_DELAY, v[1] / 1000.0f);
    efx.SetEffectFloat(effect, AL_EAXREVERB_DIFFUSION, v[7] / 15.0f);
    // Stored 8 higher than the gain in dB: 8 gives 0 dB and a factor of 1, 2 gives -6 dB and about
    // 0.5, and 14 would give about 2 but is capped at 1.
    efx.SetEffectFloat(effect, AL_EAXREVERB_GAINLF, minimum(dBToLin(v[8] - 8.0f), 1.0f));
    efx.SetEffectFloat(effect, AL_EAXREVERB_LFREFERENCE, static_cast<float>(static_cast<double>(v[9]) * 50.0 + 50.0));
    efx.SetEffectFloat(effect, AL_EAXREVERB_GAINHF, dBToLin(v[10] - 8.0f));
    efx.SetEffectFloat(effect, AL_EAXREVERB_HFREFERENCE, static_cast<float>(static_cast<double>(v[11]) * 500.0 + 1000.0));
    efx.SetEffectFloat(effect, AL_EAXREVERB_REFLECTIONS_GAIN, minimum(dBToLin(v[16]), 3.16f));
    efx.SetEffectFloat(effect, AL_EAXREVERB_GAIN, minimum(dBToLin(v[17]), 1.0f));
    efx.SetEffectFloat(effect, AL_EAXREVERB_DENSITY, v[19] / 100.0f);
    efx.SetSlotFloat(slot, AL_EFFECTSLOT_GAIN, v[21] / 200.0f);
    // Attached last, because OpenAL copies the effect's properties into the slot at that moment.
    efx.AttachEffectToSlot(slot, effect);
}

void AudioSystem::Update() {
    StreamingSoundRegistry::UpdateAll();
    SoundInstancePool::Update();
    AudioCaptureDevice::UpdateAll();
    // Songs decode ahead and report their end from here.
    platform::AvPlayer::PumpAll();
}

void AudioSystem::Shutdown() {
    if (reverbEffect_.load() != 0 && AudioController::HasInstance()) {
        OpenAlEfxBinding& efx = AudioController::Efx();
        efx.DeleteEffectSlot(reverbSlot_.load());
        efx.DeleteEffect(reverbEffect_.load());
    }
    // Instances still listed hold sources of the context that goes away: forget them first.
    SoundInstancePool::Clear();
    StreamingSoundRegistry::Clear();
    AudioController::DestroyInstance();
}

void AudioSystem::ResetForTests() {
    std::lock_guard guard(startLock_);
    state_.store(AudioSystemState::NotInitialized);
    // With an old effect id left in place, the next SetReverbSettings would return early and build
    // nothing.
    reverbSlot_.store(0);
    reverbEffect_.store(0);
    masterVolume_.store(1.0f);
    distanceScale_.store(1.0f);
    dopplerScale_.store(1.0f);
    speedOfSound_.store(DefaultSpeedOfSound);
}

}  // namespace fw

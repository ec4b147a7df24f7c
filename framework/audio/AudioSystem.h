#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

namespace fw {

enum class AudioSystemState : std::int32_t { NotInitialized = 0, Initialized = 1, FailedToInitialize = 2 };

// The sound-effect layer as a whole: its start-up (once, on the first clip, instance or capture
// device), the master volume and 3D scales every sound instance reads, the one reverb effect of the
// cue engine, and the shut-down that the host runs at its disposal. Clips, instances and devices
// are the parts; this type is what they share. Every value is atomic: the loading worker creates
// clips while the main thread plays them.
class AudioSystem {
public:
    static AudioSystem& Instance();

    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the audio controller the first time; a failed start is remembered and raised once.
    void Initialize();
    AudioSystemState State() const noexcept { return state_.load(); }

    float MasterVolume() const noexcept { return masterVolume_.load(); }
    // Re-applies the volume to every pooled instance when it changes.
    void SetMasterVolume(float value);
    float DistanceScale() const noexcept { return distanceScale_.load(); }
    void SetDistanceScale(float value);
    float DopplerScale() const noexcept { return dopplerScale_.load(); }
    void SetDopplerScale(float value);
    float SpeedOfSound() const noexcept { return speedOfSound_.load(); }
    void SetSpeedOfSound(float value);

    std::int32_t ReverbSlot() const noexcept { return reverbSlot_.load(); }
    std::int32_t ReverbEffect() const noexcept { return reverbEffect_.load(); }
    // The reverb of the cue engine from its DSP parameter values (at least 22); built once.
    void SetReverbSettings(std::span<const float> parameters);

    // The sound layer's work before every game update: streaming sounds ask for more data, stopped
    // pooled instances are recycled, capture devices raise their buffer-ready events, and songs
    // decode ahead.
    void Update();

    // Deletes the reverb, forgets every instance and closes the controller.
    void Shutdown();
    // Lets a test start the audio system afresh after a shut-down or a failed start.
    void ResetForTests();

private:
    static constexpr float DefaultSpeedOfSound = 343.5f;

    std::mutex startLock_;
    std::atomic<AudioSystemState> state_{AudioSystemState::NotInitialized};
    std::atomic<float> masterVolume_{1.0f};
    std::atomic<float> distanceScale_{1.0f};
    std::atomic<float> dopplerScale_{1.0f};
    std::atomic<float> speedOfSound_{DefaultSpeedOfSound};
    std::atomic<std::int32_t> reverbSlot_{0};
    std::atomic<std::int32_t> reverbEffect_{0};
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/audio/CueClip.h"

namespace fw {

class CueAudioEngine;
class CueCategory;
class CueSoundBank;
class SoundInstance;

// What a cue plays: either one wave (simple) or a set of clips (complex), with its category,
// volume, pitch, curves and reverb send. One sound serves every cue made from its cue entry.
class CueSound {
public:
    struct Settings {
        std::int32_t CategoryIndex = 0;
        float Volume = 1.0f;
        float Pitch = 0.0f;
        std::vector<std::int32_t> CurveIndexes;
        bool UseReverb = false;
    };

    // A simple sound of one wave.
    CueSound(CueSoundBank* bank, Settings settings, std::int32_t waveBankIndex, std::int32_t trackIndex);
    // A complex sound; its clips are added after construction.
    CueSound(CueSoundBank* bank, Settings settings);
    ~CueSound();
    CueSound(const CueSound&) = delete;
    CueSound& operator=(const CueSound&) = delete;

    CueClip& AddClip(float volume, CueClip::Filter filter);

    void Play(float cueVolume, CueAudioEngine& engine);
    void Stop();
    void Pause();
    void Resume();
    void Update(float seconds);
    void SetFade(float fadeIn, float fadeOut);
    void ApplyCategoryVolume(float categoryVolume);
    void UpdateState(CueAudioEngine& engine, float cueVolume, float curvePitch, float reverbMix,
                     std::optional<float> filterFrequency, std::optional<float> filterQ);
    void SetPan(float pan);
    bool IsPlaying();
    bool IsPaused();
    bool IsStopped();

    // The instance for a wave of the owning bank; none once the bank is gone.
    std::pair<std::shared_ptr<SoundInstance>, bool> GetWaveInstance(std::int32_t waveBankIndex,
                                                                    std::int32_t trackIndex);
    // The bank is going away: later plays find no waves.
    void DetachBank() noexcept { bank_ = nullptr; }

    bool IsComplex() const noexcept { return complex_; }
    const std::vector<std::unique_ptr<CueClip>>& Clips() const noexcept { return clips_; }
    std::int32_t WaveBankIndex() const noexcept { return waveBankIndex_; }
    std::int32_t TrackIndex() const noexcept { return trackIndex_; }
    std::int32_t CategoryIndex() const noexcept { return settings_.CategoryIndex; }
    float Volume() const noexcept { return settings_.Volume; }
    float Pitch() const noexcept { return settings_.Pitch; }
    bool UseReverb() const noexcept { return settings_.UseReverb; }
    const std::vector<std::int32_t>& CurveIndexes() const noexcept { return settings_.CurveIndexes; }
    const std::shared_ptr<SoundInstance>& WaveInstance() const noexcept { return waveInstance_; }

private:
    const CueCategory* CategoryOf(const CueAudioEngine& engine) const noexcept;
    float CategoryVolume(const CueAudioEngine& engine) const noexcept;
    void ReleaseInstance();

    CueSoundBank* bank_;
    Settings settings_;
    bool complex_;
    std::vector<std::unique_ptr<CueClip>> clips_;
    std::int32_t waveBankIndex_ = 0;
    std::int32_t trackIndex_ = 0;
    float cueVolume_ = 1.0f;
    float curvePitch_ = 0.0f;
    float reverbMix_ = 0.0f;
    std::optional<float> filterFrequency_;
    std::optional<float> filterQ_;
    float categoryVolume_ = 1.0f;
    std::shared_ptr<SoundInstance> waveInstance_;
    bool ownsInstance_ = false;
};

}  // namespace fw

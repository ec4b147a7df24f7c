/*
 * Declares a clip event that keeps a list of candidate waves and, at any moment, at most one sound
 * instance of its own. The setters and the constructor supply the rules, and the overridden clip
 * calls drive playback. The private helpers that choose a track, apply state and release the
 * instance take no arguments and return nothing, so they work through the members below. A
 * variation stays an empty optional until its setter is called, which keeps "no variation"
 * distinct from a range of zeros.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/audio/ClipEvent.h"

namespace fw {

// A forward declaration is enough because the header holds only a shared_ptr to the type.
class SoundInstance;

// Plays one of its tracks, chosen by its variation rule, with random variations of volume, pitch
// and filter, as many times as its loop count says (255: for ever).
class PlayWaveEvent : public ClipEvent {
public:
    // Stored as a start and a width, not as two ends: 0.5 to 0.8 is Minimum 0.5 and Span 0.3.
    struct Range {
        float Minimum = 0.0f;
        float Span = 0.0f;
    };
    struct FilterRange {
        Range Frequency;
        Range Q;
    };
    struct Track {
        std::int32_t TrackIndex = 0;
        std::int32_t WaveBankIndex = 0;
        std::uint8_t Weight = 0;
    };

    PlayWaveEvent(CueClip* clip, float timeStamp, float randomOffset, std::vector<Track> tracks, bool weighted,
                  std::int32_t variationType, std::int32_t loopCount, bool newWaveOnLoop);

    // Assigning fills the optional even when the range is all zeros, and no setter empties it
    // again.
    void SetVolumeVariation(Range range) noexcept { volumeVariation_ = range; }
    void SetPitchVariation(Range range) noexcept { pitchVariation_ = range; }
    void SetFilterVariation(FilterRange range) noexcept { filterVariation_ = range; }

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // The empty body means that this event ignores fades.
    void SetFade(float, float) override {}
    void SetTrackVolume(float volume) override;
    void SetTrackPan(float pan) override;
    void SetState(float volume, float pitch, float reverbMix, std::optional<float> filterFrequency,
                  std::optional<float> filterQ) override;
    bool Update(float seconds) override;

    // Chooses the track (when asked), takes an instance for it and starts it.
    void PlayTrack(bool pickNew);

    const std::vector<Track>& Tracks() const noexcept { return tracks_; }
    std::int32_t TotalWeight() const noexcept { return totalWeight_; }
    bool IsWeighted() const noexcept { return weighted_; }
    std::int32_t VariationType() const noexcept { return variationType_; }
    std::int32_t LoopCount() const noexcept { return loopCount_; }
    bool NewWaveOnLoop() const noexcept { return newWaveOnLoop_; }
    const std::optional<Range>& VolumeVariation() const noexcept { return volumeVariation_; }
    const std::optional<Range>& PitchVariation() const noexcept { return pitchVariation_; }
    const std::optional<FilterRange>& FilterVariation() const noexcept { return filterVariation_; }
    // Gives -1 until a track has been chosen, so test it before indexing Tracks().
    std::int32_t CurrentTrack() const noexcept { return trackIndex_; }
    std::int32_t LoopsDone() const noexcept { return loopsDone_; }
    // Returns a reference to the member, which can be empty and can change later; copy the pointer
    // to keep hold of one instance.
    const std::shared_ptr<SoundInstance>& Instance() const noexcept { return instance_; }

private:
    void ChooseTrack();
    std::int32_t WeightedChoice() const;
    void ApplyState();
    void ReleaseInstance();

    std::vector<Track> tracks_;
    // This flag, the variation type, the loop count and newWaveOnLoop_ have no default values, so
    // the constructor has to set them.
    bool weighted_;
    // Wider than the 8-bit weights because a sum can pass 255: two tracks of weight 200 make 400.
    std::int32_t totalWeight_ = 0;
    std::int32_t variationType_;
    std::int32_t loopCount_;
    bool newWaveOnLoop_;
    std::optional<Range> volumeVariation_;
    std::optional<Range> pitchVariation_;
    std::optional<FilterRange> filterVariation_;
    float trackVolume_ = 1.0f;
    float trackPitch_ = 0.0f;
    float filterFrequency_ = 0.0f;
    float filterQ_ = 0.0f;
    float volume_ = 1.0f;
    float pitch_ = 0.0f;
    float reverbMix_ = 0.0f;
    std::int32_t trackIndex_ = -1;
    std::int32_t loopsDone_ = 0;
    std::shared_ptr<SoundInstance> instance_;
    bool ownsInstance_ = false;
};

}  // namespace fw

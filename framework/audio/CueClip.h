/*
 * Holds one track of a complex sound: its events, its place in time and the two volume factors
 * whose product the events receive. CueSound creates clips in AddClip, fills them through AddEvent
 * and drives them with Play and Update.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/audio/ClipEvent.h"

namespace fw {

// Only declared, because CueSound.h includes this header.
class CueSound;

// A timeline of events of a complex sound: each event fires once the clip's time reaches its stamp.
class CueClip {
public:
    enum class ClipState : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };

    struct Filter {
        bool Enabled = false;
        std::int32_t Mode = 0;
        float Q = 0.0f;
        std::uint16_t Frequency = 0;
    };

    CueClip(CueSound* sound, float volume, Filter filter, bool useReverb) noexcept
        : sound_(sound), volume_(volume), filter_(filter), useReverb_(useReverb) {}
    CueClip(const CueClip&) = delete;
    CueClip& operator=(const CueClip&) = delete;

    // Takes ownership. Add events in ascending stamp order, since Update fires them by position.
    void AddEvent(std::unique_ptr<ClipEvent> event) { events_.push_back(std::move(event)); }
    const std::vector<std::unique_ptr<ClipEvent>>& Events() const noexcept { return events_; }

    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Update(float seconds);
    void SetFade(float fadeIn, float fadeOut);
    void UpdateState(float volume, float pitch, float reverbMix, std::optional<float> filterFrequency,
                     std::optional<float> filterQ);
    void SetSoundVolume(float volume);
    void SetClipVolume(float volume);
    void SetPan(float pan);

    ClipState State() const noexcept { return state_; }
    // Changes the state alone; the events are not told.
    void SetState(ClipState state) noexcept { state_ = state; }
    float Volume() const noexcept { return volume_; }
    float ClipVolume() const noexcept { return clipVolume_; }
    float Time() const noexcept { return time_; }
    const Filter& FilterSettings() const noexcept { return filter_; }
    bool UseReverb() const noexcept { return useReverb_; }
    CueSound* Sound() const noexcept { return sound_; }

private:
    void ApplyVolume();

    // Not owned: the sound owns the clip, so it outlives this pointer's use.
    CueSound* sound_;
    std::vector<std::unique_ptr<ClipEvent>> events_;
    // The starting volume, which Play copies into clipVolume_.
    float volume_;
    // The level from CueSound, with the sound, cue and category volumes already multiplied in.
    float soundVolume_ = 1.0f;
    float clipVolume_ = 1.0f;
    float time_ = 0.0f;
    // Events below this index have fired in the current run.
    std::size_t nextEvent_ = 0;
    Filter filter_;
    bool useReverb_;
    ClipState state_ = ClipState::Stopped;
};

}  // namespace fw

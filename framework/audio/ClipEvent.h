#pragma once

#include <optional>

namespace fw {

class CueClip;

// One timed event of a clip's timeline. The clip fires it when its time passes the time stamp and
// then updates it every frame until it answers false.
class ClipEvent {
public:
    ClipEvent(CueClip* clip, float timeStamp, float randomOffset) noexcept
        : clip_(clip), timeStamp_(timeStamp), randomOffset_(randomOffset) {}
    virtual ~ClipEvent() = default;
    ClipEvent(const ClipEvent&) = delete;
    ClipEvent& operator=(const ClipEvent&) = delete;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SetFade(float fadeIn, float fadeOut) = 0;
    virtual void SetTrackVolume(float volume) = 0;
    virtual void SetTrackPan(float pan) = 0;
    virtual void SetState(float volume, float pitch, float reverbMix, std::optional<float> filterFrequency,
                          std::optional<float> filterQ) = 0;
    // Whether the event still has something going on.
    virtual bool Update(float seconds) = 0;

    float TimeStamp() const noexcept { return timeStamp_; }
    void SetTimeStamp(float value) noexcept { timeStamp_ = value; }
    // Stored from the file; the timeline does not use it.
    float RandomOffset() const noexcept { return randomOffset_; }
    void SetRandomOffset(float value) noexcept { randomOffset_ = value; }

protected:
    CueClip* clip_;

private:
    float timeStamp_;
    float randomOffset_;
};

}  // namespace fw

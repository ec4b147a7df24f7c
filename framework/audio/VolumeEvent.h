/*
 * An event with a momentary effect: Play sets the volume on the clip, and the remaining overrides
 * do nothing, so stopping or pausing the event leaves that volume in force.
 */
#pragma once

#include "framework/audio/ClipEvent.h"

namespace fw {

// Sets its clip's volume when it fires.
class VolumeEvent : public ClipEvent {
public:
    VolumeEvent(CueClip* clip, float timeStamp, float randomOffset, float volume) noexcept
        : ClipEvent(clip, timeStamp, randomOffset), volume_(volume) {}

    float Volume() const noexcept { return volume_; }

    void Play() override;
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void SetFade(float, float) override {}
    void SetTrackVolume(float) override {}
    void SetTrackPan(float) override {}
    void SetState(float, float, float, std::optional<float>, std::optional<float>) override {}
    // False whatever the argument, as no work is left over after Play.
    bool Update(float) override { return false; }

private:
    float volume_;
};

}  // namespace fw

/*
 * Runs a clip's timeline: Play rewinds it, Update moves the time on, fires the events that are due
 * and stops the clip once all have fired and none is busy. The other methods forward to every
 * event, fired or not, and keep the clip's state in step.
 */
#include "framework/audio/CueClip.h"

namespace fw {

void CueClip::Play() {
    clipVolume_ = volume_;
    time_ = 0.0f;
    nextEvent_ = 0;
    // Replaces the level UpdateState sent, which still held the clip volume of the previous run.
    ApplyVolume();
    // Must precede the Update below, which returns at once unless the clip is playing.
    state_ = ClipState::Playing;
    // Events stamped 0 fire at once.
    Update(0.0f);
}

void CueClip::Update(float seconds) {
    if (state_ != ClipState::Playing) {
        return;
    }
    time_ += seconds;
    // Needs events in ascending stamp order, as it halts at the first one not yet due. With stamps
    // 0 and 0.5, two updates of 0.3 fire the second event at time 0.6.
    while (nextEvent_ < events_.size() && time_ >= events_[nextEvent_]->TimeStamp()) {
        events_[nextEvent_]->Play();
        ++nextEvent_;
    }
    bool busy = nextEvent_ < events_.size();
    for (std::size_t i = 0; i < nextEvent_; ++i) {
        // The call stands before || so that short-circuiting can't skip an event's update.
        busy = events_[i]->Update(seconds) || busy;
    }
    if (!busy) {
        state_ = ClipState::Stopped;
    }
}

void CueClip::Stop() {
    for (const auto& event : events_) {
        event->Stop();
    }
    state_ = ClipState::Stopped;
}

void CueClip::Pause() {
    for (const auto& event : events_) {
        event->Pause();
    }
    state_ = ClipState::Paused;
}

void CueClip::Resume() {
    for (const auto& event : events_) {
        event->Resume();
    }
    state_ = ClipState::Playing;
}

void CueClip::SetFade(float fadeIn, float fadeOut) {
    for (const auto& event : events_) {
        event->SetFade(fadeIn, fadeOut);
    }
}

void CueClip::ApplyVolume() {
    const float volume = soundVolume_ * clipVolume_;
    for (const auto& event : events_) {
        event->SetTrackVolume(volume);
    }
}

void CueClip::SetSoundVolume(float volume) {
    soundVolume_ = volume;
    ApplyVolume();
}

void CueClip::SetClipVolume(float volume) {
    clipVolume_ = volume;
    ApplyVolume();
}

void CueClip::UpdateState(float volume, float pitch, float reverbMix, std::optional<float> filterFrequency,
                          std::optional<float> filterQ) {
    soundVolume_ = volume;
    for (const auto& event : events_) {
        event->SetState(clipVolume_ * volume, pitch, reverbMix, filterFrequency, filterQ);
    }
}

void CueClip::SetPan(float pan) {
    for (const auto& event : events_) {
        event->SetTrackPan(pan);
    }
}

}  // namespace fw

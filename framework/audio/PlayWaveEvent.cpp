/*
 * Plays one of several wave tracks for a cue clip, with random variation, looping and live
 * control. Play drops the current instance and calls PlayTrack, which chooses a track, gets an
 * instance from the clip's sound, draws its variations and starts it. Update must then be called
 * regularly: it notices when the instance has stopped and either starts the next loop or lets go
 * of it. Volume and pitch each have two parts, one drawn per track and one set from outside, which
 * ApplyState combines.
 */
#include "framework/audio/PlayWaveEvent.h"

#include "framework/audio/CueClip.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundState.h"
#include "framework/base/Errors.h"

namespace fw {
namespace {

// This loop count means endless; any other value is the number of repeats after the first play.
constexpr std::int32_t LoopForever = 255;

float RandomFraction() { return static_cast<float>(CueVolumeMath::SharedRandom().NextDouble()); }

}  // namespace

PlayWaveEvent::PlayWaveEvent(CueClip* clip, float timeStamp, float randomOffset, std::vector<Track> tracks,
                             bool weighted, std::int32_t variationType, std::int32_t loopCount, bool newWaveOnLoop)
    : ClipEvent(clip, timeStamp, randomOffset),
      tracks_(std::move(tracks)),
      weighted_(weighted),
      variationType_(variationType),
      loopCount_(loopCount),
      newWaveOnLoop_(newWaveOnLoop) {
    // Every rule below divides by the track count.
    if (tracks_.empty()) {
        // Thrown before any track can be chosen, since a remainder by 0 is undefined.
        throw ArgumentError("tracks: a play-wave event needs at least one track");
    }
    if (weighted_) {
        for (const Track& track : tracks_) {
            totalWeight_ += track.Weight;
        }
    }
}

std::int32_t PlayWaveEvent::WeightedChoice() const {
    // Each track owns exactly as many of the draws 0..total-1 as its weight, so a track of weight 0
    // is never chosen.
    const std::int32_t r = CueVolumeMath::SharedRandom().NextBelow(totalWeight_);
    // With weights 2, 0 and 3, draws 0 and 1 pick track 0. Draws 2 to 4 pick track 2, because the
    // sum is still 2 at track 1 and reaches 5 only at track 2.
    std::int32_t sum = 0;
    for (std::size_t j = 0; j < tracks_.size(); ++j) {
        sum += tracks_[j].Weight;
        if (sum > r) {
            return static_cast<std::int32_t>(j);
        }
    }
    // Reached only if no running sum exceeds the draw; the current track is then kept.
    return trackIndex_;
}

void PlayWaveEvent::ChooseTrack() {
    const auto n = static_cast<std::int32_t>(tracks_.size());
    CueRandom& random = CueVolumeMath::SharedRandom();
    switch (variationType_) {
        case 0:
        // Plays in order and wraps: with 3 tracks, index 2 is followed by 0, and a start at -1
        // gives 0.
        case 1: trackIndex_ = (trackIndex_ + 1) % n; break;
        case 2:
        case 3: {
            // All weights 0 leave nothing to weigh: every track is then equally likely.
            if (n == 1 || !weighted_ || totalWeight_ == 0) {
                trackIndex_ = random.Next() % n;
                break;
            }
            const std::int32_t before = trackIndex_;
            trackIndex_ = WeightedChoice();
            // Type 3 avoids playing the same track twice in a row by moving to its neighbour: with
            // 3 tracks, drawing 2 again gives 0. Type 2 accepts the repeat.
            if (variationType_ == 3 && trackIndex_ == before) {
                trackIndex_ = (before + 1) % n;
            }
            break;
        }
        case 4: trackIndex_ = random.Next() % n; break;
        default: break;
    }
}

void PlayWaveEvent::PlayTrack(bool pickNew) {
    if (pickNew) {
        ChooseTrack();
    }
    // Rules that keep the track start from the first one.
    if (trackIndex_ < 0) {
        trackIndex_ = 0;
    }
    const Track& track = tracks_[static_cast<std::size_t>(trackIndex_)];
    // The owned flag decides later how ReleaseInstance lets go of the instance. Without an
    // instance nothing plays, and Update then reports the event as finished.
    auto [instance, owned] = clip_->Sound()->GetWaveInstance(track.WaveBankIndex, track.TrackIndex);
    if (!instance) {
        return;
    }
    instance_ = std::move(instance);
    ownsInstance_ = owned;
    // Drawn anew for each track started, loops included. A minimum of 0.5 and a span of 0.2 give
    // 0.6 for a fraction of 0.5. Without a variation the earlier value stays.
    if (volumeVariation_) {
        trackVolume_ = volumeVariation_->Minimum + RandomFraction() * volumeVariation_->Span;
    }
    if (pitchVariation_) {
        trackPitch_ = pitchVariation_->Minimum + RandomFraction() * pitchVariation_->Span;
    }
    const CueClip::Filter& filter = clip_->FilterSettings();
    if (filter.Enabled) {
        if (filterVariation_) {
            filterFrequency_ = filterVariation_->Frequency.Minimum + RandomFraction() * filterVariation_->Frequency.Span;
            filterQ_ = filterVariation_->Q.Minimum + RandomFraction() * filterVariation_->Q.Span;
        } else {
            filterFrequency_ = filter.Frequency;
            filterQ_ = filter.Q;
        }
    }
    // Only a single endless track can loop inside the instance. With several tracks the instance
    // has to stop, so that Update can start the next one.
    instance_->SetIsLooped(loopCount_ == LoopForever && tracks_.size() == 1);
    // Applied before Play so that the first samples already have the right volume, pitch and
    // filter.
    ApplyState();
    instance_->Play();
}

void PlayWaveEvent::ApplyState() {
    // Volumes multiply and pitches add: 0.5 and 0.8 give a volume of 0.4, while 0.25 and -0.5 give
    // a pitch of -0.25. The caller must make sure that an instance exists.
    instance_->SetVolume(trackVolume_ * volume_);
    instance_->SetPitch(trackPitch_ + pitch_);
    if (clip_->UseReverb()) {
        instance_->SetReverbMix(reverbMix_);
    }
    const CueClip::Filter& filter = clip_->FilterSettings();
    if (filter.Enabled) {
        instance_->SetFilter(static_cast<FilterMode>(filter.Mode), filterQ_, filterFrequency_);
    }
}

void PlayWaveEvent::ReleaseInstance() {
    if (!instance_) {
        return;
    }
    if (ownsInstance_) {
        instance_->Dispose();
    } else {
        // The pool collects it once it has stopped, like any other pooled instance.
        instance_->SetForCueEngine(false);
    }
    // An empty pointer is how the other methods know that nothing is playing.
    instance_.reset();
}

void PlayWaveEvent::Play() {
    if (instance_) {
        // ReleaseInstance does not stop the sound itself, so one that is playing or paused is
        // stopped first.
        if (instance_->State() != SoundState::Stopped) {
            instance_->Stop();
        }
        ReleaseInstance();
    }
    PlayTrack(true);
}

bool PlayWaveEvent::Update(float) {
    if (instance_ && instance_->State() == SoundState::Stopped) {
        // A loop count of 2 gives three plays: the first, then repeats while loopsDone_ is 0 and
        // 1. At 2 the event ends and the counter returns to 0. An endless loop never counts, so it
        // stays below its limit.
        if (loopCount_ != 0 && loopsDone_ < loopCount_) {
            if (loopCount_ != LoopForever) {
                ++loopsDone_;
            }
            ReleaseInstance();
            // With false the same track plays again, though its volume and pitch variations are
            // still drawn anew.
            PlayTrack(newWaveOnLoop_);
        } else {
            ReleaseInstance();
            loopsDone_ = 0;
        }
    }
    return instance_ != nullptr;
}

void PlayWaveEvent::Stop() {
    if (instance_) {
        instance_->Stop();
        ReleaseInstance();
    }
    loopsDone_ = 0;
}

void PlayWaveEvent::Pause() {
    if (instance_) {
        instance_->Pause();
    }
}

void PlayWaveEvent::Resume() {
    // Only a paused sound goes on; one that has stopped is not started again.
    if (instance_ && instance_->State() == SoundState::Paused) {
        instance_->Resume();
    }
}

void PlayWaveEvent::SetTrackVolume(float volume) {
    // Stored even when nothing plays, so the next track starts with it.
    volume_ = volume;
    if (instance_) {
        instance_->SetVolume(trackVolume_ * volume);
    }
}

void PlayWaveEvent::SetTrackPan(float pan) {
    if (instance_) {
        instance_->SetPan(pan);
    }
}

void PlayWaveEvent::SetState(float volume, float pitch, float reverbMix, std::optional<float> filterFrequency,
                             std::optional<float> filterQ) {
    volume_ = volume;
    pitch_ = pitch;
    reverbMix_ = reverbMix;
    // An absent filter value leaves the current one in place. When the clip's filter is enabled,
    // PlayTrack sets both filter values afresh for each new track, whereas volume, pitch and
    // reverb carry over.
    if (filterFrequency) {
        filterFrequency_ = *filterFrequency;
    }
    if (filterQ) {
        filterQ_ = *filterQ;
    }
    if (instance_) {
        ApplyState();
    }
}

}  // namespace fw

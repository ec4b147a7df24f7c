/*
 * Plays a sound in one of two forms: a complex one passes each command to its clips, a simple one
 * drives a single wave instance that it fetches on Play and lets go on Stop or at the end of the
 * wave. Both forms get a level made of the sound, cue and category volumes. UpdateState stores the
 * cue's values, so that a later Play or category volume change can work out the level without
 * them. Update must be called regularly, as it moves the clips on and notices finished waves.
 */
#include "framework/audio/CueSound.h"

#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueCategory.h"
#include "framework/audio/CueSoundBank.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundState.h"

namespace fw {

CueSound::CueSound(CueSoundBank* bank, Settings settings, std::int32_t waveBankIndex, std::int32_t trackIndex)
    : bank_(bank), settings_(std::move(settings)), complex_(false), waveBankIndex_(waveBankIndex),
      trackIndex_(trackIndex) {}

CueSound::CueSound(CueSoundBank* bank, Settings settings)
    : bank_(bank), settings_(std::move(settings)), complex_(true) {}

CueSound::~CueSound() = default;

// The reference stays valid when more clips are added, since each clip has its own heap
// allocation.
CueClip& CueSound::AddClip(float volume, CueClip::Filter filter) {
    clips_.push_back(std::make_unique<CueClip>(this, volume, filter, settings_.UseReverb));
    return *clips_.back();
}

const CueCategory* CueSound::CategoryOf(const CueAudioEngine& engine) const noexcept {
    const auto& categories = engine.Categories();
    // Wave sounds of variation tables name category 0, which an engine without categories lacks.
    if (settings_.CategoryIndex < 0 || static_cast<std::size_t>(settings_.CategoryIndex) >= categories.size()) {
        return nullptr;
    }
    // Points into the engine's own vector, so use it at once and don't store it.
    return &categories[static_cast<std::size_t>(settings_.CategoryIndex)];
}

float CueSound::CategoryVolume(const CueAudioEngine& engine) const noexcept {
    const CueCategory* category = CategoryOf(engine);
    // Without a category the factor is 1, which leaves the level unchanged.
    return category ? category->Volume() : 1.0f;
}

// The flag in the result says whether the caller owns the instance and must dispose of it;
// ReleaseInstance acts on it.
std::pair<std::shared_ptr<SoundInstance>, bool> CueSound::GetWaveInstance(std::int32_t waveBankIndex,
                                                                          std::int32_t trackIndex) {
    if (!bank_) {
        return {nullptr, false};
    }
    return bank_->GetWaveInstance(waveBankIndex, trackIndex);
}

void CueSound::ReleaseInstance() {
    if (!waveInstance_) {
        return;
    }
    // Only an owned instance is disposed of; any other just has its cue-engine mark cleared. Safe
    // to call twice, as the pointer is reset afterwards.
    if (ownsInstance_) {
        waveInstance_->Dispose();
    } else {
        waveInstance_->SetForCueEngine(false);
    }
    waveInstance_.reset();
}

void CueSound::Play(float cueVolume, CueAudioEngine& engine) {
    cueVolume_ = cueVolume;
    const CueCategory* categoryPointer = CategoryOf(engine);
    if (categoryPointer) {
        const CueCategory category = *categoryPointer;
        // At the limit, one playing sound makes way. With a limit of 2 and two sounds playing, the
        // first registered of them is stopped and this one fades in. If nothing plays, as with a
        // limit of 0, there is nothing to stop and this sound starts normally.
        if (category.CountPlaying() >= category.MaxInstances()) {
            if (const auto first = category.FirstPlaying()) {
                // Set before Stop, so the clips already know the fade-out when they are told to
                // stop.
                first->SetFade(0.0f, category.FadeOut());
                first->Stop();
                SetFade(category.FadeIn(), 0.0f);
            }
        }
    }
    categoryVolume_ = CategoryVolume(engine);
    // For example, sound 0.5, cue 0.8 and category 0.5 give a level of 0.2.
    const auto level = static_cast<float>(static_cast<double>(settings_.Volume) * cueVolume_ * categoryVolume_);
    const float reverb = settings_.UseReverb ? reverbMix_ : 0.0f;
    const float pitch = settings_.Pitch + curvePitch_;
    if (complex_) {
        for (const auto& clip : clips_) {
            // Comes before Play because events stamped 0 fire inside it and need their pitch,
            // reverb and filter by then.
            clip->UpdateState(level, pitch, reverb, filterFrequency_, filterQ_);
            clip->Play();
        }
        return;
    }
    // Lets go of the instance of an earlier play before the pointer is overwritten.
    ReleaseInstance();
    auto [instance, owned] = GetWaveInstance(waveBankIndex_, trackIndex_);
    // With no bank or no wave the play ends silently, and the sound counts as stopped.
    if (!instance) {
        return;
    }
    waveInstance_ = std::move(instance);
    ownsInstance_ = owned;
    waveInstance_->SetPitch(pitch);
    waveInstance_->SetVolume(level);
    waveInstance_->SetReverbMix(reverb);
    waveInstance_->Play();
}

void CueSound::Update(float seconds) {
    if (complex_) {
        for (const auto& clip : clips_) {
            clip->Update(seconds);
        }
    } else if (waveInstance_ && waveInstance_->State() == SoundState::Stopped) {
        // A wave that ran to its end is released here, and only then does IsStopped turn true.
        ReleaseInstance();
    }
}

void CueSound::Stop() {
    if (complex_) {
        for (const auto& clip : clips_) {
            clip->Stop();
        }
    } else if (waveInstance_) {
        waveInstance_->Stop();
        ReleaseInstance();
    }
}

void CueSound::Pause() {
    if (complex_) {
        for (const auto& clip : clips_) {
            // Stopped clips are passed over; pausing one would let a later Resume mark it as
            // playing.
            if (clip->State() == CueClip::ClipState::Playing) {
                clip->Pause();
            }
        }
    } else if (waveInstance_ && waveInstance_->State() == SoundState::Playing) {
        waveInstance_->Pause();
    }
}

void CueSound::Resume() {
    if (complex_) {
        for (const auto& clip : clips_) {
            // CueClip::Resume sets the playing state unconditionally, so only paused clips may get
            // it.
            if (clip->State() == CueClip::ClipState::Paused) {
                clip->Resume();
            }
        }
    } else if (waveInstance_ && waveInstance_->State() == SoundState::Paused) {
        waveInstance_->Resume();
    }
}

void CueSound::SetFade(float fadeIn, float fadeOut) {
    // Two zeros leave earlier fades in place, and a simple sound ignores fades altogether.
    if ((fadeIn != 0.0f || fadeOut != 0.0f) && complex_) {
        for (const auto& clip : clips_) {
            clip->SetFade(fadeIn, fadeOut);
        }
    }
}

// Called by CueCategory::SetVolume. It reuses the cue volume stored by the last Play or
// UpdateState, so neither the cue nor the engine is needed.
void CueSound::ApplyCategoryVolume(float categoryVolume) {
    categoryVolume_ = categoryVolume;
    const auto level = static_cast<float>(static_cast<double>(settings_.Volume) * cueVolume_ * categoryVolume);
    if (complex_) {
        for (const auto& clip : clips_) {
            clip->SetSoundVolume(level);
        }
    } else if (waveInstance_) {
        waveInstance_->SetVolume(level);
    }
}

void CueSound::UpdateState(CueAudioEngine& engine, float cueVolume, float curvePitch, float reverbMix,
                           std::optional<float> filterFrequency, std::optional<float> filterQ) {
    // Stored even when nothing is playing: the next Play reads the pitch, reverb and filter values
    // from here.
    cueVolume_ = cueVolume;
    curvePitch_ = curvePitch;
    reverbMix_ = reverbMix;
    filterFrequency_ = filterFrequency;
    filterQ_ = filterQ;
    categoryVolume_ = CategoryVolume(engine);
    const auto level = static_cast<float>(static_cast<double>(cueVolume) * settings_.Volume * categoryVolume_);
    const float pitch = settings_.Pitch + curvePitch;
    const float reverb = settings_.UseReverb ? reverbMix : 0.0f;
    if (complex_) {
        for (const auto& clip : clips_) {
            clip->UpdateState(level, pitch, reverb, filterFrequency, filterQ);
        }
    } else if (waveInstance_) {
        waveInstance_->SetReverbMix(reverb);
        waveInstance_->SetPitch(pitch);
        waveInstance_->SetVolume(level);
    }
}

// The pan isn't stored, so a simple sound without an instance loses it.
void CueSound::SetPan(float pan) {
    if (complex_) {
        for (const auto& clip : clips_) {
            clip->SetPan(pan);
        }
    } else if (waveInstance_) {
        waveInstance_->SetPan(pan);
    }
}

// One playing clip is enough, so a complex sound with mixed clips can be playing and paused at
// once.
bool CueSound::IsPlaying() {
    if (complex_) {
        for (const auto& clip : clips_) {
            if (clip->State() == CueClip::ClipState::Playing) {
                return true;
            }
        }
        return false;
    }
    return waveInstance_ && waveInstance_->State() == SoundState::Playing;
}

bool CueSound::IsPaused() {
    if (complex_) {
        for (const auto& clip : clips_) {
            if (clip->State() == CueClip::ClipState::Paused) {
                return true;
            }
        }
        return false;
    }
    return waveInstance_ && waveInstance_->State() == SoundState::Paused;
}

// Every clip must have stopped; a complex sound without clips counts as stopped.
bool CueSound::IsStopped() {
    if (complex_) {
        for (const auto& clip : clips_) {
            if (clip->State() != CueClip::ClipState::Stopped) {
                return false;
            }
        }
        return true;
    }
    // Tests for the instance, not its state: a finished wave is neither playing nor stopped until
    // Update releases it.
    return waveInstance_ == nullptr;
}

}  // namespace fw

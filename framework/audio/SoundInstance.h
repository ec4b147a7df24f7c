#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "framework/audio/AudioEmitterObject.h"
#include "framework/audio/AudioListenerObject.h"
#include "framework/audio/SoundState.h"
#include "framework/base/Disposable.h"

namespace fw {

class AudioController;
class SoundClip;

// Plays one SoundClip on a source borrowed from the audio controller while it plays, with its own
// volume, pitch, pan, looping, 3D placement, reverb send and direct-path filter. Instances live in
// std::shared_ptr: the pool lists the ones that play.
class SoundInstance : public Disposable, public std::enable_shared_from_this<SoundInstance> {
public:
    SoundInstance();
    // Bound to the running audio controller at once.
    explicit SoundInstance(AudioController& controller);
    ~SoundInstance() override;

    virtual void Stop(bool immediate);
    virtual void Stop();
    virtual void Resume();
    virtual void Play();
    virtual void Pause();
    virtual SoundState State();
    virtual void SetIsLooped(bool value);
    virtual bool IsLooped() const;

    float Volume() const noexcept { return volume_; }
    void SetVolume(float value);
    float Pitch() const noexcept { return pitch_; }
    void SetPitch(float value);
    float Pan() const noexcept { return pan_; }
    void SetPan(float value);

    void Apply3D(const AudioListenerObject& listener, const AudioEmitterObject& emitter);
    void Apply3D(std::span<const AudioListenerObject> listeners, const AudioEmitterObject& emitter);
    void SetReverbMix(float mix);
    void SetFilter(FilterMode mode, float q, float frequency);
    void ClearFilter();

    // Fields the pool, the clips and the cue engine work with directly.
    bool IsPooled() const noexcept { return pooled_; }
    void SetPooled(bool value) noexcept { pooled_ = value; }
    bool ForCueEngine() const noexcept { return cueEngine_; }
    void SetForCueEngine(bool value) noexcept { cueEngine_ = value; }
    bool IsStreaming() const noexcept { return streaming_; }
    const std::shared_ptr<SoundClip>& Clip() const noexcept { return clip_; }
    void SetClip(std::shared_ptr<SoundClip> clip) noexcept { clip_ = std::move(clip); }
    AudioController* Controller() const noexcept { return controller_; }
    void SetController(AudioController* controller) noexcept { controller_ = controller; }
    float AlGain() const noexcept { return alGain_; }
    float ReverbMix() const noexcept { return reverbMix_; }
    std::int32_t SourceName() const noexcept { return source_; }
    bool HasSource() const noexcept { return hasSource_; }
    std::int32_t PauseCount() const noexcept { return pauseCount_; }

    // Forgets the source after the controller took it back.
    void DetachSource() noexcept;

protected:
    void DisposeCore(bool disposing) override;
    // Stops the source, detaches sends and filters and gives the source back to the controller.
    void ReleaseSource() noexcept;
    std::shared_ptr<SoundInstance> Self();

    std::shared_ptr<SoundClip> clip_;
    std::mutex lock_;
    AudioController* controller_ = nullptr;
    bool pooled_ = true;
    bool cueEngine_ = false;
    bool streaming_ = false;
    float pan_ = 0.0f;
    float volume_ = 1.0f;
    float pitch_ = 0.0f;
    SoundState state_ = SoundState::Stopped;
    bool looped_ = false;
    float alGain_ = 1.0f;
    std::int32_t source_ = 0;
    float reverbMix_ = 0.0f;
    bool applyFilter_ = false;
    std::int32_t filterType_ = 0;
    float filterQ_ = 0.0f;
    float filterFrequency_ = 0.0f;
    std::int32_t pauseCount_ = 0;
    bool hasSource_ = false;
    // The controller generation that lent the source: a source of a controller since destroyed is
    // only forgotten, never handed to its successor.
    std::uint64_t sourceGeneration_ = 0;

private:
    void ApplyReverbAndFilter();
    void ApplyReverb();
    void ApplyFilter();
};

}  // namespace fw

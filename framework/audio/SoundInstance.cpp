/*
 * Plays a clip by borrowing an OpenAL source at each start and giving it back on stop, on disposal
 * or before the next start. Volume, pitch, pan and looping live in fields: a setter stores the
 * value and forwards it only if a source is held, and Play writes them all to the newly borrowed
 * one. State asks the library, so a sound that ran out reads as Stopped although the instance
 * still holds its source. Play also lists the instance in SoundInstancePool, whose Update stops
 * and unlists it once it has ended.
 */
#include "framework/audio/SoundInstance.h"

#include <cmath>

#include "framework/audio/AudioController.h"
#include "framework/audio/AudioErrors.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SampleBuffer.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {
namespace {

// Pitch is in octaves and OpenAL wants a frequency factor, hence the power of two: -1 gives 0.5, 0
// gives 1 and 1 gives 2.
float PitchToAl(float pitch) { return static_cast<float>(std::exp2(static_cast<double>(pitch))); }

}  // namespace

SoundInstance::SoundInstance() = default;

SoundInstance::SoundInstance(AudioController& controller) : controller_(&controller) {}

// Calls ReleaseSource directly, because a virtual call made from a destructor no longer reaches a
// derived class.
SoundInstance::~SoundInstance() {
    if (!IsDisposed()) {
        ReleaseSource();
    }
}

// Uses weak_from_this().lock() rather than shared_from_this(), so that an instance without a
// shared owner ends in the framework's own error and not in std::bad_weak_ptr.
std::shared_ptr<SoundInstance> SoundInstance::Self() {
    std::shared_ptr<SoundInstance> self = weak_from_this().lock();
    if (!self) {
        throw InvalidOperationError("a sound instance must be held by a std::shared_ptr to play");
    }
    return self;
}

void SoundInstance::SetVolume(float value) {
    // The cue engine's value is the final gain: it is neither range-checked nor scaled by the
    // master volume. SetForCueEngine therefore has to come before SetVolume.
    if (cueEngine_) {
        volume_ = value;
        alGain_ = value;
    } else {
        // Written as a negated range test so that NaN is refused too, since every comparison with
        // NaN is false. The check precedes the assignments, so a refused value changes nothing.
        if (!(value >= 0.0f && value <= 1.0f)) {
            throw ArgumentOutOfRangeError("Volume: must lie within 0..1");
        }
        volume_ = value;
        // volume_ keeps the caller's value and alGain_ the scaled one: a volume of 0.8 under a
        // master volume of 0.5 gives a gain of 0.4.
        alGain_ = AudioSystem::Instance().MasterVolume() * value;
    }
    if (hasSource_) {
        OpenAlApi::SourceFloat(source_, AL_GAIN, alGain_);
    }
}

void SoundInstance::SetPitch(float value) {
    if (!cueEngine_ && !(value >= -1.0f && value <= 1.0f)) {
        throw ArgumentOutOfRangeError("Pitch: must lie within -1..1");
    }
    pitch_ = value;
    if (hasSource_) {
        OpenAlApi::SourceFloat(source_, AL_PITCH, PitchToAl(pitch_));
    }
}

void SoundInstance::SetPan(float value) {
    if (!(value >= -1.0f && value <= 1.0f)) {
        throw ArgumentOutOfRangeError("Pan: must lie within -1..1");
    }
    pan_ = value;
    if (hasSource_) {
        OpenAlApi::SourceVector(source_, AL_POSITION, pan_, 0.0f, 0.1f);
    }
}

void SoundInstance::SetIsLooped(bool value) {
    looped_ = value;
    if (hasSource_) {
        OpenAlApi::SourceBool(source_, AL_LOOPING, looped_);
    }
}

bool SoundInstance::IsLooped() const { return looped_; }

void SoundInstance::Play() {
    ThrowIfDisposed("SoundInstance");
    const SoundState state = State();
    if (state == SoundState::Playing) {
        return;
    }
    if (state == SoundState::Paused) {
        Resume();
        return;
    }
    if (!clip_ || clip_->IsDisposed() || clip_->Buffer() == nullptr) {
        throw InvalidOperationError("a sound instance needs a live clip to play");
    }
    // Always the running controller: one that lent sources before a shutdown is gone.
    controller_ = &AudioController::Instance();
    // Taken before a source is reserved, so an instance without a shared owner fails here with
    // nothing to give back.
    std::shared_ptr<SoundInstance> self = Self();
    // An instance that is still listed, such as one that ended but has not been collected, already
    // has its place in the count and may restart at the limit.
    if (!SoundInstancePool::Contains(*this) && !SoundInstancePool::SoundsAvailable()) {
        throw InstancePlayLimitError("32 sounds are playing already");
    }
    if (!cueEngine_) {
        // Recomputed because the master volume may have changed since SetVolume last ran, and
        // UpdateMasterVolume reaches only listed instances.
        alGain_ = AudioSystem::Instance().MasterVolume() * volume_;
        if (hasSource_) {
            OpenAlApi::SourceFloat(source_, AL_GAIN, alGain_);
        }
    }
    // A sound that ended by itself still holds its source until the upkeep; give it back first so
    // that replays never leak sources.
    ReleaseSource();
    source_ = 0;
    hasSource_ = false;
    // hasSource_ is set only after this call returns, so if it throws the instance is left without
    // a source.
    source_ = controller_->ReserveSource();
    hasSource_ = true;
    sourceGeneration_ = controller_->Generation();
    // The source may have served another instance before, so its buffer, position, velocity, gain,
    // looping and pitch are all written again.
    OpenAlApi::SourceInt(source_, AL_BUFFER, clip_->Buffer()->Buffer());
    // Positions now count from the listener, which lets the pan serve as the x coordinate wherever
    // the listener is. Play overwrites any earlier placement, so Apply3D has to be called again
    // after each start.
    OpenAlApi::SourceInt(source_, AL_SOURCE_RELATIVE, 1);
    OpenAlApi::SetDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    OpenAlApi::SourceVector(source_, AL_POSITION, pan_, 0.0f, 0.0f);
    OpenAlApi::SourceVector(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    OpenAlApi::SourceFloat(source_, AL_GAIN, alGain_);
    OpenAlApi::SourceBool(source_, AL_LOOPING, IsLooped());
    OpenAlApi::SourceFloat(source_, AL_PITCH, PitchToAl(pitch_));
    // Done before SourcePlay so that the first samples already pass through the filter and the
    // send.
    ApplyReverbAndFilter();
    OpenAlApi::SourcePlay(source_);
    state_ = SoundState::Playing;
    SoundInstancePool::Add(self);
}

void SoundInstance::Pause() {
    if (!hasSource_ || State() != SoundState::Playing) {
        return;
    }
    if (pauseCount_ == 0) {
        OpenAlApi::SourcePause(source_);
    }
    // A second Pause finds the state Paused and returns above, so a single Resume is enough to
    // continue.
    ++pauseCount_;
    state_ = SoundState::Paused;
}

void SoundInstance::Resume() {
    if (!hasSource_) {
        // Cannot loop back here: without a source State returns Stopped, so Play takes its
        // starting path and not the one that calls Resume.
        Play();
        return;
    }
    if (State() == SoundState::Paused) {
        --pauseCount_;
        if (pauseCount_ <= 0) {
            pauseCount_ = 0;
            OpenAlApi::SourcePlay(source_);
        }
    }
    state_ = SoundState::Playing;
}

// Gives the source back but leaves the pool's list alone; Update drops the entry when it next
// finds the instance stopped.
void SoundInstance::Stop(bool) {
    ReleaseSource();
    if (pauseCount_ > 0) {
        pauseCount_ = 0;
    }
    state_ = SoundState::Stopped;
}

void SoundInstance::Stop() { Stop(true); }

SoundState SoundInstance::State() {
    if (!hasSource_) {
        return SoundState::Stopped;
    }
    switch (OpenAlApi::GetSourceState(source_)) {
        case AL_PLAYING: state_ = SoundState::Playing; break;
        case AL_PAUSED: state_ = SoundState::Paused; break;
        // A source that was never started counts as stopped. A value not listed here keeps the
        // last known state.
        case AL_INITIAL:
        case AL_STOPPED: state_ = SoundState::Stopped; break;
        default: break;
    }
    return state_;
}

void SoundInstance::ReleaseSource() noexcept {
    if (!hasSource_) {
        return;
    }
    std::lock_guard guard(lock_);
    AudioController* running = AudioController::Current();
    // Source names are only numbers, and a new controller may have lent the same number to someone
    // else. Stopping it could silence a stranger's sound, so the number is just forgotten.
    if (running == nullptr || running->Generation() != sourceGeneration_) {
        DetachSource();
        return;
    }
    controller_ = running;
    try {
        if (!hasSource_ || !OpenAlApi::IsSource(source_)) {
            return;
        }
        // Stopped first, then cleared of its send and filter, and recycled last, so that the next
        // borrower does not inherit this sound's effects.
        OpenAlApi::SourceStop(source_);
        if (controller_ != nullptr && controller_->SupportsEffects() && AudioController::Efx().IsInitialized()) {
            AudioController::Efx().RouteSourceToSlot(source_, 0, 0, 0);
            OpenAlApi::SourceInt(source_, AL_DIRECT_FILTER, 0);
        }
        if (controller_ != nullptr) {
            controller_->RecycleSource(source_);
        }
    } catch (...) {
        // A library that is gone has nothing left to release.
    }
    DetachSource();
}

// Makes no library call, so it also works when the controller is gone. Volume, pitch, pan and
// looping stay for the next Play.
void SoundInstance::DetachSource() noexcept {
    source_ = 0;
    hasSource_ = false;
    state_ = SoundState::Stopped;
}

void SoundInstance::Apply3D(const AudioListenerObject& listener, const AudioEmitterObject& emitter) {
    if (!hasSource_) {
        return;
    }
    Vec3f p;
    OpenAlApi::GetListenerVector(AL_POSITION, p.X, p.Y, p.Z);
    const Vec3f offset = Vec3f::Subtract(emitter.Position(), listener.Position());
    const Matrix4 orientation = Matrix4::WorldTransform(Vec3f{}, listener.Forward(), listener.Up());
    // The orientation is orthonormal, so its transpose is its inverse.
    const Matrix4 inverse = Matrix4::Transpose(orientation);
    // Turns the world-space offset into the listener's own axes. With p at the origin and an
    // identity orientation, an emitter at x = 10 and a listener at x = 4 put the source at x = 6.
    const Vec3f position = Vec3f::Transform(Vec3f::Add(p, offset), inverse);
    const Vec3f velocity = Vec3f::Transform(Vec3f::Subtract(emitter.Velocity(), listener.Velocity()), inverse);
    OpenAlApi::SourceVector(source_, AL_POSITION, position.X, position.Y, position.Z);
    OpenAlApi::SourceVector(source_, AL_VELOCITY, velocity.X, velocity.Y, velocity.Z);
    OpenAlApi::SourceFloat(source_, AL_REFERENCE_DISTANCE, AudioSystem::Instance().DistanceScale());
    // The Doppler factor belongs to the OpenAL context and not to this source, so it affects the
    // other sounds as well.
    OpenAlApi::SetDopplerFactor(AudioSystem::Instance().DopplerScale());
}

void SoundInstance::Apply3D(std::span<const AudioListenerObject> listeners, const AudioEmitterObject& emitter) {
    for (const AudioListenerObject& listener : listeners) {
        Apply3D(listener, emitter);
    }
}

void SoundInstance::SetReverbMix(float mix) {
    if (!AudioController::Efx().IsInitialized()) {
        return;
    }
    reverbMix_ = mix;
    // A playing sound takes the mix at once; otherwise the value waits in reverbMix_ until Play
    // applies it.
    if (State() == SoundState::Playing) {
        ApplyReverb();
        reverbMix_ = 0.0f;
    }
}

void SoundInstance::SetFilter(FilterMode mode, float q, float frequency) {
    if (!AudioController::Efx().IsInitialized()) {
        return;
    }
    applyFilter_ = true;
    switch (mode) {
        case FilterMode::LowPass: filterType_ = AL_FILTER_LOWPASS; break;
        case FilterMode::BandPass: filterType_ = AL_FILTER_BANDPASS; break;
        case FilterMode::HighPass: filterType_ = AL_FILTER_HIGHPASS; break;
        default: break;
    }
    filterQ_ = q;
    filterFrequency_ = frequency;
    if (State() == SoundState::Playing) {
        ApplyFilter();
        applyFilter_ = false;
    }
}

void SoundInstance::ClearFilter() {
    if (AudioController::Efx().IsInitialized()) {
        applyFilter_ = false;
    }
}

void SoundInstance::ApplyReverbAndFilter() {
    if (!AudioController::Efx().IsInitialized()) {
        return;
    }
    ApplyReverb();
    ApplyFilter();
}

void SoundInstance::ApplyReverb() {
    if (hasSource_ && reverbMix_ > 0.0f && AudioSystem::Instance().ReverbSlot() != 0) {
        AudioController::Efx().RouteSourceToSlot(source_, AudioSystem::Instance().ReverbSlot(), 0, 0);
    }
}

void SoundInstance::ApplyFilter() {
    if (!hasSource_ || !applyFilter_ || controller_ == nullptr || controller_->Filter() <= 0) {
        return;
    }
    OpenAlEfxBinding& efx = AudioController::Efx();
    const std::int32_t filter = controller_->Filter();
    // For a band-pass at 5000, g is 0.25: the high gain becomes 0.25 and the low gain 0.75.
    const float g = filterFrequency_ / 20000.0f;
    efx.SetFilterInt(filter, AL_FILTER_TYPE, filterType_);
    if (filterType_ == AL_FILTER_LOWPASS || filterType_ == AL_FILTER_HIGHPASS) {
        efx.SetFilterFloat(filter, 0x0002, g);
    } else if (filterType_ == AL_FILTER_BANDPASS) {
        efx.SetFilterFloat(filter, AL_BANDPASS_GAINHF, g);
        efx.SetFilterFloat(filter, AL_BANDPASS_GAINLF, 1.0f - g);
    }
    // Attached last because OpenAL copies a filter's parameters at this moment. That also lets the
    // controller's one filter object serve many sources in turn.
    OpenAlApi::SourceInt(source_, AL_DIRECT_FILTER, filter);
}

// Does not unlist the instance; SoundInstancePool::Update removes disposed entries.
void SoundInstance::DisposeCore(bool) { ReleaseSource(); }

}  // namespace fw

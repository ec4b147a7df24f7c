/*
 * Plays 16-bit PCM that the caller supplies piece by piece. Unlike its base class it holds one
 * source from construction to disposal, so data can be queued before the first Play. SubmitBuffer
 * wraps each piece in a SampleBuffer and appends it both to the source's queue and to queue_, and
 * the two must keep the same order. UpdateQueue has to run regularly while the sound plays: it
 * takes back the played buffers and raises bufferNeeded_ when few are left. The state is kept in
 * ownState_, because the source also stops when its queue runs dry.
 */
#include "framework/audio/StreamingSoundInstance.h"

#include <algorithm>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/AudioErrors.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SampleBuffer.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"

namespace fw {

StreamingSoundInstance::StreamingSoundInstance(std::int32_t sampleRate, std::int32_t channels) {
    AudioSystem::Instance().Initialize();
    if (AudioSystem::Instance().State() != AudioSystemState::Initialized) {
        throw NoAudioHardwareError("the audio system is not available");
    }
    // Both arguments are checked before a source is reserved, so a refused call takes none.
    if (sampleRate < 8000 || sampleRate > 48000) {
        throw ArgumentOutOfRangeError("sampleRate: must lie within 8000..48000");
    }
    if (channels != 1 && channels != 2) {
        throw ArgumentOutOfRangeError("channels: must be 1 or 2");
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    ownState_ = SoundState::Stopped;
    format_ = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    controller_ = &AudioController::Instance();
    source_ = controller_->ReserveSource();
    hasSource_ = true;
    sourceGeneration_ = controller_->Generation();
    // Keeps SoundInstancePool::Remove from putting this object on the idle list, where GetInstance
    // would hand it out as an ordinary instance. The streaming flag stops Update from taking the
    // missing clip for an ended sound.
    pooled_ = false;
    streaming_ = true;
}

StreamingSoundInstance::~StreamingSoundInstance() {
    if (!IsDisposed()) {
        // Queued buffers cannot be deleted while the source holds them: release the source first.
        ReleaseSource();
        DisposeQueue();
    }
}

std::shared_ptr<StreamingSoundInstance> StreamingSoundInstance::StreamingSelf() {
    // The static cast is valid because Self returns a pointer to this very object.
    return std::static_pointer_cast<StreamingSoundInstance>(Self());
}

void StreamingSoundInstance::SubmitBuffer(std::span<const std::uint8_t> data) {
    ThrowIfDisposed("StreamingSoundInstance");
    // A frame is two bytes for each channel, so stereo data comes in multiples of 4: 4096 bytes
    // pass and 4098 do not. The upper limit keeps the size within the 32-bit count passed on
    // below.
    if (data.empty() || data.size() % static_cast<std::size_t>(2 * channels_) != 0 ||
        data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentError("data: must be whole 16-bit frames");
    }
    SubmitBuffer(data, 0, static_cast<std::int32_t>(data.size()));
}

void StreamingSoundInstance::SubmitBuffer(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count) {
    ThrowIfDisposed("StreamingSoundInstance");
    if (data.empty()) {
        throw ArgumentError("data: no samples");
    }
    if (count <= 0) {
        throw ArgumentError("count: must be positive");
    }
    // The negative offset is caught first because the cast would turn it into a huge number.
    // Adding in 64 bits keeps the sum from wrapping.
    if (offset < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > data.size()) {
        throw ArgumentError("offset and count lie outside the data");
    }
    if (count % (2 * channels_) != 0) {
        throw ArgumentError("count: must be whole 16-bit frames");
    }
    if (offset % (2 * channels_) != 0) {
        throw ArgumentError("offset: must start at a whole 16-bit frame");
    }
    // Owned locally until it is queued, so if binding or queueing throws, the buffer is freed and
    // queue_ stays unchanged.
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->BindDataBuffer(data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)), format_,
                           count, sampleRate_, 0);
    OpenAlApi::QueueBuffer(source_, buffer->Buffer());
    queue_.push_back(std::move(buffer));
    // OpenAL does not restart a stopped source when more data arrives. Testing ownState_ as well
    // keeps a submit from starting a sound that the caller has paused or stopped.
    if (OpenAlApi::GetSourceState(source_) == AL_STOPPED && ownState_ == SoundState::Playing) {
        OpenAlApi::SourcePlay(source_);  // the queue had run dry
    }
}

std::int32_t StreamingSoundInstance::PendingBufferCount() const {
    ThrowIfDisposed("StreamingSoundInstance");
    // Buffers already played still count until UpdateQueue takes them back.
    return static_cast<std::int32_t>(queue_.size());
}

std::int64_t StreamingSoundInstance::GetSampleDuration(std::int32_t sizeInBytes) const {
    ThrowIfDisposed("StreamingSoundInstance");
    return SoundClip::GetSampleDuration(sizeInBytes, sampleRate_, channels_);
}

std::int32_t StreamingSoundInstance::GetSampleSizeInBytes(std::int64_t durationTicks) const {
    ThrowIfDisposed("StreamingSoundInstance");
    return SoundClip::GetSampleSizeInBytes(durationTicks, sampleRate_, channels_);
}

void StreamingSoundInstance::CheckBufferCount() {
    // Two or fewer buffers left counts as running low. The request is only counted here and raised
    // later by UpdateQueue; a paused or stopped stream asks for nothing.
    if (queue_.size() <= 2 && ownState_ == SoundState::Playing) {
        ++buffersNeeded_;
    }
}

void StreamingSoundInstance::Play() {
    ThrowIfDisposed("StreamingSoundInstance");
    if (ownState_ == SoundState::Playing) {
        return;
    }
    std::shared_ptr<StreamingSoundInstance> self = StreamingSelf();
    // Sets the same volume again so that the gain picks up a master volume changed in the
    // meantime.
    SetVolume(volume_);
    if (!SoundInstancePool::Contains(*this) && !SoundInstancePool::SoundsAvailable()) {
        throw InstancePlayLimitError("32 sounds are playing already");
    }
    SoundInstancePool::Add(self);
    // Reading the OpenAL error also clears it, so an older failure is not blamed on the calls that
    // follow.
    OpenAlApi::GetError();
    // A looping source never reports its buffers as processed, so UpdateQueue could not take any
    // back.
    OpenAlApi::SourceBool(source_, AL_LOOPING, false);
    OpenAlApi::SourcePlay(source_);
    ownState_ = SoundState::Playing;
    // Has to follow the change to Playing, which it tests. A start with two buffers or fewer thus
    // asks for more at the next UpdateQueue.
    CheckBufferCount();
    StreamingSoundRegistry::Remove(*this);  // listed once, however often it is started
    StreamingSoundRegistry::Add(self);
}

void StreamingSoundInstance::Pause() {
    ThrowIfDisposed("StreamingSoundInstance");
    OpenAlApi::GetError();
    OpenAlApi::SourcePause(source_);
    ownState_ = SoundState::Paused;
}

void StreamingSoundInstance::Resume() {
    ThrowIfDisposed("StreamingSoundInstance");
    if (ownState_ != SoundState::Playing) {
        SetVolume(volume_);
        if (!SoundInstancePool::Contains(*this) && !SoundInstancePool::SoundsAvailable()) {
            throw InstancePlayLimitError("32 sounds are playing already");
        }
        SoundInstancePool::Add(StreamingSelf());
    }
    OpenAlApi::GetError();
    OpenAlApi::SourcePlay(source_);
    ownState_ = SoundState::Playing;
}

void StreamingSoundInstance::Stop(bool) {
    ThrowIfDisposed("StreamingSoundInstance");
    StreamingSoundRegistry::Remove(*this);
    OpenAlApi::GetError();
    OpenAlApi::SourceStop(source_);
    // Detaches the whole queue from the stopped source. OpenAL will not delete buffers that are
    // still queued, so this has to come before DisposeQueue. The source itself is kept, and new
    // data can be submitted and played.
    OpenAlApi::SourceInt(source_, AL_BUFFER, 0);
    DisposeQueue();
    ownState_ = SoundState::Stopped;
    // Comes last because the list entry may hold the last reference to this object; no member may
    // be touched afterwards.
    SoundInstancePool::Remove(*this);
}

void StreamingSoundInstance::Stop() { Stop(true); }

SoundState StreamingSoundInstance::State() {
    ThrowIfDisposed("StreamingSoundInstance");
    // Reports what the caller asked for, not what the source does. A stream waiting for data
    // therefore still reads as Playing, and the pool's Update does not collect it.
    return ownState_;
}

void StreamingSoundInstance::SetIsLooped(bool value) {
    ThrowIfDisposed("StreamingSoundInstance");
    if (value) {
        throw InvalidOperationError("a streaming sound cannot loop");
    }
}

bool StreamingSoundInstance::IsLooped() const { return false; }

void StreamingSoundInstance::UpdateQueue() {
    ThrowIfDisposed("StreamingSoundInstance");
    OpenAlApi::GetError();
    const std::int32_t processed = OpenAlApi::GetSourceInt(source_, AL_BUFFERS_PROCESSED);
    if (processed > 0) {
        // Unqueued before they are disposed, since the source still holds them until then. The
        // library returns the oldest first, which matches the front of queue_.
        OpenAlApi::UnqueueBuffers(source_, processed);
        const auto done = std::min(static_cast<std::size_t>(processed), queue_.size());
        for (std::size_t i = 0; i < done; ++i) {
            queue_.front()->Dispose();
            queue_.pop_front();
        }
        // One check for each buffer played, made after the removal so that it sees what is left.
        // With 4 queued and 2 played, 2 remain and two requests are counted.
        for (std::int32_t i = 0; i < processed; ++i) {
            CheckBufferCount();
        }
    }
    if (!bufferNeeded_.Empty()) {
        // Fixed before the loop, because a handler may submit data or call Play. At most three
        // requests are raised: 6 queued and 5 played count five, and the other two are dropped by
        // the reset below.
        const std::int32_t raises = std::min(buffersNeeded_, 3);
        for (std::int32_t i = 0; i < raises; ++i) {
            bufferNeeded_.Raise(*this);
        }
    }
    buffersNeeded_ = 0;
}

// The buffers must already be off the source, so callers stop and detach it or release it first.
void StreamingSoundInstance::DisposeQueue() noexcept {
    while (!queue_.empty()) {
        queue_.front()->Dispose();
        queue_.pop_front();
    }
}

void StreamingSoundInstance::DisposeCore(bool disposing) {
    // The base class releases the source first, so that the queued buffers can be deleted after
    // it.
    SoundInstance::DisposeCore(disposing);
    if (disposing) {
        DisposeQueue();
        StreamingSoundRegistry::Remove(*this);
    }
}

}  // namespace fw

/*
 * Feeds blocks of interleaved 16-bit samples to a streaming sound instance and reports how many
 * frames are still queued. The instance counts only buffers, so a parallel deque remembers the
 * frames of each block, oldest first. A play flag outlives gaps in the data, letting playback
 * start once samples arrive. After the instance is disposed, the calls no longer reach it.
 */
#include "framework/audio/SongAudioOutput.h"

#include <algorithm>
#include <mutex>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/StreamingSoundInstance.h"

namespace fw {

SongAudioOutput::SongAudioOutput()
    : instance_(std::make_shared<StreamingSoundInstance>(SampleRate, Channels)) {}

SongAudioOutput::~SongAudioOutput() {
    if (!instance_->IsDisposed()) {
        instance_->Dispose();
    }
}

void SongAudioOutput::Submit(std::span<const std::int16_t> interleaved) {
    if (interleaved.empty() || instance_->IsDisposed()) {
        return;
    }
    const auto bytes = std::as_bytes(interleaved);
    instance_->SubmitBuffer(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size()));
    // Counts frames, not samples: with two channels, 2048 samples are 1024 frames.
    blockFrames_.push_back(static_cast<std::int64_t>(interleaved.size() / Channels));
    // Starts the sound if Play was called before there was data, or if the queue had run dry.
    if (playing_) {
        instance_->Play();
    }
}

std::int64_t SongAudioOutput::QueuedFrames() {
    if (instance_->IsDisposed()) {
        return 0;
    }
    // The queue must be brought up to date before counting, or finished buffers would still be
    // taken as pending.
    instance_->UpdateQueue();
    const auto pending = static_cast<std::size_t>(instance_->PendingBufferCount());
    // Blocks finish in the order they were submitted, so the surplus sits at the front. With
    // blocks of 1024, 1024 and 512 frames and two pending, the first is dropped and 1536 remain. A
    // partly played block counts in full while it is pending.
    while (blockFrames_.size() > pending) {
        blockFrames_.pop_front();
    }
    std::int64_t frames = 0;
    for (const std::int64_t block : blockFrames_) {
        frames += block;
    }
    return frames;
}

void SongAudioOutput::Play() {
    playing_ = true;
    if (!instance_->IsDisposed() && instance_->PendingBufferCount() > 0) {
        instance_->Play();
    }
}

void SongAudioOutput::Pause() {
    // Cleared so that a later Submit does not start the sound again.
    playing_ = false;
    if (!instance_->IsDisposed()) {
        instance_->Pause();
    }
}

void SongAudioOutput::Flush() {
    if (!instance_->IsDisposed()) {
        instance_->Stop();
    }
    // Leaves the play flag alone, so the next Submit after a flush resumes playback by itself.
    blockFrames_.clear();
}

void SongAudioOutput::SetVolume(float volume) {
    if (!instance_->IsDisposed()) {
        instance_->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    }
}

void SongAudioOutput::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::AvAudioOutput::SetFactory([]() -> std::unique_ptr<platform::AvAudioOutput> {
            // Tested each time an output is requested, not when the factory is installed, so
            // Install may run before the audio system is up.
            if (AudioSystem::Instance().State() != AudioSystemState::Initialized) {
                return nullptr;
            }
            return std::make_unique<SongAudioOutput>();
        });
    });
}

}  // namespace fw

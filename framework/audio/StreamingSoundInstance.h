#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "framework/audio/SoundInstance.h"
#include "framework/base/Event.h"

namespace fw {

class SampleBuffer;

// Plays 16-bit PCM that its user submits block by block while it plays. Each block becomes a
// sample buffer queued on the one source the instance holds for its whole life; played blocks are
// collected once per frame and BufferNeeded asks for more while fewer than three wait.
class StreamingSoundInstance : public SoundInstance {
public:
    StreamingSoundInstance(std::int32_t sampleRate, std::int32_t channels);
    ~StreamingSoundInstance() override;

    void SubmitBuffer(std::span<const std::uint8_t> data);
    void SubmitBuffer(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count);
    std::int32_t PendingBufferCount() const;

    // Raised with the sender, at most three times per frame.
    Event<StreamingSoundInstance&>& BufferNeeded() noexcept { return bufferNeeded_; }

    std::int64_t GetSampleDuration(std::int32_t sizeInBytes) const;
    std::int32_t GetSampleSizeInBytes(std::int64_t durationTicks) const;

    void Stop(bool immediate) override;
    void Stop() override;
    void Resume() override;
    void Play() override;
    void Pause() override;
    SoundState State() override;
    void SetIsLooped(bool value) override;
    bool IsLooped() const override;

    // Collects played blocks and asks for more; the registry calls it once per frame.
    void UpdateQueue();

protected:
    void DisposeCore(bool disposing) override;

private:
    void CheckBufferCount();
    void DisposeQueue() noexcept;
    std::shared_ptr<StreamingSoundInstance> StreamingSelf();

    Event<StreamingSoundInstance&> bufferNeeded_;
    std::deque<std::unique_ptr<SampleBuffer>> queue_;
    std::int32_t buffersNeeded_ = 0;
    std::int32_t sampleRate_ = 0;
    std::int32_t channels_ = 0;
    SoundState ownState_ = SoundState::Stopped;
    std::int32_t format_ = 0;
};

}  // namespace fw

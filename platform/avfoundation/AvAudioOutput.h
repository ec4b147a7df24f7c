#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

// Where a player's decoded sound goes: 16-bit interleaved stereo at 44100 Hz. The framework's
// audio layer provides the output that plays it; without one, sound counts as played as soon as
// it is submitted.
class AvAudioOutput {
public:
    static constexpr std::int32_t SampleRate = 44100;
    static constexpr std::int32_t Channels = 2;
    using Factory = std::function<std::unique_ptr<AvAudioOutput>()>;

    virtual ~AvAudioOutput() = default;
    virtual void Submit(std::span<const std::int16_t> interleaved) = 0;
    // Frames submitted and not yet heard.
    virtual std::int64_t QueuedFrames() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Flush() = 0;
    virtual void SetVolume(float volume) = 0;

    static void SetFactory(Factory factory);
    static std::unique_ptr<AvAudioOutput> Create();
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "platform/avfoundation/AvAudioOutput.h"

namespace fw {

class StreamingSoundInstance;

// Plays the media stand-in's decoded song sound through a streaming sound instance, so songs are
// heard through the same OpenAL context as every other sound.
class SongAudioOutput : public platform::AvAudioOutput {
public:
    SongAudioOutput();
    ~SongAudioOutput() override;

    void Submit(std::span<const std::int16_t> interleaved) override;
    std::int64_t QueuedFrames() override;
    void Play() override;
    void Pause() override;
    void Flush() override;
    void SetVolume(float volume) override;

    // Makes new players use this output while the audio system runs (silent otherwise). Once.
    static void Install();

private:
    std::shared_ptr<StreamingSoundInstance> instance_;
    std::deque<std::int64_t> blockFrames_;
    bool playing_ = false;
};

}  // namespace fw

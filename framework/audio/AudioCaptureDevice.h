#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Event.h"

namespace fw {

enum class CaptureState : std::int32_t { Started = 0, Stopped = 1 };

// One capture device (a microphone) recording mono 16-bit samples at 44100 Hz into the sound
// library's capture ring. The type keeps the process-wide list of devices, rebuilt whenever an audio
// controller is created.
class AudioCaptureDevice {
public:
    AudioCaptureDevice();
    explicit AudioCaptureDevice(std::string name);
    ~AudioCaptureDevice();
    AudioCaptureDevice(const AudioCaptureDevice&) = delete;
    AudioCaptureDevice& operator=(const AudioCaptureDevice&) = delete;

    static const std::vector<std::shared_ptr<AudioCaptureDevice>>& All();
    static std::shared_ptr<AudioCaptureDevice> Default();

    const std::optional<std::string>& Name() const noexcept { return name_; }
    std::int64_t BufferDuration() const noexcept { return bufferDuration_; }
    // Ticks of 100 ns; 100..1000 ms in whole multiples of 10 ms.
    void SetBufferDuration(std::int64_t ticks);
    bool IsHeadset() const noexcept { return true; }
    std::int32_t SampleRate() const noexcept { return sampleRate_; }
    CaptureState State() const noexcept { return state_; }

    std::int64_t GetSampleDuration(std::int32_t sizeInBytes) const;
    std::int32_t GetSampleSizeInBytes(std::int64_t durationTicks) const;

    void Start();
    void Stop();
    std::int32_t GetData(std::span<std::uint8_t> buffer);
    std::int32_t GetData(std::span<std::uint8_t> buffer, std::int32_t offset, std::int32_t count);

    // Raised with the sender once per frame while samples wait and a handler is subscribed.
    Event<AudioCaptureDevice&>& BufferReady() noexcept { return bufferReady_; }

    static void UpdateAll();
    static void StopAll();
    static void PopulateCaptureDevices();
    // Builds the list from a specifier list (zero-terminated names ended by an empty one).
    static void PopulateFrom(const char* specifiers, const std::string& defaultName);

private:
    std::int32_t QueuedSamples();
    void Update();
    void CheckCaptureError(const char* step);

    std::optional<std::string> name_;
    Event<AudioCaptureDevice&> bufferReady_;
    std::int64_t bufferDuration_ = 1000 * 10'000LL;
    std::int32_t sampleRate_ = 44100;
    CaptureState state_ = CaptureState::Stopped;
    void* device_ = nullptr;
};

}  // namespace fw

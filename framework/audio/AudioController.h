#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "framework/audio/OpenAlEfxBinding.h"

namespace fw {

class SoundInstance;

// Owns the playback device and context of the sound-effect layer, learns which optional formats the
// sound library takes, and lends out a fixed set of 32 sources to playing sound instances.
class AudioController {
public:
    static constexpr std::int32_t SourceCount = 32;

    // Where the controller sends its mix. Loopback mixes only when asked (RenderLoopback), into
    // memory: headless runs and tests use it to hear what plays.
    enum class Output { DefaultDevice, Loopback };
    static constexpr std::int32_t LoopbackFrequency = 44100;

    // Chooses the output of the next controller created.
    static void SetOutput(Output output) noexcept;

    // Creates the controller once; concurrent callers wait for the one creation.
    static void EnsureInitialized();
    static AudioController& Instance();
    static bool HasInstance() noexcept;
    // The running controller or null, for callers that must not raise.
    static AudioController* Current() noexcept;
    // Distinguishes controllers created one after another at the same address.
    std::uint64_t Generation() const noexcept { return generation_; }
    static OpenAlEfxBinding& Efx();
    static void DestroyInstance();

    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;
    ~AudioController();

    std::int32_t ReserveSource();
    void RecycleSource(std::int32_t source);
    void FreeSource(SoundInstance& instance);
    double SourceCurrentPosition(std::int32_t source);
    void Dispose();

    // Audio-session interruption: 1 began, 0 ended.
    void HandleInterruption(std::int32_t type);

    // Mixes `frames` stereo float frames into destination (2 floats a frame). Loopback output only.
    void RenderLoopback(std::span<float> destination);

    bool SupportsIma4() const noexcept { return supportsIma4_; }
    void SetSupportsIma4(bool value) noexcept { supportsIma4_ = value; }
    bool SupportsMsAdpcm() const noexcept { return supportsMsAdpcm_; }
    void SetSupportsMsAdpcm(bool value) noexcept { supportsMsAdpcm_ = value; }
    bool SupportsEffects() const noexcept { return supportsEffects_; }
    void SetSupportsEffects(bool value) noexcept { supportsEffects_ = value; }
    bool SupportsFloat() const noexcept { return supportsFloat_; }
    void SetSupportsFloat(bool value) noexcept { supportsFloat_ = value; }
    std::int32_t Filter() const noexcept { return filter_; }
    void SetFilter(std::int32_t value) noexcept { filter_ = value; }

    std::size_t AvailableSourceCount();
    std::size_t SourcesInUseCount();
    void* Device() const noexcept { return device_; }
    void* Context() const noexcept { return context_; }

private:
    explicit AudioController(Output output);
    bool OpenDeviceAndContext();
    void CleanUpOpenAl() noexcept;
    void Dispose(bool disposing);

    Output output_;
    std::uint64_t generation_ = 0;
    std::vector<std::int32_t> allSources_;
    std::vector<std::int32_t> availableSources_;
    std::vector<std::int32_t> sourcesInUse_;
    std::mutex sourcesLock_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool disposed_ = false;
    bool supportsIma4_ = false;
    bool supportsMsAdpcm_ = false;
    bool supportsEffects_ = false;
    bool supportsFloat_ = false;
    std::int32_t filter_ = 0;
};

}  // namespace fw

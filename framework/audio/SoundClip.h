/*
 * Ties the samples of one sound to the objects that play them. A clip is built from raw bytes, a
 * stream or a path, and SoundInstance::Play later attaches the clip's buffer to a source. Play
 * refuses a clip that is disposed or has no buffer, so the samples have to be bound before the
 * first start and kept while a source still uses them. The settings behind the static members
 * belong to one AudioSystem, so a change made through this class is not limited to one sound.
 */
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

#include "framework/audio/AudioSystem.h"
#include "framework/base/Disposable.h"

namespace fw {

class SampleBuffer;
class SoundInstance;

// A loaded sound effect: one sample buffer holding its samples in the sound library, its name and
// its duration. Clips are held in std::shared_ptr: the instances that play them share them. The
// audio system's settings and start-up are AudioSystem's; the static members below forward to it.
class SoundClip : public Disposable, public std::enable_shared_from_this<SoundClip> {
public:
    // The content reader's form: the first 16 bytes of a wave fmt chunk and the first dataSize
    // bytes of data.
    SoundClip(std::span<const std::uint8_t> header, std::span<const std::uint8_t> data, std::int32_t dataSize,
              std::int32_t durationMs, std::int32_t loopStart, std::int32_t loopLength);
    // The cue engine's form: codec 0 is 16-bit PCM, 2 MS-ADPCM (blockAlign = per-channel block - 22).
    SoundClip(std::int32_t codec, std::span<const std::uint8_t> data, std::int32_t channels,
              std::int32_t sampleRate, std::int32_t blockAlign, std::int32_t loopStart, std::int32_t loopLength);
    // Raw 16-bit PCM.
    SoundClip(std::span<const std::uint8_t> data, std::int32_t sampleRate, std::int32_t channels);
    SoundClip(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count, std::int32_t sampleRate,
              std::int32_t channels, std::int32_t loopStart, std::int32_t loopLength);
    // Defined out of line because deleting buffer_ needs the complete SampleBuffer type, which is
    // only forward-declared here.
    ~SoundClip() override;

    static std::shared_ptr<SoundClip> FromStream(std::istream* stream);
    static std::shared_ptr<SoundClip> FromFile(const std::string* path);
    // Passes the address of the caller's string on, so both overloads end in the same loader.
    static std::shared_ptr<SoundClip> FromFile(const std::string& path) { return FromFile(&path); }

    std::shared_ptr<SoundInstance> CreateInstance();
    std::shared_ptr<SoundInstance> GetPooledInstance(bool forCueEngine);
    bool Play();
    bool Play(float volume, float pitch, float pan);

    // Durations are ticks of 100 ns.
    static std::int64_t GetSampleDuration(std::int32_t sizeInBytes, std::int32_t sampleRate, std::int32_t channels);
    // The result is 32-bit: 16-bit stereo at 48000 Hz takes 192000 bytes a second, so the type can
    // express about 11184 seconds of it.
    static std::int32_t GetSampleSizeInBytes(std::int64_t durationTicks, std::int32_t sampleRate,
                                             std::int32_t channels);

    std::int64_t Duration() const noexcept { return duration_; }
    // The reference is valid while the clip lives, and SetName changes the string behind it; copy
    // the name to keep it longer.
    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The clip keeps ownership. The pointer can be null, and SoundInstance::Play checks for that
    // before it uses the buffer.
    SampleBuffer* Buffer() const noexcept { return buffer_.get(); }

    static float MasterVolume() noexcept { return AudioSystem::Instance().MasterVolume(); }
    static void SetMasterVolume(float value) { AudioSystem::Instance().SetMasterVolume(value); }
    // SoundInstance::Apply3D copies this value to the source as its reference distance, so a new
    // scale reaches a playing sound at its next Apply3D call.
    static float DistanceScale() noexcept { return AudioSystem::Instance().DistanceScale(); }
    static void SetDistanceScale(float value) { AudioSystem::Instance().SetDistanceScale(value); }
    static float DopplerScale() noexcept { return AudioSystem::Instance().DopplerScale(); }
    static void SetDopplerScale(float value) { AudioSystem::Instance().SetDopplerScale(value); }
    static float SpeedOfSound() noexcept { return AudioSystem::Instance().SpeedOfSound(); }
    static void SetSpeedOfSound(float value) { AudioSystem::Instance().SetSpeedOfSound(value); }
    // Zero means that there is no slot to send to; SoundInstance::ApplyReverb then leaves the
    // source unrouted.
    static std::int32_t ReverbSlot() noexcept { return AudioSystem::Instance().ReverbSlot(); }
    static std::int32_t ReverbEffect() noexcept { return AudioSystem::Instance().ReverbEffect(); }

    static void Initialize() { AudioSystem::Instance().Initialize(); }
    static AudioSystemState GetAudioSystemState() noexcept { return AudioSystem::Instance().State(); }
    static void SetReverbSettings(std::span<const float> parameters) {
        AudioSystem::Instance().SetReverbSettings(parameters);
    }
    static void ShutdownAudio() { AudioSystem::Instance().Shutdown(); }
    static void ResetAudioSystemForTests() { AudioSystem::Instance().ResetForTests(); }

protected:
    void DisposeCore(bool disposing) override;

private:
    // A clip whose samples the wave loader binds afterwards.
    struct WaveForm {};
    // Private, and told apart from the other constructors by its tag, so that code outside the
    // class cannot make a clip without samples. std::make_shared cannot reach it either.
    explicit SoundClip(WaveForm);
    void RequireAudio();
    std::shared_ptr<SoundClip> Shared();
    void BindPcm(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count, std::int32_t bits,
                 std::int32_t sampleRate, std::int32_t channels);
    void BindFloat(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                   std::int32_t sampleRate, std::int32_t channels);
    void BindMsAdpcm(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                     std::int32_t sampleRate, std::int32_t channels, std::int32_t blockAlign);
    void BindIma(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                 std::int32_t sampleRate, std::int32_t channels, std::int32_t blockAlign);
    void BindByFormat(std::span<const std::uint8_t> data, std::int32_t size, std::int32_t format,
                      std::int32_t channels, std::int32_t sampleRate, std::int32_t blockAlign, std::int32_t bits);
    void BindBytes(std::span<const std::uint8_t> bytes, std::int32_t format, std::int32_t sampleRate,
                   std::int32_t alignment);
    void Release() noexcept;

    std::string name_;
    // Sole owner of the samples. Instances reach them through their shared clip, which therefore
    // has to outlive the playing.
    std::unique_ptr<SampleBuffer> buffer_;
    // In ticks, 10,000,000 to a second. A 32-bit count would run out after about 214 seconds,
    // hence the 64-bit type.
    std::int64_t duration_ = 0;
};

}  // namespace fw

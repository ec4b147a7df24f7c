/*
 * Builds playable clips from raw samples, wave headers, cue-engine data or wave files, and starts
 * sounds from them. Each way in makes sure the audio system is running, sets a duration in ticks
 * and passes the bytes to a Bind function chosen by format. Formats that the library cannot take,
 * or that are decoded here on purpose, become 16-bit PCM and go through BindPcm; the bytes finally
 * reach a new SampleBuffer in BindBytes. Playing takes an instance from the shared pool, whereas
 * CreateInstance gives the caller a separate one. Disposal stops pooled instances before it frees
 * the buffer.
 */
#include "framework/audio/SoundClip.h"

#include <fstream>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/AudioErrors.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SampleBuffer.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/WaveLoader.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Ticks.h"

namespace fw {
namespace {

// Reads little-endian, low byte first, whatever the byte order of the machine. The caller must
// make sure that two bytes exist at the position.
std::int16_t Int16At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}

std::int32_t Int32At(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // overflow a signed int. The bytes 44 AC 00 00 (hex) give 44100.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// Both ends of the rate range are allowed. BindPcm calls this too, so sounds decoded to PCM meet
// the same limits.
void CheckRateAndChannels(std::int32_t sampleRate, std::int32_t channels) {
    if (sampleRate < 8000 || sampleRate > 48000) {
        throw ArgumentOutOfRangeError("sampleRate: must lie within 8000..48000");
    }
    if (channels != 1 && channels != 2) {
        throw ArgumentOutOfRangeError("channels: must be 1 or 2");
    }
}

std::int64_t SecondsToTicks(double seconds) {
    // A tick is 100 nanoseconds, so 0.5 seconds become 5000000 ticks.
    return RoundTo<std::int64_t>(seconds * static_cast<double>(TicksPerSecond));
}

std::span<const std::uint8_t> Range(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count) {
    // The sum is taken in 64 bits, since two large int32 values would overflow. A range may end
    // exactly at the end of the data: with 10 bytes, offset 4 and count 6 pass but count 7 fails.
    if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > data.size()) {
        throw ArgumentError("offset and count lie outside the sample data");
    }
    return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

void CheckAdpcmBlock(std::int32_t format, std::int32_t blockAlign) {
    if (WaveLoader::GetSampleAlignment(format, blockAlign) <= 0) {
        throw AudioFormatError("the ADPCM block alignment cannot hold a block header");
    }
}

}  // namespace

SoundClip::SoundClip(std::span<const std::uint8_t> header, std::span<const std::uint8_t> data, std::int32_t dataSize,
                     std::int32_t durationMs, std::int32_t, std::int32_t) {
    RequireAudio();
    // The last field read below occupies bytes 14 and 15, so a shorter header would be read past
    // its end.
    if (header.size() < 16) {
        throw AudioFormatError("a wave format header has 16 bytes");
    }
    if (dataSize < 0 || static_cast<std::size_t>(dataSize) > data.size()) {
        throw ArgumentOutOfRangeError("dataSize: more bytes than the data holds");
    }
    // Going through uint16 keeps large tags positive: FFFE (hex) becomes 65534, not -2.
    const std::int32_t tag = static_cast<std::uint16_t>(Int16At(header, 0));
    const std::int32_t channels = Int16At(header, 2);
    const std::int32_t sampleRate = Int32At(header, 4);
    const std::int32_t blockAlign = Int16At(header, 12);
    const std::int32_t bits = Int16At(header, 14);
    // The duration is the caller's figure in milliseconds; it is not worked out from the data.
    duration_ = static_cast<std::int64_t>(durationMs) * TicksPerMillisecond;
    // PCM skips the format lookup and goes straight to BindPcm, which also accepts 24-bit samples.
    if (tag == 1) {
        BindPcm(data, 0, dataSize, bits, sampleRate, channels);
    } else {
        BindByFormat(data, dataSize, WaveLoader::GetAlFormat(tag, channels, bits), channels, sampleRate, blockAlign,
                     bits);
    }
}

SoundClip::SoundClip(std::int32_t codec, std::span<const std::uint8_t> data, std::int32_t channels,
                     std::int32_t sampleRate, std::int32_t blockAlign, std::int32_t, std::int32_t) {
    RequireAudio();
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentOutOfRangeError("data: too long");
    }
    const auto length = static_cast<std::int32_t>(data.size());
    if (codec == 0) {
        if (sampleRate <= 0 || blockAlign <= 0) {
            throw ArgumentOutOfRangeError("sampleRate and blockAlign: must be positive");
        }
        // Multiplied in 64 bits to avoid overflow. At 44100 Hz with 4-byte frames, this is 176400
        // bytes per second, so 88200 bytes last half a second.
        const auto bytesPerSecond = static_cast<float>(static_cast<std::int64_t>(sampleRate) * blockAlign);
        duration_ = SecondsToTicks(static_cast<double>(static_cast<float>(length)) / static_cast<double>(bytesPerSecond));
        BindPcm(data, 0, length, 16, sampleRate, channels);
    } else if (codec == 2) {
        if (channels != 1 && channels != 2) {
            throw NotSupportedError("only mono and stereo sounds are supported");
        }
        // The cue-engine value is not yet a size in bytes: 48 stands for (48 + 22) * 1 = 70 bytes
        // in mono and 140 in stereo.
        const std::int64_t block = (static_cast<std::int64_t>(blockAlign) + 22) * channels;
        if (block <= 0 || block > std::numeric_limits<std::int16_t>::max()) {
            throw AudioFormatError("MS-ADPCM block alignment out of range");
        }
        BindMsAdpcm(data, 0, length, sampleRate, channels, static_cast<std::int32_t>(block));
        // Has to follow the bind, because the duration is read from the buffer that the bind
        // creates.
        duration_ = SecondsToTicks(buffer_->Duration());
    } else {
        throw NotSupportedError("cue-engine codec " + std::to_string(codec) + " is not supported");
    }
}

SoundClip::SoundClip(std::span<const std::uint8_t> data, std::int32_t sampleRate, std::int32_t channels)
    : SoundClip(data, 0, static_cast<std::int32_t>(std::min<std::size_t>(data.size(), std::numeric_limits<std::int32_t>::max())),
                sampleRate, channels, 0, 0) {}

SoundClip::SoundClip(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                     std::int32_t sampleRate, std::int32_t channels, std::int32_t loopStart, std::int32_t loopLength) {
    RequireAudio();
    CheckRateAndChannels(sampleRate, channels);
    if (data.empty()) {
        throw ArgumentError("data: no samples");
    }
    // A frame is 2 bytes per channel, so stereo needs a multiple of 4: 4000 bytes pass, 4002 do
    // not.
    if (count <= 0 || count % (2 * channels) != 0) {
        throw ArgumentError("count: must be whole 16-bit frames");
    }
    if (offset < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > data.size()) {
        throw ArgumentError("offset and count lie outside the sample data");
    }
    const std::int32_t frames = count / (2 * channels);
    if (loopStart < 0 || loopStart > frames) {
        throw ArgumentError("loopStart: outside the sound");
    }
    // A loop length of 0 means up to the end. With 1000 frames and a start of 200, it gives 800,
    // and an explicit 801 is rejected. The 64-bit type keeps the sum below from overflowing.
    const std::int64_t length = loopLength == 0 ? frames - loopStart : loopLength;
    if (length < 0 || loopStart + length > frames) {
        throw ArgumentError("loopLength: the loop runs past the end of the sound");
    }
    duration_ = GetSampleDuration(count, sampleRate, channels);
    BindPcm(data, offset, count, 16, sampleRate, channels);
}

// Makes a clip without a buffer, which FromStream then fills.
SoundClip::SoundClip(WaveForm) { RequireAudio(); }

SoundClip::~SoundClip() {
    if (!IsDisposed()) {
        Release();
    }
}

std::shared_ptr<SoundClip> SoundClip::FromStream(std::istream* stream) {
    if (stream == nullptr) {
        throw ArgumentNullError("stream");
    }
    // The wave is parsed before the clip is constructed, so data that the loader rejects never
    // gets as far as RequireAudio.
    WaveLoadResult wave = WaveLoader::Load(*stream);
    if (wave.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw AudioFormatError("the data chunk is too long");
    }
    std::shared_ptr<SoundClip> clip(new SoundClip(WaveForm{}));
    clip->duration_ = SecondsToTicks(static_cast<double>(static_cast<float>(wave.sampleCount) /
                                                         static_cast<float>(wave.frequency)));
    clip->BindByFormat(wave.data, static_cast<std::int32_t>(wave.data.size()), wave.format, wave.channels,
                       wave.frequency, wave.blockAlign, wave.bitsPerSample);
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::FromFile(const std::string* path) {
    if (path == nullptr) {
        throw ArgumentNullError("path");
    }
    // Binary mode keeps the bytes unchanged on platforms that translate line endings.
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        throw ArgumentError("cannot open the sound file " + *path);
    }
    return FromStream(&file);
}

void SoundClip::RequireAudio() {
    AudioSystem& system = AudioSystem::Instance();
    // Called for every new clip, so the first one can bring the audio system up; the state check
    // then turns a failed start into an exception.
    system.Initialize();
    if (system.State() != AudioSystemState::Initialized) {
        throw NoAudioHardwareError("the audio system is not available");
    }
}

void SoundClip::BindBytes(std::span<const std::uint8_t> bytes, std::int32_t format, std::int32_t sampleRate,
                          std::int32_t alignment) {
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->BindDataBuffer(bytes, format, static_cast<std::int32_t>(bytes.size()), sampleRate, alignment);
    // The member is replaced only after the bind has succeeded. If it throws, the local buffer is
    // freed and the clip keeps what it had.
    buffer_ = std::move(buffer);
}

void SoundClip::BindPcm(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                        std::int32_t bits, std::int32_t sampleRate, std::int32_t channels) {
    CheckRateAndChannels(sampleRate, channels);
    const auto bytes = Range(data, offset, count);
    if (bits == 24) {
        // Converts and calls itself once more with 16 bits, so the second pass takes the ordinary
        // path. The vector may go away afterwards, since the library has copied the data by then.
        const std::vector<std::uint8_t> converted = WaveLoader::Convert24To16(data, offset, count);
        BindPcm(converted, 0, static_cast<std::int32_t>(converted.size()), 16, sampleRate, channels);
        return;
    }
    if (bits != 8 && bits != 16) {
        throw NotSupportedError("PCM of " + std::to_string(bits) + " bits is not supported");
    }
    BindBytes(bytes, WaveLoader::GetAlFormat(1, channels, bits), sampleRate, 0);
}

void SoundClip::BindFloat(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                          std::int32_t sampleRate, std::int32_t channels) {
    // Float samples are uploaded as they are where the library supports them; otherwise they are
    // reduced to 16 bits.
    if (AudioController::Instance().SupportsFloat()) {
        BindBytes(Range(data, offset, count), WaveLoader::GetAlFormat(3, channels, 32), sampleRate, 0);
        return;
    }
    const std::vector<std::uint8_t> converted = WaveLoader::ConvertFloatTo16(data, offset, count);
    BindPcm(converted, 0, static_cast<std::int32_t>(converted.size()), 16, sampleRate, channels);
}

void SoundClip::BindMsAdpcm(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                            std::int32_t sampleRate, std::int32_t channels, std::int32_t blockAlign) {
    const std::int32_t format = WaveLoader::GetAlFormat(2, channels, 0);
    // Comes before the division by blockAlign below, so that an unusable block size is reported as
    // a format error.
    CheckAdpcmBlock(format, blockAlign);
    if (AudioController::Instance().SupportsMsAdpcm()) {
        // Drops an incomplete last block: 150 bytes in blocks of 70 give 140.
        const std::int32_t whole = (count / blockAlign) * blockAlign;
        BindBytes(Range(data, offset, whole), format, sampleRate, WaveLoader::GetSampleAlignment(format, blockAlign));
        return;
    }
    const std::vector<std::uint8_t> pcm = WaveLoader::ConvertMsAdpcmToPcm(data, offset, count, channels, blockAlign);
    BindPcm(pcm, 0, static_cast<std::int32_t>(pcm.size()), 16, sampleRate, channels);
}

void SoundClip::BindIma(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                        std::int32_t sampleRate, std::int32_t channels, std::int32_t blockAlign) {
    // The format serves only the block check here; what gets bound is 16-bit PCM.
    const std::int32_t format = WaveLoader::GetAlFormat(17, channels, 0);
    CheckAdpcmBlock(format, blockAlign);
    // Always decoded here, even where the library offers IMA4: the sound library shipped with the
    // distribution decodes IMA4 wrongly (each block loses its header sample and two step-table
    // entries differ), which clicks once per block.
    const std::vector<std::uint8_t> pcm = WaveLoader::ConvertIma4ToPcm(data, offset, count, channels, blockAlign);
    BindPcm(pcm, 0, static_cast<std::int32_t>(pcm.size()), 16, sampleRate, channels);
}

// Selects by OpenAL format. The ADPCM branches need blockAlign and ignore bits, while the PCM
// branch does the reverse.
void SoundClip::BindByFormat(std::span<const std::uint8_t> data, std::int32_t size, std::int32_t format,
                             std::int32_t channels, std::int32_t sampleRate, std::int32_t blockAlign,
                             std::int32_t bits) {
    switch (format) {
        case AL_FORMAT_MONO8:
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8:
        case AL_FORMAT_STEREO16: BindPcm(data, 0, size, bits, sampleRate, channels); return;
        case AL_FORMAT_MONO_IMA4:
        case AL_FORMAT_STEREO_IMA4: BindIma(data, 0, size, sampleRate, channels, blockAlign); return;
        case AL_FORMAT_MONO_MSADPCM_SOFT:
        case AL_FORMAT_STEREO_MSADPCM_SOFT: BindMsAdpcm(data, 0, size, sampleRate, channels, blockAlign); return;
        case AL_FORMAT_MONO_FLOAT32:
        case AL_FORMAT_STEREO_FLOAT32: BindFloat(data, 0, size, sampleRate, channels); return;
        default: throw NotSupportedError("sound format " + std::to_string(format) + " is not supported");
    }
}

std::shared_ptr<SoundClip> SoundClip::Shared() {
    // The weak pointer is empty for a clip on the stack or in a unique_ptr, and such a clip could
    // not share its ownership with an instance.
    std::shared_ptr<SoundClip> self = weak_from_this().lock();
    if (!self) {
        throw InvalidOperationError("a sound clip must be held by a std::shared_ptr to play");
    }
    return self;
}

std::shared_ptr<SoundInstance> SoundClip::CreateInstance() {
    ThrowIfDisposed("SoundClip");
    auto instance = std::make_shared<SoundInstance>(AudioController::Instance());
    // Marks the instance as not belonging to the pool, since the caller holds it.
    instance->SetPooled(false);
    instance->SetClip(Shared());
    return instance;
}

std::shared_ptr<SoundInstance> SoundClip::GetPooledInstance(bool forCueEngine) {
    ThrowIfDisposed("SoundClip");
    // Taken before the pool is touched, so a clip that is not held by a shared_ptr throws without
    // using up an instance.
    std::shared_ptr<SoundClip> self = Shared();
    if (!SoundInstancePool::SoundsAvailable()) {
        // Null means that no more sounds can be had at the moment; both Play functions report it
        // as false, not as an error.
        return nullptr;
    }
    std::shared_ptr<SoundInstance> instance = SoundInstancePool::GetInstance(forCueEngine);
    instance->SetClip(std::move(self));
    instance->SetController(&AudioController::Instance());
    return instance;
}

bool SoundClip::Play() {
    std::shared_ptr<SoundInstance> instance = GetPooledInstance(false);
    if (!instance) {
        return false;
    }
    instance->Play();
    return true;
}

bool SoundClip::Play(float volume, float pitch, float pan) {
    // Checked before an instance is taken, so a bad call leaves the pool as it was.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        throw ArgumentOutOfRangeError("volume: must lie within 0..1");
    }
    if (!(pitch >= -1.0f && pitch <= 1.0f)) {
        throw ArgumentOutOfRangeError("pitch: must lie within -1..1");
    }
    if (!(pan >= -1.0f && pan <= 1.0f)) {
        throw ArgumentOutOfRangeError("pan: must lie within -1..1");
    }
    std::shared_ptr<SoundInstance> instance = GetPooledInstance(false);
    if (!instance) {
        return false;
    }
    // The settings go in before Play, so the sound is not heard with other values first.
    instance->SetVolume(volume);
    instance->SetPitch(pitch);
    instance->SetPan(pan);
    instance->Play();
    return true;
}

std::int64_t SoundClip::GetSampleDuration(std::int32_t sizeInBytes, std::int32_t sampleRate, std::int32_t channels) {
    if (sizeInBytes < 0) {
        throw ArgumentError("sizeInBytes: must not be negative");
    }
    CheckRateAndChannels(sampleRate, channels);
    if (sizeInBytes == 0) {
        return 0;
    }
    // Narrowing to float rounds sizes above 16777216 bytes, so a switch to double throughout could
    // change the tick counts of long sounds. For 44100 Hz mono this is 88200 bytes per second.
    const double bytesPerSecond = static_cast<double>(static_cast<float>(channels * sampleRate)) * 16.0 / 8.0;
    return SecondsToTicks(static_cast<double>(static_cast<float>(sizeInBytes)) / bytesPerSecond);
}

std::int32_t SoundClip::GetSampleSizeInBytes(std::int64_t durationTicks, std::int32_t sampleRate,
                                             std::int32_t channels) {
    if (durationTicks < 0 || durationTicks > 134217727LL * TicksPerMillisecond) {
        throw ArgumentOutOfRangeError("duration: must lie within 0..134217727 ms");
    }
    CheckRateAndChannels(sampleRate, channels);
    const double seconds = static_cast<double>(durationTicks) * 1e-7;
    // Cuts off the fraction: 10000 ticks (1 ms) at 11025 Hz mono make 22.05, which becomes 22
    // bytes.
    return TruncateTo<std::int32_t>(seconds * channels * sampleRate * 16.0 / 8.0);
}

void SoundClip::DisposeCore(bool) {
    // Must come first, because OpenAL refuses to delete a buffer that is still attached to a
    // source.
    SoundInstancePool::StopPooledInstances(*this);
    Release();
}

void SoundClip::Release() noexcept {
    // A clip can lack a buffer, as when its bind threw in FromStream, so this is checked before
    // use.
    if (buffer_) {
        buffer_->Dispose();
        buffer_.reset();
    }
    MarkDisposed();
}

}  // namespace fw

/*
 * Owns one OpenAL buffer name from construction to release, fills it with sample data and works
 * out how long that data plays. A bind first checks its arguments and the library's ADPCM support,
 * then uploads, then computes the duration. ADPCM durations come from the block layout, the others
 * from what the library reports about the stored buffer. Disposal and destruction share one
 * release routine that cannot throw.
 */
#include "framework/audio/SampleBuffer.h"

#include "framework/audio/AudioController.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/WaveLoader.h"

namespace fw {
namespace {

bool IsMsAdpcm(std::int32_t format) {
    return format == AL_FORMAT_MONO_MSADPCM_SOFT || format == AL_FORMAT_STEREO_MSADPCM_SOFT;
}
bool IsIma4(std::int32_t format) { return format == AL_FORMAT_MONO_IMA4 || format == AL_FORMAT_STEREO_IMA4; }

}  // namespace

SampleBuffer::SampleBuffer() : buffer_(OpenAlApi::GenBuffer()) {}

SampleBuffer::~SampleBuffer() {
    // Skipped after an explicit Dispose, so the name is not deleted twice.
    if (!IsDisposed()) {
        Release();
    }
}

void SampleBuffer::DisposeCore(bool) { Release(); }

void SampleBuffer::Release() noexcept {
    try {
        if (buffer_ != 0 && OpenAlApi::IsBuffer(buffer_)) {
            OpenAlApi::DeleteBuffers(1, &buffer_);
        }
    } catch (...) {
        // Releasing must not throw; a buffer of a library that is gone has nothing left to free.
    }
    // Reached even when the deletion threw, so the object counts as disposed either way.
    MarkDisposed();
}

void SampleBuffer::BindDataBuffer(std::span<const std::uint8_t> data, std::int32_t format, std::int32_t size,
                                  std::int32_t sampleRate, std::int32_t sampleAlignment) {
    ThrowIfDisposed("SampleBuffer");
    AudioController& controller = AudioController::Instance();
    if (IsMsAdpcm(format) && !controller.SupportsMsAdpcm()) {
        throw InvalidOperationError("MS-ADPCM buffers are not supported by the sound library");
    }
    if (IsIma4(format) && !controller.SupportsIma4()) {
        throw InvalidOperationError("IMA4 ADPCM buffers are not supported by the sound library");
    }
    // The sign is tested first because a negative size cast to size_t would turn into a huge
    // number.
    if (size < 0 || static_cast<std::size_t>(size) > data.size()) {
        throw ArgumentOutOfRangeError("size: more bytes than the data holds");
    }
    if (sampleRate <= 0) {
        throw ArgumentOutOfRangeError("sampleRate: must be positive");
    }
    // All argument checks lie above this point, so a rejected call leaves the earlier format and
    // size in place.
    format_ = format;
    size_ = size;
    if (sampleAlignment > 0) {
        // Must come before the upload, because OpenAL applies the unpack alignment while
        // BufferData reads the blocks.
        OpenAlApi::SetBufferInt(buffer_, AL_UNPACK_BLOCK_ALIGNMENT_SOFT, sampleAlignment);
    }
    OpenAlApi::BufferData(buffer_, format, data.data(), size, sampleRate);

    // Marks the duration as not yet known until one of the branches below sets it.
    duration_ = -1.0;
    if (IsMsAdpcm(format) || IsIma4(format)) {
        // ADPCM samples are 4 bits: the duration comes from whole blocks, never from bits / 8.
        const std::int32_t channels = (format == AL_FORMAT_STEREO_IMA4 || format == AL_FORMAT_STEREO_MSADPCM_SOFT) ? 2 : 1;
        // Turns samples per block back into bytes per block. Mono IMA4 with 65 samples gives 64 /
        // 2 + 4 = 36, and mono MS-ADPCM with 64 gives 62 / 2 + 7 = 38, the same sizes used when no
        // alignment is given. Stereo doubles them.
        const std::int32_t blockBytes =
            sampleAlignment > 0
                ? (IsIma4(format) ? ((sampleAlignment - 1) / 2 + 4) * channels : ((sampleAlignment - 2) / 2 + 7) * channels)
                : (IsIma4(format) ? 36 * channels : 38 * channels);
        const auto frames = WaveLoader::AdpcmFrameCount(format, size, blockBytes);
        duration_ = static_cast<double>(static_cast<float>(frames) / static_cast<float>(sampleRate));
        return;
    }
    const std::int32_t bits = OpenAlApi::GetBufferInt(buffer_, AL_BITS);
    const std::int32_t channels = OpenAlApi::GetBufferInt(buffer_, AL_CHANNELS);
    const std::int32_t alSize = OpenAlApi::GetBufferInt(buffer_, AL_SIZE);
    // 16-bit stereo gives 4 bytes per frame, so 176400 bytes are 44100 frames, or one second at
    // 44100 Hz.
    const std::int32_t frameBytes = (bits / 8) * channels;
    // Guards the division below; fewer than 8 bits or no channels would make the divisor zero.
    if (frameBytes <= 0) {
        duration_ = 0.0;
        return;
    }
    duration_ = static_cast<double>(static_cast<float>(alSize / frameBytes) / static_cast<float>(sampleRate));
}

}  // namespace fw

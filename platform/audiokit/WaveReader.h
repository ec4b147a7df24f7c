#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::audiokit {

// The sound of one event: 16-bit PCM from a RIFF WAVE file.
struct WaveSound {
    std::int32_t channels = 0;
    std::int32_t sampleRate = 0;
    // Little-endian 16-bit samples, channels interleaved, whole frames only.
    std::vector<std::uint8_t> data;

    std::int64_t FrameCount() const noexcept {
        return channels > 0 ? static_cast<std::int64_t>(data.size()) / (2 * channels) : 0;
    }
};

// Reads RIFF WAVE bytes: a fmt chunk of format 1 (PCM), one or two channels, 16 bits, a rate of
// 8000 to 192000 Hz, then a data chunk of at least one whole frame. Other chunks are skipped.
// Raises KitError: AUDIOKIT_ERR_FILE_BAD for a malformed or truncated file, AUDIOKIT_ERR_FORMAT for
// a well-formed file of another sample format.
class WaveReader {
public:
    static constexpr std::size_t MaxBytes = 64u << 20;
    static WaveSound Read(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::audiokit

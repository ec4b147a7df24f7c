#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fw {

// Wraps raw 16-bit PCM into a complete in-memory WAVE file.
class WaveFileBuilder {
public:
    static std::vector<std::uint8_t> FromPcm16(std::span<const std::uint8_t> data, std::int32_t sampleRate,
                                               std::int32_t channels);
};

}  // namespace fw

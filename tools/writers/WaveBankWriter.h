#pragma once

#include <cstdint>
#include <vector>
#include <string>

namespace testsupport {

// Builds a wave-bank file field by field as the bank reads it: signature, version (and the second
// version from 42 on), the regions (4 up to version 3, 5 from 4), the bank data with its 16- or
// 64-byte name, the entry table (regular or compact) and the play region of wave data.
class WaveBankWriter {
public:
    struct Entry {
        std::int32_t format = 0;
        std::vector<std::uint8_t> data;
        std::int32_t loopStart = 0;
        std::int32_t loopLength = 0;
    };

    std::int32_t version = 44;
    std::string name = "Waves";
    bool compact = false;
    std::int32_t compactFormat = 0;
    std::int32_t alignment = 4;      // compact entries start at multiples of it
    std::int32_t elementSize = 24;   // regular entries; version 1 always 20
    bool zeroPlayRegionOffset = false;
    std::uint32_t signature = 0x444E4257;
    std::vector<Entry> entries;

    // The packed format word of the version in use.
    static std::int32_t Format(std::int32_t codec, std::int32_t channels, std::int32_t sampleRate,
                               std::int32_t blockAlign, std::int32_t version = 44);
    // A mono 16-bit PCM entry of the given samples.
    static Entry Pcm(const std::vector<std::int16_t>& samples, std::int32_t sampleRate, std::int32_t version = 44);

    std::vector<std::uint8_t> Write() const;

    std::size_t RegionCount() const noexcept { return version <= 3 ? 4 : 5; }
    std::size_t HeaderSize() const noexcept { return 8 + (version >= 42 ? 4 : 0) + RegionCount() * 8; }
};

}  // namespace testsupport

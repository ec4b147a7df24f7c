#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <vector>

namespace fw {

// Wave format tags of a WAVE fmt chunk.
enum class WaveFormatTag : std::int32_t { Pcm = 1, MsAdpcm = 2, IeeeFloat = 3, ImaAdpcm = 17, Extensible = 0xFFFE };

// What a WAVE stream holds, ready to be bound to a sample buffer.
struct WaveLoadResult {
    std::vector<std::uint8_t> data;
    std::int32_t format = 0;  // OpenAL buffer format
    std::int32_t frequency = 0;
    std::int32_t channels = 0;
    std::int32_t blockAlign = 0;
    std::int32_t bitsPerSample = 0;
    std::int32_t samplesPerBlock = 0;
    std::int32_t sampleCount = 0;  // sample frames
};

struct ImaAdpcmState {
    std::int32_t predictor = 0;
    std::int32_t stepIndex = 0;
};

struct MsAdpcmState {
    std::int32_t delta = 0;
    std::int32_t sample1 = 0;
    std::int32_t sample2 = 0;
    std::int32_t coefficient1 = 0;
    std::int32_t coefficient2 = 0;
};

// Turns the sample encodings the sound layer accepts into something the sound library plays:
// format mapping, RIFF WAVE parsing and conversion of 24-bit, float and ADPCM data to 16-bit PCM.
// Input bytes are outside data: every size is bounded by what is there, and broken input raises
// AudioFormatError (or EndOfDataError for a stream that ends early), never reads past the input.
class WaveLoader {
public:
    static std::int32_t GetAlFormat(std::int32_t formatTag, std::int32_t channels, std::int32_t bitsPerSample);
    // Samples per channel in one block of blockAlign bytes; 0 for non-ADPCM formats and for a block
    // too short to hold its header.
    static std::int32_t GetSampleAlignment(std::int32_t alFormat, std::int32_t blockAlign);

    static WaveLoadResult Load(std::istream& stream);

    // The format tag of an extensible fmt chunk's 16-byte sub-format GUID: PCM (1) or IEEE float (3);
    // AudioFormatError for any other sub-format or a span that is not 16 bytes.
    static std::int32_t ExtensibleSubFormat(std::span<const std::uint8_t> guid);
    // Bytes an extensible fmt chunk needs: 16 common, 2 of extra size, then 22 (valid bits, channel
    // mask, sub-format GUID).
    static constexpr std::int64_t ExtensibleFormatSize = 40;

    static std::vector<std::uint8_t> Convert24To16(std::span<const std::uint8_t> data, std::int32_t offset,
                                                   std::int32_t count);
    static std::vector<std::uint8_t> ConvertFloatTo16(std::span<const std::uint8_t> data, std::int32_t offset,
                                                      std::int32_t count);
    static std::vector<std::uint8_t> ConvertIma4ToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                      std::int32_t count, std::int32_t channels,
                                                      std::int32_t blockAlign);
    static std::vector<std::uint8_t> ConvertMsAdpcmToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                         std::int32_t count, std::int32_t channels,
                                                         std::int32_t blockAlign);

    static std::int16_t DecodeImaNibble(ImaAdpcmState& state, std::int32_t nibble);
    static std::int16_t DecodeMsAdpcmNibble(MsAdpcmState& state, std::int32_t nibble);

    // Sample frames in count bytes of ADPCM data: whole blocks, plus a trailing partial block only
    // when it holds a whole header.
    static std::int64_t AdpcmFrameCount(std::int32_t alFormat, std::int64_t count, std::int32_t blockAlign);
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Builds RIFF WAVE bytes field by field, mirroring what the wave loader reads: the fmt chunk (16
// bytes, then optionally the extra-size field and its extra bytes), optional fact and other chunks
// in order, and the data chunk. Odd-sized chunks get their pad byte.
class WaveWriter {
public:
    struct Chunk {
        std::string id;  // four characters
        std::vector<std::uint8_t> bytes;
        std::optional<std::uint32_t> declaredSize;  // a size field that lies, for broken files
    };

    static void PutUInt16(std::vector<std::uint8_t>& out, std::uint16_t value);
    static void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value);

    // The fmt chunk body: tag, channels, rate, byte rate, block align, bits; when extra is given the
    // extra-size field (extra.size()) and the extra bytes follow.
    static std::vector<std::uint8_t> FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                                std::uint16_t blockAlign, std::uint16_t bits,
                                                const std::optional<std::vector<std::uint8_t>>& extra = std::nullopt);

    // The extensible fmt chunk body (tag 0xFFFE, 40 bytes): the 16 common bytes, extra size 22, valid
    // bits, channel mask and the sub-format GUID whose first two bytes are subTag.
    static std::vector<std::uint8_t> ExtensibleFormatBody(std::uint16_t subTag, std::uint16_t channels,
                                                          std::uint32_t rate, std::uint16_t blockAlign,
                                                          std::uint16_t bits, std::uint32_t channelMask);

    // RIFF header, "WAVE", then the chunks in order.
    static std::vector<std::uint8_t> Write(const std::vector<Chunk>& chunks);

    // A plain file: fmt (16 bytes) then data.
    static std::vector<std::uint8_t> Simple(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                            std::uint16_t blockAlign, std::uint16_t bits,
                                            const std::vector<std::uint8_t>& data);

    // Deterministic ADPCM blocks with sane headers and varied nibbles.
    static std::vector<std::uint8_t> ImaBlocks(int channels, int blockAlign, int blocks, std::uint32_t seed);
    static std::vector<std::uint8_t> MsAdpcmBlocks(int channels, int blockAlign, int blocks, std::uint32_t seed);
};

}  // namespace testsupport

/*
 * Produces WAVE files and ADPCM test data as byte vectors, all multi-byte numbers low byte first.
 * The two format methods build the body of a fmt chunk, Write frames any list of chunks with ids,
 * sizes and the RIFF header, and Simple joins these steps for a two-chunk file. The block
 * generators yield sample data to pass in as a data chunk. They draw from a small generator whose
 * state is their own copy of the seed, so equal arguments give equal bytes.
 */
#include "tools/writers/WaveWriter.h"

namespace testsupport {
namespace {

// A linear congruential step, wrapping modulo 2^32 through unsigned arithmetic. The lowest 8 bits
// are dropped because they repeat with short periods in such a generator, which leaves a 24-bit
// result. The state advances with each call, so adding or reordering calls changes all later
// output.
std::uint32_t Next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

}  // namespace

void WaveWriter::PutUInt16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WaveWriter::PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> WaveWriter::FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                                 std::uint16_t blockAlign, std::uint16_t bits,
                                                 const std::optional<std::vector<std::uint8_t>>& extra) {
    std::vector<std::uint8_t> body;
    PutUInt16(body, tag);
    PutUInt16(body, channels);
    PutUInt32(body, rate);
    // The byte rate is derived, not passed in: 44100 Hz with a block alignment of 4 gives 176400.
    PutUInt32(body, rate * blockAlign);
    PutUInt16(body, blockAlign);
    PutUInt16(body, bits);
    // An empty vector differs from no value: it still writes a size field of 0 and makes the body
    // 18 bytes long instead of 16.
    if (extra) {
        PutUInt16(body, static_cast<std::uint16_t>(extra->size()));
        body.insert(body.end(), extra->begin(), extra->end());
    }
    return body;
}

std::vector<std::uint8_t> WaveWriter::ExtensibleFormatBody(std::uint16_t subTag, std::uint16_t channels,
                                                           std::uint32_t rate, std::uint16_t blockAlign,
                                                           std::uint16_t bits, std::uint32_t channelMask) {
    std::vector<std::uint8_t> extra;
    PutUInt16(extra, bits);  // valid bits per sample
    PutUInt32(extra, channelMask);
    // GUID {subTag-0000-0010-8000-00AA00389B71}: Data1, Data2, Data3 little-endian, then 8 bytes as they stand.
    PutUInt32(extra, subTag);
    PutUInt16(extra, 0x0000);
    PutUInt16(extra, 0x0010);
    extra.insert(extra.end(), {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return FormatBody(0xFFFE, channels, rate, blockAlign, bits, extra);
}

std::vector<std::uint8_t> WaveWriter::Write(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> body;
    for (const Chunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        // A declared size replaces only the number in the size field. The chunk's real bytes are
        // still written in full.
        PutUInt32(body, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.bytes.size())));
        body.insert(body.end(), chunk.bytes.begin(), chunk.bytes.end());
        // The padding zero is added after the size field and not counted in it. A 3-byte chunk
        // other than data states 3 and takes 4 bytes, and the RIFF size below includes the extra
        // one.
        if (chunk.bytes.size() % 2 == 1 && chunk.id != "data") {
            body.push_back(0);
        }
    }
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The 4 covers the WAVE tag, while the RIFF tag and this size field are left out. Example: a
    // 16-byte fmt body and 4 data bytes give 24 + 12 + 4 = 40 in a file of 48 bytes.
    PutUInt32(out, static_cast<std::uint32_t>(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> WaveWriter::Simple(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                             std::uint16_t blockAlign, std::uint16_t bits,
                                             const std::vector<std::uint8_t>& data) {
    return Write({{"fmt ", FormatBody(tag, channels, rate, blockAlign, bits), std::nullopt},
                  {"data", data, std::nullopt}});
}

std::vector<std::uint8_t> WaveWriter::ImaBlocks(int channels, int blockAlign, int blocks, std::uint32_t seed) {
    std::vector<std::uint8_t> out;
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < channels; ++c) {
            // Each channel's 4-byte header holds a start sample from -1000 to 999, a step index
            // from 0 to 3 and a zero byte.
            PutUInt16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(Next(seed) % 2000) - 1000));
            out.push_back(static_cast<std::uint8_t>(Next(seed) % 4));
            out.push_back(0);
        }
        // Codes of magnitude 0..3 with either sign, as quiet audio gives: no clipping, small steps.
        for (int i = 4 * channels; i < blockAlign; ++i) {
            const std::uint32_t r = Next(seed);
            // Bits 2 and 6 stay clear, which limits both magnitudes to 3, while bits 3 and 7 carry
            // the signs. Example: r = 0xFF gives 0xBB.
            out.push_back(static_cast<std::uint8_t>((r & 0x3) | (r & 0x8) | (((r >> 4) & 0x3) << 4) | (r & 0x80)));
        }
    }
    return out;
}

std::vector<std::uint8_t> WaveWriter::MsAdpcmBlocks(int channels, int blockAlign, int blocks, std::uint32_t seed) {
    std::vector<std::uint8_t> out;
    for (int b = 0; b < blocks; ++b) {
        // Predictors that do not extrapolate, so the signal stays clear of clipping.
        static constexpr std::uint8_t Stable[] = {0, 2, 3, 4};
        // The header is grouped by field, not by channel: all predictor indices, then all deltas,
        // then both sets of start samples. This takes 7 bytes per channel, so 14 for stereo, and
        // merging the loops would break the layout.
        for (int c = 0; c < channels; ++c) out.push_back(Stable[Next(seed) % 4]);
        for (int c = 0; c < channels; ++c) PutUInt16(out, static_cast<std::uint16_t>(16 + Next(seed) % 300));
        for (int c = 0; c < channels; ++c) PutUInt16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(Next(seed) % 4000) - 2000));
        for (int c = 0; c < channels; ++c) PutUInt16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(Next(seed) % 4000) - 2000));
        for (int i = 7 * channels; i < blockAlign; ++i) {
            // Codes -3..3 keep the predictor away from clipping, as quiet audio does.
            static constexpr std::uint8_t Small[] = {0, 1, 2, 3, 0xD, 0xE, 0xF};
            const std::uint32_t r = Next(seed);
            // One draw supplies both nibbles, the upper from r itself and the lower from r shifted
            // by 8. Example: r = 261 gives 261 % 7 = 2 and 1 % 7 = 1, so the byte is 0x21. The
            // values 0xD to 0xF are -3 to -1 in four bits.
            out.push_back(static_cast<std::uint8_t>(Small[r % 7] << 4 | Small[(r >> 8) % 7]));
        }
    }
    return out;
}

}  // namespace testsupport

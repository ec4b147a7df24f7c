/*
 * Writes a 44-byte RIFF header for 16-bit PCM and appends the samples unchanged, with each header
 * field stored low byte first.
 */
#include "framework/audio/WaveFileBuilder.h"

#include <limits>

#include "framework/base/Errors.h"

namespace fw {
namespace {

void PutId(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutUInt16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> WaveFileBuilder::FromPcm16(std::span<const std::uint8_t> data, std::int32_t sampleRate,
                                                     std::int32_t channels) {
    // Leaves room for the header, so the whole file's size still fits a signed 32-bit integer.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 44)) {
        throw ArgumentOutOfRangeError("data: too long for a WAVE file");
    }
    const auto length = static_cast<std::uint32_t>(data.size());
    // Bytes per frame, at two per sample: stereo gives 4, and at 44100 Hz a byte rate of 176400.
    const std::uint32_t blockAlign = 2u * static_cast<std::uint32_t>(channels);
    std::vector<std::uint8_t> out;
    out.reserve(data.size() + 44);
    PutId(out, "RIFF");
    // The RIFF size leaves out its own id and size field, 8 of the 44 header bytes.
    PutUInt32(out, length + 36);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    // Length of the fmt fields that follow, of which the first, 1, marks plain PCM.
    PutUInt32(out, 16);
    PutUInt16(out, 1);
    PutUInt16(out, static_cast<std::uint16_t>(channels));
    PutUInt32(out, static_cast<std::uint32_t>(sampleRate));
    // Wrapping, as the unsigned field would.
    PutUInt32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutUInt16(out, static_cast<std::uint16_t>(blockAlign));
    PutUInt16(out, 16);
    PutId(out, "data");
    PutUInt32(out, length);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace fw

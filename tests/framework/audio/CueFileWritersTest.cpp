// Hand-checked bytes guard the writers that every cue-engine test builds its files with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/writers/CueSettingsWriter.h"
#include "tools/writers/SoundBankWriter.h"
#include "tools/writers/WaveBankWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

TEST(CueSettingsWriter, WritesTheHandCheckedBytes) {
    testsupport::CueSettingsWriter writer;
    writer.categories = {{"A", 3, 0x0102, 0x0304, 0xB4}};
    const Bytes expected = Join({
        {0x58, 0x47, 0x53, 0x46},  // X G S F
        Zeros(6 + 8 + 1),
        {0x01, 0x00},              // 19: one category
        {0x00, 0x00},              // 21: no variables
        Zeros(4),
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 27: curves, presets, reverb parameters
        {0x4F, 0, 0, 0},           // 33: category table at 79
        {0x59, 0, 0, 0},           // 37: variable table at 89
        Zeros(16),
        {0x4D, 0, 0, 0},           // 57: category names at 77
        {0x59, 0, 0, 0},           // 61: variable names at 89
        {0x59, 0, 0, 0},           // 65: curves at 89
        Zeros(4),
        {0x59, 0, 0, 0},           // 73: reverb at 89
        {'A', 0},
        {0x03, 0x02, 0x01, 0x04, 0x03, 0x00, 0x00, 0x00, 0xB4, 0x00},
    });
    EXPECT_EQ(writer.Write(), expected);
}

TEST(WaveBankWriter, WritesTheHandCheckedBytes) {
    testsupport::WaveBankWriter writer;
    writer.version = 1;
    writer.name = "W";
    writer.entries = {{0x11223344, {0xAA, 0xBB}, 0, 0}};
    Bytes name = Zeros(64);
    name[0] = 'W';
    const Bytes expected = Join({
        {0x57, 0x42, 0x4E, 0x44},  // W B N D
        {0x01, 0, 0, 0},           // version 1: four regions
        {0x28, 0, 0, 0, 0x48, 0, 0, 0},  // bank data at 40, 72 bytes
        {0x70, 0, 0, 0, 0x14, 0, 0, 0},  // entry table at 112, one 20-byte entry
        Zeros(8),
        {0x84, 0, 0, 0, 0x02, 0, 0, 0},  // play region at 132, 2 bytes
        {0, 0, 0, 0, 0x01, 0, 0, 0},     // flags, one entry
        name,
        {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0xAA, 0xBB},
    });
    EXPECT_EQ(writer.Write(), expected);
}

TEST(SoundBankWriter, WritesTheHandCheckedBytes) {
    testsupport::SoundBankWriter writer;
    writer.cues = {testsupport::SoundBankWriter::SimpleCue("A", 5)};
    Bytes waveName = Zeros(64);
    for (std::size_t i = 0; i < 5; ++i) waveName[i] = static_cast<std::uint8_t>("Waves"[i]);
    const Bytes expected = Join({
        {0x53, 0x44, 0x42, 0x4B},  // S D B K
        Zeros(6 + 8 + 1),
        {0x01, 0x00, 0x00, 0x00},  // 19: one simple cue, no complex cue
        Zeros(4),
        {0x01},                    // 27: one wave bank
        Zeros(2),
        {0x02, 0x00},              // 30: two bytes of cue names
        Zeros(2),
        {0x8C, 0, 0, 0},           // 34: simple cues at 140
        {0x91, 0, 0, 0},           // 38: complex cues at 145
        {0x8A, 0, 0, 0},           // 42: cue names at 138
        Zeros(12),
        {0x4A, 0, 0, 0},           // 58: wave bank names at 74
        Zeros(12),
        waveName,
        {'A', 0},
        {0x00, 0x91, 0, 0, 0},     // the simple cue's sound at 145
        {0x00, 0x00, 0x00, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00},
    });
    EXPECT_EQ(writer.Write(), expected);
}

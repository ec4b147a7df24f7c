/*
 * Checks the wave loader from the bottom up: format mapping and block arithmetic, single ADPCM
 * nibbles, whole blocks, sample conversions, then complete files read from a stream. The nibble
 * decoders are pinned to hand-worked numbers first, because a later test uses them as the
 * reference for the block decoders. Input is built in memory, by hand or through WaveWriter, and
 * decoded output is compared as little-endian 16-bit samples. Failure cases matter as much as
 * results, since the kind of exception tells a short file from a malformed one.
 */
#include "framework/audio/WaveLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/WaveFileBuilder.h"
#include "tools/writers/WaveWriter.h"

using fw::WaveLoader;
using testsupport::WaveWriter;

namespace {

// The index counts 16-bit samples, not bytes or frames, so in stereo output frame f has its left
// sample at 2f and its right one at 2f + 1. There is no bounds check, which is why callers assert
// the size first.
std::int16_t SampleAt(const std::vector<std::uint8_t>& pcm, std::size_t index) {
    // Going through the unsigned type keeps the bit pattern before it is read as signed: bytes F6
    // FF make 0xFFF6, which is -10.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(pcm[index * 2] | (pcm[index * 2 + 1] << 8)));
}

fw::WaveLoadResult LoadBytes(const std::vector<std::uint8_t>& bytes) {
    // The iterator-range constructor keeps zero bytes; building the string from a plain pointer
    // would stop at the first one.
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    return WaveLoader::Load(stream);
}

std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out;
    for (float v : values) {
        std::uint32_t bits = 0;
        // Copying the bits keeps the exact pattern, NaN included, where a numeric cast would
        // convert the value.
        std::memcpy(&bits, &v, 4);
        WaveWriter::PutUInt32(out, bits);
    }
    return out;
}

}  // namespace

// The format depends on tag, channels and bits together. 24-bit stereo PCM maps to 0x1103, the
// same value that 16-bit stereo gets in the file table below, while the ADPCM tags 2 and 17 are
// given with 0 bits here and still map.
TEST(WaveLoader, GetAlFormatMapsTagsChannelsAndBits) {
    struct Case { int tag, channels, bits, format; };
    for (const Case c : {Case{1, 1, 8, 0x1100}, Case{1, 1, 16, 0x1101}, Case{1, 2, 8, 0x1102}, Case{1, 2, 24, 0x1103},
                         Case{2, 1, 0, 0x1302}, Case{2, 2, 0, 0x1303}, Case{3, 1, 32, 0x10010},
                         Case{3, 2, 32, 0x10011}, Case{17, 1, 0, 0x1300}, Case{17, 2, 0, 0x1301}}) {
        EXPECT_EQ(WaveLoader::GetAlFormat(c.tag, c.channels, c.bits), c.format) << c.tag << "/" << c.channels;
    }
    EXPECT_THROW(WaveLoader::GetAlFormat(3, 3, 32), fw::NotSupportedError);
    EXPECT_THROW(WaveLoader::GetAlFormat(1, 0, 16), fw::NotSupportedError);
    // A plain try block is used because the message has to be inspected too: it must name the
    // rejected tag, 85.
    try {
        WaveLoader::GetAlFormat(85, 1, 16);
        FAIL();
    } catch (const fw::NotSupportedError& e) {
        EXPECT_NE(std::string(e.what()).find("85"), std::string::npos);
    }
}

// An IMA block spends 4 header bytes per channel and yields one sample from the header plus two
// per data byte: (256 - 4) * 2 + 1 = 505. MS-ADPCM spends 7 and yields two from the header: (256 -
// 7) * 2 + 2 = 500. Stereo counts are per channel, so 512 bytes give the same figures. A format
// without blocks, such as 0x1101, gives 0, and a block that is only a header still counts its
// header samples.
TEST(WaveLoader, GetSampleAlignmentCountsSamplesPerBlock) {
    struct Case { int format, blockAlign, samples; };
    for (const Case c : {Case{0x1300, 256, 505}, Case{0x1301, 512, 505}, Case{0x1302, 256, 500},
                         Case{0x1303, 512, 500}, Case{0x1101, 256, 0}, Case{0x1300, 4, 1},
                         // too short for a header: no samples, never a negative count
                         Case{0x1300, 3, 0}, Case{0x1300, 0, 0}, Case{0x1302, 6, 0}, Case{0x1303, 13, 0},
                         Case{0x1302, 7, 2}}) {
        EXPECT_EQ(WaveLoader::GetSampleAlignment(c.format, c.blockAlign), c.samples) << c.format << "/" << c.blockAlign;
    }
}

// Each call changes the state, so the expectations form one chain and cannot be reordered. Code 7
// raises the step index by 8, which is how the step grows from 7 to 16 to 34.
TEST(WaveLoader, DecodeImaNibbleFollowsStepAndIndexTables) {
    fw::ImaAdpcmState state{0, 0};
    EXPECT_EQ(WaveLoader::DecodeImaNibble(state, 7), 11);  // 7>>3 + 7 + 7>>1 + 7>>2
    EXPECT_EQ(state.stepIndex, 8);
    EXPECT_EQ(WaveLoader::DecodeImaNibble(state, 7), 41);  // step 16: 2 + 16 + 8 + 4
    EXPECT_EQ(state.stepIndex, 16);
    // Bit 3 of the code is the sign and the low three bits are again 7, so the difference of 63 is
    // subtracted: 41 - 63 = -22.
    EXPECT_EQ(WaveLoader::DecodeImaNibble(state, 0xF), 41 - (4 + 34 + 17 + 8));  // step 34, negated
    // Both limits at once: the predictor saturates at 32767 instead of wrapping, and the index
    // stays at 88, the last entry of the step table.
    fw::ImaAdpcmState high{32760, 88};
    EXPECT_EQ(WaveLoader::DecodeImaNibble(high, 7), 32767);
    EXPECT_EQ(high.stepIndex, 88);
    // Code 0 lowers the index by one, so starting from 0 it has to be held there or the next table
    // lookup would go below the table.
    fw::ImaAdpcmState low{0, 0};
    WaveLoader::DecodeImaNibble(low, 0);
    EXPECT_EQ(low.stepIndex, 0);
}

TEST(WaveLoader, DecodeMsAdpcmNibblePredictsAndAdapts) {
    // The fields are delta, sample 1, sample 2 and the two coefficients, which are in units of
    // 1/256. The prediction is (100 * 256 + 50 * 0) / 256 = 100, and code 1 adds one delta of 16,
    // giving 116.
    fw::MsAdpcmState state{16, 100, 50, 256, 0};
    EXPECT_EQ(WaveLoader::DecodeMsAdpcmNibble(state, 0x1), 116);
    // The former sample 1 moves into sample 2, and the new output takes its place as sample 1.
    EXPECT_EQ(state.sample2, 100);
    EXPECT_EQ(state.delta, 16);  // 230 x 16 = 3680 is not above 4095
    // The nibble is signed, so 0xF means -1: the prediction is now 116, less 16 gives 100.
    EXPECT_EQ(WaveLoader::DecodeMsAdpcmNibble(state, 0xF), 100);
    fw::MsAdpcmState big{1000, 0, 0, 256, 0};
    EXPECT_EQ(WaveLoader::DecodeMsAdpcmNibble(big, 0x7), 7000);
    // Code 7 scales the delta by 614/256 with integer division: 614000 / 256 = 2398.
    EXPECT_EQ(big.delta, 614 * 1000 / 256);
    // The prediction is (32000 * 512 - 32000 * 256) / 256 = 32000, and 7 * 2000 on top makes
    // 46000, which must clip to 32767.
    fw::MsAdpcmState clip{2000, 32000, 32000, 512, -256};
    EXPECT_EQ(WaveLoader::DecodeMsAdpcmNibble(clip, 0x7), 32767);
    // A run of the largest step never overflows the delta.
    fw::MsAdpcmState runaway{30000, 0, 0, 256, 0};
    // Code 8 multiplies the delta by 768/256, so it triples each time. Without a limit 30000 would
    // pass the 32-bit range within a dozen rounds, and the loop runs a hundred.
    for (int i = 0; i < 100; ++i) WaveLoader::DecodeMsAdpcmNibble(runaway, 0x8);
    EXPECT_GT(runaway.delta, 0);
}

// Filling the block with 0x77 makes each code a 7, so after the header the output repeats the
// chain worked out in the nibble test, shifted up by the predictor 16.
TEST(WaveLoader, ImaMonoBlockGives505Samples) {
    std::vector<std::uint8_t> block(256, 0x77);
    block[0] = 0x10;  // predictor 16
    block[1] = 0x00;
    // The fill value 0x77 is 119, beyond the last step index of 88, so this byte has to be
    // overwritten for the expected samples to start from step 7.
    block[2] = 0;     // step index 0
    const auto pcm = WaveLoader::ConvertIma4ToPcm(block, 0, 256, 1, 256);
    ASSERT_EQ(pcm.size(), 505u * 2);
    EXPECT_EQ(SampleAt(pcm, 0), 16);
    EXPECT_EQ(SampleAt(pcm, 1), 27);  // low nibble first: 16 + 11
    EXPECT_EQ(SampleAt(pcm, 2), 57);
}

// The 16 bytes are two 4-byte headers, then four code bytes for the left channel and four for the
// right. That is one group of eight codes per channel, so 1 + 8 = 9 frames come out, although the
// channels are stored apart and only interleaved in the output.
TEST(WaveLoader, ImaStereoInterleavesGroupsOfFourBytes) {
    std::vector<std::uint8_t> block(2 * 4 + 8, 0);
    block[0] = 5;    // left predictor 5
    block[4] = 0xF6; // right predictor -10
    block[5] = 0xFF;
    for (int i = 8; i < 12; ++i) block[static_cast<std::size_t>(i)] = 0x77;  // left codes
    const auto pcm = WaveLoader::ConvertIma4ToPcm(block, 0, static_cast<std::int32_t>(block.size()), 2, 16);
    ASSERT_EQ(pcm.size(), 9u * 2 * 2);
    EXPECT_EQ(SampleAt(pcm, 0), 5);
    EXPECT_EQ(SampleAt(pcm, 1), -10);
    EXPECT_EQ(SampleAt(pcm, 2), 16);   // left after one code 7
    EXPECT_EQ(SampleAt(pcm, 3), -10);  // right after code 0: step 7 >> 3 = 0
}

// The converters size their output from the byte count they are given, so each expected size is
// whole blocks times samples per block plus what a usable tail adds.
TEST(WaveLoader, AdpcmCountsAddOnlyPartialBlocksWithAHeader) {
    const auto twoIma = WaveWriter::ImaBlocks(1, 256, 2, 1);
    EXPECT_EQ(WaveLoader::ConvertIma4ToPcm(twoIma, 0, 512, 1, 256).size(), 1010u * 2);
    const auto twoMs = WaveWriter::MsAdpcmBlocks(1, 256, 2, 1);
    EXPECT_EQ(WaveLoader::ConvertMsAdpcmToPcm(twoMs, 0, 512, 1, 256).size(), 1000u * 2);

    auto ima = WaveWriter::ImaBlocks(1, 256, 2, 2);
    ima.resize(256 + 3);  // a trailing piece too short for its header is ignored
    EXPECT_EQ(WaveLoader::ConvertIma4ToPcm(ima, 0, 259, 1, 256).size(), 505u * 2);
    ima = WaveWriter::ImaBlocks(1, 256, 2, 2);
    // The tail of 13 bytes has 9 after its header; two groups of four are decoded and the odd byte
    // is dropped, giving 1 + 2 * 8 = 17 samples.
    ima.resize(256 + 4 + 9);  // header plus two whole groups (one byte left over)
    EXPECT_EQ(WaveLoader::ConvertIma4ToPcm(ima, 0, 269, 1, 256).size(), (505u + 17u) * 2);

    auto ms = WaveWriter::MsAdpcmBlocks(2, 512, 2, 3);
    ms.resize(512 + 13);  // below a stereo header
    EXPECT_EQ(WaveLoader::ConvertMsAdpcmToPcm(ms, 0, 525, 2, 512).size(), 500u * 2 * 2);
    ms = WaveWriter::MsAdpcmBlocks(2, 512, 2, 3);
    // The two header frames plus one per data byte give 2 + 7 = 9, and unlike IMA there is no
    // grouping that could drop a byte.
    ms.resize(512 + 21);  // header plus 7 data bytes: each byte is one stereo frame
    EXPECT_EQ(WaveLoader::ConvertMsAdpcmToPcm(ms, 0, 533, 2, 512).size(), (500u + 9u) * 2 * 2);
}

// Stereo MS-ADPCM holds one frame per data byte, so a block of odd length has no spare byte: its
// last byte is a frame like the others, in the count and in the decoded samples.
TEST(WaveLoader, StereoMsAdpcmDecodesTheLastByteOfAnOddBlock) {
    struct Case { int blockAlign, frames; };
    for (const Case c : {Case{15, 3}, Case{19, 7}, Case{20, 8}, Case{14, 2}}) {
        EXPECT_EQ(WaveLoader::GetSampleAlignment(0x1303, c.blockAlign), c.frames) << c.blockAlign;
        // The arguments are format, byte count and block alignment: one full block of 512 gives
        // 500 frames and the short tail adds its own, for example 503 for 512 + 15.
        EXPECT_EQ(WaveLoader::AdpcmFrameCount(0x1303, 512 + c.blockAlign, 512), 500 + c.frames) << c.blockAlign;
    }
    // The full block of 20 bytes comes first so that the hand-made 15-byte tail is decoded as a
    // partial block. It yields 8 frames, or 16 samples, which is why the comparison below starts
    // at index 16.
    std::vector<std::uint8_t> data = WaveWriter::MsAdpcmBlocks(2, 20, 1, 9);
    data.push_back(0);  // both channels predictor 0: (256, 0)
    data.push_back(0);
    // Fields are stored by kind and not by channel: both deltas, then both sample 1 values, then
    // both sample 2 values.
    for (int v : {16, 16, 100, -100, 50, 0}) WaveWriter::PutUInt16(data, static_cast<std::uint16_t>(v));
    data.push_back(0x1F);  // left +1, right -1
    const auto pcm = WaveLoader::ConvertMsAdpcmToPcm(data, 0, static_cast<std::int32_t>(data.size()), 2, 20);
    ASSERT_EQ(pcm.size(), (8u + 3u) * 2 * 2);
    // Sample 2 is the older one and is output first, then sample 1, then the decoded frame: 100 +
    // 16 and -100 - 16.
    const std::int16_t expected[] = {50, 0, 100, -100, 116, -116};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(SampleAt(pcm, 16 + i), expected[i]) << i;
}

// The block decoders against the nibble decoders on every layout: mono and stereo, whole blocks
// and a partial last one, signals that clip and step indices that saturate.
TEST(WaveLoader, BlockDecodersMatchTheNibbleDecoders) {
    // A fixed seed gives the same bytes on each run, so a reported sample index can be reproduced.
    std::uint32_t seed = 77;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        return static_cast<std::uint8_t>(seed >> 24);
    };
    struct Case { int channels, blockAlign, blocks, tail; };
    // The tails reach different edges. With 15 bytes in stereo, IMA has room for the headers but
    // no whole group and yields one frame, while MS-ADPCM has one data byte after its 14-byte
    // header and yields three.
    for (const Case c : {Case{1, 36, 5, 0}, Case{1, 256, 3, 77}, Case{2, 72, 4, 0}, Case{2, 512, 2, 41},
                         Case{2, 16, 3, 15}}) {
        SCOPED_TRACE(std::to_string(c.channels) + "/" + std::to_string(c.blockAlign));
        std::vector<std::uint8_t> data(static_cast<std::size_t>(c.blockAlign * c.blocks + c.tail));
        for (auto& byte : data) byte = next();
        const auto count = static_cast<std::int32_t>(data.size());
        const std::size_t ch = static_cast<std::size_t>(c.channels);

        std::vector<std::int16_t> ima;
        for (std::size_t start = 0; start < data.size(); start += static_cast<std::size_t>(c.blockAlign)) {
            const std::size_t n = std::min(data.size() - start, static_cast<std::size_t>(c.blockAlign));
            // A piece without a full header for each channel adds nothing. The block alignments
            // above all hold a header, so only the tail can stop here.
            if (n / ch < 4) break;
            const std::size_t groups = (n / ch - 4) / 4;
            std::array<fw::ImaAdpcmState, 2> states{};
            std::vector<std::int16_t> frames((1 + groups * 8) * ch);
            for (std::size_t k = 0; k < ch; ++k) {
                const std::uint8_t* header = data.data() + start + k * 4;
                // The predictor is signed. Random header bytes can exceed the step table, so the
                // index is clamped to 88 as the block decoder is expected to do.
                states[k] = {static_cast<std::int16_t>(static_cast<std::uint16_t>(header[0] | (header[1] << 8))),
                             std::min<int>(header[2], 88)};
                // The header's predictor is itself the first output frame, which accounts for the
                // 1 in the frame count.
                frames[k] = static_cast<std::int16_t>(states[k].predictor);
                for (std::size_t g = 0; g < groups; ++g) {
                    // Codes start after all the headers, and the channels take turns in runs of
                    // four bytes. In stereo, the right channel's second group starts at 8 + (1 * 2
                    // + 1) * 4 = 20.
                    const std::uint8_t* bytes = data.data() + start + ch * 4 + (g * ch + k) * 4;
                    for (std::size_t s = 0; s < 8; ++s) {
                        // IMA stores the earlier sample in the low nibble, the reverse of the
                        // MS-ADPCM order further down.
                        const int nibble = s % 2 == 0 ? bytes[s / 2] & 0x0F : bytes[s / 2] >> 4;
                        frames[(1 + g * 8 + s) * ch + k] = WaveLoader::DecodeImaNibble(states[k], nibble);
                    }
                }
            }
            ima.insert(ima.end(), frames.begin(), frames.end());
        }
        const auto imaPcm = WaveLoader::ConvertIma4ToPcm(data, 0, count, c.channels, c.blockAlign);
        ASSERT_EQ(imaPcm.size(), ima.size() * 2);
        // An assertion stops at the first difference, because each sample builds on the one before
        // and a single error would flood the log.
        for (std::size_t i = 0; i < ima.size(); ++i) ASSERT_EQ(SampleAt(imaPcm, i), ima[i]) << "IMA sample " << i;

        std::vector<std::int16_t> ms;
        for (std::size_t start = 0; start < data.size(); start += static_cast<std::size_t>(c.blockAlign)) {
            const std::size_t n = std::min(data.size() - start, static_cast<std::size_t>(c.blockAlign));
            if (n < 7 * ch) break;
            const std::uint8_t* p = data.data() + start;
            // The standard MS-ADPCM coefficient pairs, chosen by the predictor byte in the block
            // header. They are repeated here so that the expected values do not rest on the
            // loader's own tables.
            static constexpr std::int32_t Coefficient1[] = {256, 512, 0, 192, 240, 460, 392};
            static constexpr std::int32_t Coefficient2[] = {0, -256, 0, 64, 0, -208, -232};
            const auto int16At = [&](std::size_t at) {
                return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)));
            };
            std::array<fw::MsAdpcmState, 2> states{};
            for (std::size_t k = 0; k < ch; ++k) {
                // Only seven pairs exist, so a random predictor byte above 6 is clamped to the
                // last one.
                const std::size_t predictor = std::min<std::size_t>(p[k], 6);
                // For stereo the offsets work out as predictors at 0, deltas at 2, sample 1 at 6,
                // sample 2 at 10 and codes from 14.
                states[k] = {int16At(ch + k * 2), int16At(3 * ch + k * 2), int16At(5 * ch + k * 2),
                             Coefficient1[predictor], Coefficient2[predictor]};
            }
            for (std::size_t k = 0; k < ch; ++k) ms.push_back(static_cast<std::int16_t>(states[k].sample2));
            for (std::size_t k = 0; k < ch; ++k) ms.push_back(static_cast<std::int16_t>(states[k].sample1));
            for (std::size_t i = 7 * ch; i < n; ++i) {
                // The high nibble comes first. In stereo it is the left channel and the low one
                // the right; in mono both lines use the same state, as ch - 1 is 0, and the
                // nibbles are two successive samples, so the order of these calls matters.
                ms.push_back(WaveLoader::DecodeMsAdpcmNibble(states[0], p[i] >> 4));
                ms.push_back(WaveLoader::DecodeMsAdpcmNibble(states[ch - 1], p[i] & 0x0F));
            }
        }
        const auto msPcm = WaveLoader::ConvertMsAdpcmToPcm(data, 0, count, c.channels, c.blockAlign);
        ASSERT_EQ(msPcm.size(), ms.size() * 2);
        for (std::size_t i = 0; i < ms.size(); ++i) ASSERT_EQ(SampleAt(msPcm, i), ms[i]) << "MS-ADPCM sample " << i;
    }
}

// Giving the channels different predictors shows that each keeps its own coefficients and history.
// The 14 header bytes and two data bytes give 2 + 2 = 4 frames.
TEST(WaveLoader, MsAdpcmStereoBlockHeaderAndNibbles) {
    std::vector<std::uint8_t> block;
    block.push_back(0);  // left predictor 0: (256, 0)
    block.push_back(1);  // right predictor 1: (512, -256)
    for (int v : {16, 16, 100, 200, 50, 150}) WaveWriter::PutUInt16(block, static_cast<std::uint16_t>(v));
    block.push_back(0x1F);  // left +1, right -1
    block.push_back(0x00);
    const auto pcm = WaveLoader::ConvertMsAdpcmToPcm(block, 0, 16, 2, 16);
    ASSERT_EQ(pcm.size(), 4u * 2 * 2);
    EXPECT_EQ(SampleAt(pcm, 0), 50);   // left sample 2
    EXPECT_EQ(SampleAt(pcm, 1), 150);  // right sample 2
    EXPECT_EQ(SampleAt(pcm, 2), 100);
    EXPECT_EQ(SampleAt(pcm, 3), 200);
    EXPECT_EQ(SampleAt(pcm, 4), 116);                        // 100 + 16
    // The right channel predicts (102400 - 38400) / 256 = 250, and code -1 takes off one delta of
    // 16, leaving 234.
    EXPECT_EQ(SampleAt(pcm, 5), (200 * 512 - 150 * 256) / 256 - 16);
}

// Each kind of bad argument has its own exception type: zero block alignment, zero channels, and a
// range that leaves the buffer, as with offset 8 plus 64 bytes out of 64.
TEST(WaveLoader, AdpcmConvertersRejectBadLayout) {
    const std::vector<std::uint8_t> data(64, 0);
    EXPECT_THROW(WaveLoader::ConvertIma4ToPcm(data, 0, 64, 1, 0), fw::DivisionByZeroError);
    EXPECT_THROW(WaveLoader::ConvertMsAdpcmToPcm(data, 0, 64, 1, 0), fw::DivisionByZeroError);
    EXPECT_THROW(WaveLoader::ConvertIma4ToPcm(data, 0, 64, 0, 32), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(WaveLoader::ConvertIma4ToPcm(data, 8, 64, 1, 32), fw::ArgumentError);
    EXPECT_THROW(WaveLoader::ConvertMsAdpcmToPcm(data, -1, 8, 1, 32), fw::ArgumentError);
    // A block alignment too short for a header decodes to nothing rather than reading past it.
    EXPECT_TRUE(WaveLoader::ConvertMsAdpcmToPcm(data, 0, 64, 2, 12).empty());
}

// Samples are little-endian, so dropping the first byte of each three drops the least significant
// one: 0x332211 becomes 0x3322, without rounding.
TEST(WaveLoader, Convert24To16KeepsTheUpperBytes) {
    const std::vector<std::uint8_t> data = {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(WaveLoader::Convert24To16(data, 0, 6), (std::vector<std::uint8_t>{0x22, 0x33, 0xBB, 0xCC}));
    EXPECT_EQ(WaveLoader::Convert24To16(data, 3, 3), (std::vector<std::uint8_t>{0xBB, 0xCC}));
    // An empty range is an error here and not an empty result. The next two calls fail because 4
    // is not a multiple of 3 and because 3 + 6 passes the end.
    EXPECT_THROW(WaveLoader::Convert24To16(data, 0, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(WaveLoader::Convert24To16(data, 0, 4), fw::ArgumentError);
    EXPECT_THROW(WaveLoader::Convert24To16(data, 3, 6), fw::ArgumentError);
}

// Values are scaled by 32767 and cut towards zero, so 0.5 gives 16383 and not 16384. Clamping has
// to come before the integer conversion, since converting an out-of-range float or a NaN is
// undefined in C++; NaN is expected as silence.
TEST(WaveLoader, ConvertFloatTo16ClampsInsteadOfWrapping) {
    const auto data = FloatBytes({0.5f, -0.5f, 1.5f, -1.5f, 1.0f, std::nanf("")});
    const auto pcm = WaveLoader::ConvertFloatTo16(data, 0, static_cast<std::int32_t>(data.size()));
    ASSERT_EQ(pcm.size(), 12u);
    EXPECT_EQ(SampleAt(pcm, 0), 16383);
    EXPECT_EQ(SampleAt(pcm, 1), -16383);
    EXPECT_EQ(SampleAt(pcm, 2), 32767);
    EXPECT_EQ(SampleAt(pcm, 3), -32768);
    EXPECT_EQ(SampleAt(pcm, 4), 32767);
    EXPECT_EQ(SampleAt(pcm, 5), 0);
    EXPECT_THROW(WaveLoader::ConvertFloatTo16(data, 0, 0), fw::IndexOutOfRangeError);
    // Six bytes are not a whole number of 4-byte floats; the call after it runs 4 bytes past the
    // end.
    EXPECT_THROW(WaveLoader::ConvertFloatTo16(data, 0, 6), fw::ArgumentError);
    EXPECT_THROW(WaveLoader::ConvertFloatTo16(data, 4, 24), fw::ArgumentError);
}

TEST(WaveLoader, LoadsATableOfWaveFiles) {
    using Chunk = WaveWriter::Chunk;
    const std::vector<std::uint8_t> pcm16(400, 0x10);
    const auto ima = WaveWriter::ImaBlocks(2, 512, 3, 7);
    const auto ms = WaveWriter::MsAdpcmBlocks(1, 256, 2, 7);
    std::vector<std::uint8_t> samplesPerBlock;
    WaveWriter::PutUInt16(samplesPerBlock, 505);
    // This count is meant to differ from the computed one. The IMA file holds 3 * 505 = 1515
    // samples and must report 1234, whereas the float file carrying the same chunk must report 80
    // / 4 = 20, so the chunk counts for ADPCM only.
    std::vector<std::uint8_t> fact;
    WaveWriter::PutUInt32(fact, 1234);
    // The extra bytes are zero, yet 500 samples per block are expected, so that figure has to come
    // from the block alignment.
    std::vector<std::uint8_t> msExtra(32, 0);
    std::vector<std::uint8_t> msFact;
    WaveWriter::PutUInt32(msFact, 913);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        // The expected values stand in the order of the initializers below. Samples per block is 0
        // for uncompressed formats, and the sample count is per channel: 400 bytes of 16-bit
        // stereo are 100.
        int format, channels, rate, blockAlign, bits, samplesPerBlock, sampleCount;
        // Data is expected as stored. The 24-bit file keeps its 300 bytes although its format is
        // the 16-bit one, so the conversion is a separate step after loading.
        std::size_t dataSize;
    };
    const std::vector<Case> cases = {
        {"pcm8", WaveWriter::Simple(1, 1, 8000, 1, 8, std::vector<std::uint8_t>(101, 0x80)), 0x1100, 1, 8000, 1, 8, 0,
         101, 101},
        {"pcm16 stereo", WaveWriter::Simple(1, 2, 44100, 4, 16, pcm16), 0x1103, 2, 44100, 4, 16, 0, 100, 400},
        {"pcm24", WaveWriter::Simple(1, 1, 48000, 3, 24, std::vector<std::uint8_t>(300, 1)), 0x1101, 1, 48000, 3, 24,
         0, 100, 300},
        {"float", WaveWriter::Simple(3, 1, 22050, 4, 32, std::vector<std::uint8_t>(80, 0)), 0x10010, 1, 22050, 4, 32,
         0, 20, 80},
        {"fmt 18 with extra size 0",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(1, 1, 11025, 2, 16, std::vector<std::uint8_t>{}), {}},
                            Chunk{"data", pcm16, {}}}),
         0x1101, 1, 11025, 2, 16, 0, 200, 400},
        {"ima stereo with fmt 20, fact and LIST",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(17, 2, 22050, 512, 4, samplesPerBlock), {}},
                            Chunk{"fact", fact, {}}, Chunk{"LIST", {'I', 'N', 'F', 'O', 'x'}, {}},
                            Chunk{"data", ima, {}}}),
         0x1301, 2, 22050, 512, 4, 505, 1234, ima.size()},
        {"ms-adpcm with fact: the padding of the last block is not counted",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(2, 1, 22050, 256, 4, msExtra), {}},
                            Chunk{"fact", msFact, {}}, Chunk{"data", ms, {}}}),
         0x1302, 1, 22050, 256, 4, 500, 913, ms.size()},
        {"ms-adpcm with coefficient table and odd chunk",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(2, 1, 22050, 256, 4, msExtra), {}},
                            Chunk{"junk", {1, 2, 3}, {}}, Chunk{"data", ms, {}}}),
         0x1302, 1, 22050, 256, 4, 500, 1000, ms.size()},
        // As sox writes 24-bit stereo and ffmpeg writes float: the extensible header names the sub-format.
        {"extensible pcm24 stereo",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::ExtensibleFormatBody(1, 2, 48000, 6, 24, 3), {}},
                            Chunk{"data", std::vector<std::uint8_t>(600, 1), {}}}),
         0x1103, 2, 48000, 6, 24, 0, 100, 600},
        {"extensible float mono with fact",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::ExtensibleFormatBody(3, 1, 44100, 4, 32, 4), {}},
                            Chunk{"fact", fact, {}}, Chunk{"data", std::vector<std::uint8_t>(80, 0), {}}}),
         0x10010, 1, 44100, 4, 32, 0, 20, 80},
        {"fmt larger than its fields",
         WaveWriter::Write({Chunk{"fmt ", [] {
                                      auto body = WaveWriter::FormatBody(1, 1, 8000, 2, 16, std::vector<std::uint8_t>{});
                                      // The loader has to move on by the chunk's size and not by
                                      // the fields it knows, or these bytes would be taken for the
                                      // next chunk header.
                                      body.insert(body.end(), {9, 9, 9, 9, 9});  // beyond the extra size: skipped
                                      return body;
                                  }(), {}},
                            Chunk{"data", {1, 2, 3, 4}, {}}}),
         0x1101, 1, 8000, 2, 16, 0, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::WaveLoadResult r = LoadBytes(c.file);
        EXPECT_EQ(r.format, c.format);
        EXPECT_EQ(r.channels, c.channels);
        EXPECT_EQ(r.frequency, c.rate);
        EXPECT_EQ(r.blockAlign, c.blockAlign);
        EXPECT_EQ(r.bitsPerSample, c.bits);
        EXPECT_EQ(r.samplesPerBlock, c.samplesPerBlock);
        EXPECT_EQ(r.sampleCount, c.sampleCount);
        EXPECT_EQ(r.data.size(), c.dataSize);
    }
}

// Two outcomes are kept apart: running out of bytes gives EndOfDataError, while contents that are
// present but unacceptable give an argument or not-supported error.
TEST(WaveLoader, RejectsBrokenWaveFilesWithClearErrors) {
    using Chunk = WaveWriter::Chunk;
    const auto fmt16 = WaveWriter::FormatBody(1, 1, 8000, 2, 16);
    const std::vector<std::uint8_t> data(8, 0);
    auto truncated = WaveWriter::Simple(1, 1, 8000, 2, 16, data);
    // The header still promises 8 data bytes, but only 5 remain.
    truncated.resize(truncated.size() - 3);
    auto badRiff = WaveWriter::Simple(1, 1, 8000, 2, 16, data);
    badRiff[0] = 'X';
    auto badWave = WaveWriter::Simple(1, 1, 8000, 2, 16, data);
    // The WAVE mark starts at byte 8, after the RIFF mark and the 4-byte size.
    badWave[8] = 'X';
    auto foreignGuid = WaveWriter::ExtensibleFormatBody(1, 1, 8000, 2, 16, 4);
    // Only the last GUID byte changes, so the leading tag still says PCM and the loader must
    // compare the rest as well.
    foreignGuid.back() ^= 0xFF;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool endOfData;  // otherwise a format error
    };
    // The third chunk field overrides the size written to the file. 0xFFFFFFF0 is -16 as a signed
    // 32-bit number and so a format error, while 0x7FFFFFF0 is a valid size that the file cannot
    // fill. The IMA stereo alignment of 18 fails because 9 bytes per channel leave 5 after the
    // header, not a multiple of 4.
    const std::vector<Case> cases = {
        {"empty", {}, true},
        {"bad RIFF", badRiff, false},
        {"bad WAVE", badWave, false},
        {"truncated data", truncated, true},
        {"no data chunk", WaveWriter::Write({Chunk{"fmt ", fmt16, {}}}), true},
        {"negative chunk size", WaveWriter::Write({Chunk{"fmt ", fmt16, {}}, Chunk{"LIST", {}, 0xFFFFFFF0u}}), false},
        {"huge chunk size", WaveWriter::Write({Chunk{"fmt ", fmt16, {}}, Chunk{"LIST", {}, 0x7FFFFFF0u}}), true},
        {"huge data size", WaveWriter::Write({Chunk{"fmt ", fmt16, {}}, Chunk{"data", data, 0x7FFFFFF0u}}), true},
        {"short fmt", WaveWriter::Write({Chunk{"fmt ", {1, 0, 1, 0}, {}}, Chunk{"data", data, {}}}), false},
        {"data before fmt", WaveWriter::Write({Chunk{"data", data, {}}}), false},
        {"zero channels", WaveWriter::Simple(1, 0, 8000, 2, 16, data), false},
        {"zero rate", WaveWriter::Simple(1, 1, 0, 2, 16, data), false},
        {"zero bits", WaveWriter::Simple(1, 1, 8000, 2, 0, data), false},
        {"ima zero block align", WaveWriter::Simple(17, 1, 8000, 0, 4, data), false},
        {"ms-adpcm block below its header", WaveWriter::Simple(2, 2, 8000, 12, 4, data), false},
        {"ima stereo block of partial groups", WaveWriter::Simple(17, 2, 8000, 18, 4, data), false},
        {"float of 16 bits", WaveWriter::Simple(3, 1, 8000, 2, 16, data), false},
        {"unknown tag", WaveWriter::Simple(85, 1, 8000, 2, 16, data), false},
        {"extensible of an ADPCM sub-format",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::ExtensibleFormatBody(17, 1, 8000, 256, 4, 4), {}},
                            Chunk{"data", data, {}}}),
         false},
        {"extensible with a foreign GUID", WaveWriter::Write({Chunk{"fmt ", foreignGuid, {}}, Chunk{"data", data, {}}}),
         false},
        {"extensible fmt of 18 bytes",
         WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(0xFFFE, 1, 8000, 2, 16, std::vector<std::uint8_t>{}), {}},
                            Chunk{"data", data, {}}}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.endOfData) {
            EXPECT_THROW(LoadBytes(c.file), fw::EndOfDataError);
        } else {
            // EndOfDataError is caught ahead of the other two so that it is reported and never
            // taken for a format error. An exception of another type leaves the test and fails it.
            try {
                LoadBytes(c.file);
                ADD_FAILURE() << "accepted";
            } catch (const fw::EndOfDataError&) {
                ADD_FAILURE() << "end of data instead of a format error";
            } catch (const fw::ArgumentError&) {
            } catch (const fw::NotSupportedError&) {
            }
        }
    }
}

// The sub-format GUIDs written out byte by byte, as they stand in files.
TEST(WaveLoader, ExtensibleSubFormatTakesThePcmAndFloatGuids) {
    // The first four bytes are the format tag in little-endian order; the other twelve are the
    // same for the whole family of wave sub-formats.
    const std::vector<std::uint8_t> pcm{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    std::vector<std::uint8_t> ieeeFloat = pcm;
    ieeeFloat[0] = 0x03;
    EXPECT_EQ(WaveLoader::ExtensibleSubFormat(pcm), 1);
    EXPECT_EQ(WaveLoader::ExtensibleSubFormat(ieeeFloat), 3);
    // The GUID fills the last 16 of the 40 bytes, from offset 24. Checking it against the literal
    // bytes keeps the writer and the loader from sharing the same mistake unnoticed.
    const auto written = WaveWriter::ExtensibleFormatBody(3, 1, 8000, 4, 32, 4);  // guards the writer
    ASSERT_EQ(written.size(), 40u);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin() + 24, written.end()), ieeeFloat);
    std::vector<std::uint8_t> alaw = pcm;
    alaw[0] = 0x06;
    std::vector<std::uint8_t> highTag = pcm;
    highTag[2] = 0x01;  // tag 0x10001: not PCM although its low half is
    std::vector<std::uint8_t> otherFamily = pcm;
    otherFamily[6] = 0x11;
    // The last entry is the PCM GUID cut to 15 bytes, so the length is checked as well as the
    // contents.
    for (const auto& guid : {alaw, highTag, otherFamily, std::vector<std::uint8_t>(pcm.begin(), pcm.end() - 1)}) {
        EXPECT_THROW(WaveLoader::ExtensibleSubFormat(guid), fw::AudioFormatError);
    }
}

TEST(WaveLoader, LoadsFromAStreamThatCannotSeek) {
    // A pipe-like stream: tellg fails, so chunk skipping reads and drops.
    class NoSeekBuf : public std::streambuf {
    public:
        // The buffer owns its bytes because the read area set here points straight into them; once
        // it is used up, the inherited behaviour reports end of file.
        explicit NoSeekBuf(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
            char* begin = reinterpret_cast<char*>(bytes_.data());
            setg(begin, begin, begin + bytes_.size());
        }
    protected:
        pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
    private:
        std::vector<std::uint8_t> bytes_;
    };
    using Chunk = WaveWriter::Chunk;
    // The 5000-byte chunk between format and data has to be read through, and the right four bytes
    // afterwards show that the skip ended at the exact position.
    NoSeekBuf buf(WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(1, 1, 8000, 2, 16), {}},
                                     Chunk{"LIST", std::vector<std::uint8_t>(5000, 7), {}},
                                     Chunk{"data", {1, 0, 2, 0}, {}}}));
    std::istream stream(&buf);
    const auto r = WaveLoader::Load(stream);
    EXPECT_EQ(r.data, (std::vector<std::uint8_t>{1, 0, 2, 0}));
    // Without seeking, the loader cannot compare the claimed size with the stream's length, so it
    // has to notice the end while reading.
    NoSeekBuf lying(WaveWriter::Write({Chunk{"fmt ", WaveWriter::FormatBody(1, 1, 8000, 2, 16), {}},
                                       Chunk{"data", {1, 0}, 0x7FFFFFF0u}}));
    std::istream lyingStream(&lying);
    EXPECT_THROW(WaveLoader::Load(lyingStream), fw::EndOfDataError);
}

TEST(WaveFileBuilder, WrapsPcmInAWaveFileTheLoaderReads) {
    const std::vector<std::uint8_t> data = {1, 2, 3, 4};
    const auto file = fw::WaveFileBuilder::FromPcm16(data, 22050, 2);
    // A 44-byte header plus 4 data bytes. The size field at offset 4 leaves out the first 8 bytes,
    // hence 40.
    ASSERT_EQ(file.size(), 48u);
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (file[at + 3] << 24));
    };
    EXPECT_EQ(u32(4), 40u);
    // Bytes per second: two channels of two bytes make a frame of 4, which is also the block
    // alignment at offset 32.
    EXPECT_EQ(u32(28), 4u * 22050u);
    EXPECT_EQ(file[32], 4);
    const auto r = LoadBytes(file);
    EXPECT_EQ(r.format, 0x1103);
    // Four bytes of 16-bit stereo are a single frame, so the count is 1 and not 2.
    EXPECT_EQ(r.sampleCount, 1);
    EXPECT_EQ(r.data, data);
}

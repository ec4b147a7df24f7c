/*
 * Checks the reader that turns the bytes of a RIFF wave file into channels, sample rate and raw
 * 16-bit sample data. Files are built in memory by the writers, with chunks in a chosen order and,
 * where needed, with false sizes. The refusals come in two kinds: files with a broken structure
 * give the bad-file result, while well-formed files in an encoding the reader does not take give
 * the format result.
 */
#include "platform/audiokit/WaveReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audiokit/KitError.h"
#include "tools/writers/WaveWriter.h"
#include "tools/writers/AudioBankWriter.h"

namespace platform::audiokit {
namespace {

using testsupport::WaveWriter;

// Returns 2 bytes per sample, so 100 mono frames make 200 bytes. The content is arbitrary, as the
// cases using it are about structure.
std::vector<std::uint8_t> Pcm16(int frames, int channels) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(frames * channels * 2), 0x11);
}

TEST(WaveReader, ReadsMonoAndStereo16BitPcm) {
    const std::vector<std::int16_t> samples = {1, -2, 300, -32768, 32767, 0};
    const WaveSound mono = WaveReader::Read(testsupport::AudioBankWriter::Wave(1, 22050, samples));
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 22050);
    EXPECT_EQ(mono.FrameCount(), 6);
    ASSERT_EQ(mono.data.size(), 12u);
    // The samples stay in the little-endian byte order of the file: the second one, -2, is FFFE,
    // stored as FE and then FF. In stereo the same six samples make only three frames.
    EXPECT_EQ(mono.data[2], 0xFE);
    EXPECT_EQ(mono.data[3], 0xFF);
    const WaveSound stereo = WaveReader::Read(testsupport::AudioBankWriter::Wave(2, 48000, samples));
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.FrameCount(), 3);
}

// The LIST body has an odd length of 3, and RIFF pads chunks to an even length, so a reader that
// ignores the pad byte would look for the next chunk one byte too early. The 10 data bytes hold
// two whole frames of 4 bytes, and the remaining 2 are dropped.
TEST(WaveReader, SkipsOtherChunksWithTheirPadAndDropsAPartialLastFrame) {
    const std::vector<std::uint8_t> bytes = WaveWriter::Write({
        {"LIST", {1, 2, 3}, std::nullopt},
        {"fmt ", WaveWriter::FormatBody(1, 2, 44100, 4, 16), std::nullopt},
        {"data", std::vector<std::uint8_t>(10, 0x22), std::nullopt},
    });
    const WaveSound sound = WaveReader::Read(bytes);
    EXPECT_EQ(sound.FrameCount(), 2);
    EXPECT_EQ(sound.data.size(), 8u);
}

TEST(WaveReader, RefusesMalformedAndUnsupportedFiles) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        AudioKitResult result;
    };
    std::vector<std::uint8_t> truncated = WaveWriter::Simple(1, 1, 22050, 2, 16, Pcm16(100, 1));
    // Only the end of the file is cut off. The sizes in the headers still promise the removed 10
    // bytes.
    truncated.resize(truncated.size() - 10);
    std::vector<std::uint8_t> riffTooShort = WaveWriter::Simple(1, 1, 22050, 2, 16, Pcm16(100, 1));
    // Bytes 4 to 7 hold the RIFF size, lowest byte first, counted from byte 8. A size of 20 ends
    // at byte 28, while the body of the fmt chunk covers bytes 20 to 35.
    riffTooShort[4] = 20;  // the RIFF chunk ends inside the fmt chunk
    riffTooShort[5] = riffTooShort[6] = riffTooShort[7] = 0;
    std::vector<std::uint8_t> riffTooSmall = WaveWriter::Simple(1, 1, 22050, 2, 16, Pcm16(100, 1));
    // The WAVE form type alone takes 4 bytes, so a size of 1 cannot even contain it. A reader that
    // subtracts the 4 without checking would get a negative or wrapped length.
    riffTooSmall[4] = 1;  // ends before the WAVE form it carries
    riffTooSmall[5] = riffTooSmall[6] = riffTooSmall[7] = 0;
    // The third value of a chunk replaces the size written in its header, so 1000 stands there
    // over 8 real bytes. In the false block align case, 3 contradicts one channel of 2 bytes. The
    // format cases keep their block align consistent, as in 3 channels * 2 bytes = 6, so that they
    // are not refused as broken files instead.
    const Case cases[] = {
        {"nothing", {}, AUDIOKIT_ERR_FILE_BAD},
        {"RIFF size smaller than its form", riffTooSmall, AUDIOKIT_ERR_FILE_BAD},
        {"not RIFF", std::vector<std::uint8_t>(64, 'x'), AUDIOKIT_ERR_FILE_BAD},
        {"truncated data", truncated, AUDIOKIT_ERR_FILE_BAD},
        {"RIFF size cuts the chunks", riffTooShort, AUDIOKIT_ERR_FILE_BAD},
        {"data before fmt",
         WaveWriter::Write({{"data", Pcm16(4, 1), std::nullopt},
                            {"fmt ", WaveWriter::FormatBody(1, 1, 22050, 2, 16), std::nullopt}}),
         AUDIOKIT_ERR_FILE_BAD},
        {"no data", WaveWriter::Write({{"fmt ", WaveWriter::FormatBody(1, 1, 22050, 2, 16), std::nullopt}}),
         AUDIOKIT_ERR_FILE_BAD},
        {"empty data", WaveWriter::Simple(1, 1, 22050, 2, 16, {}), AUDIOKIT_ERR_FILE_BAD},
        {"short fmt", WaveWriter::Write({{"fmt ", std::vector<std::uint8_t>(12, 0), std::nullopt}}),
         AUDIOKIT_ERR_FILE_BAD},
        {"data chunk longer than the file",
         WaveWriter::Write({{"fmt ", WaveWriter::FormatBody(1, 1, 22050, 2, 16), std::nullopt},
                            {"data", Pcm16(4, 1), 1000u}}),
         AUDIOKIT_ERR_FILE_BAD},
        {"block align that lies", WaveWriter::Simple(1, 1, 22050, 3, 16, Pcm16(4, 1)), AUDIOKIT_ERR_FILE_BAD},
        {"8-bit", WaveWriter::Simple(1, 1, 22050, 1, 8, std::vector<std::uint8_t>(8, 0x80)), AUDIOKIT_ERR_FORMAT},
        {"ADPCM", WaveWriter::Simple(2, 1, 22050, 256, 4, std::vector<std::uint8_t>(256, 0)), AUDIOKIT_ERR_FORMAT},
        {"three channels", WaveWriter::Simple(1, 3, 22050, 6, 16, Pcm16(4, 3)), AUDIOKIT_ERR_FORMAT},
        {"rate too low", WaveWriter::Simple(1, 1, 4000, 2, 16, Pcm16(4, 1)), AUDIOKIT_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        try {
            WaveReader::Read(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const KitError& error) {
            EXPECT_EQ(error.Result(), c.result) << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace platform::audiokit

/*
 * Runs the packer as a separate program and loads what it wrote with the engine's own asset
 * manager, so tool and loader are tested against each other. The font tests build a PNG sheet and
 * a glyph table, the sound tests wave files, all in a temporary bundle folder. Accepted input is
 * checked down to pixels, glyph metrics or audible output. For refused input only the exit status
 * counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstance.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/base/Ticks.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/framework/audio/LoopbackAudio.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/writers/WaveWriter.h"

namespace {

// Binary mode writes the line ends as given. The stream closes on return, so the text is on disk
// before the packer starts.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Returns the status from std::system, where 0 means the packer succeeded. The arguments reach the
// shell unquoted, so paths must not contain spaces. Error output is dropped because many calls are
// meant to fail.
int Pack(const std::string& arguments) {
    const std::string command = std::string(STONEWAKE_TEXPACK) + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

class FontPackerTool : public testsupport::ContentDeviceFixture {};

TEST_F(FontPackerTool, PacksASheetAndGlyphTableIntoAFont) {
    std::vector<std::uint8_t> pixels(6 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A varied pattern that also gives uneven alpha values, so the comparison at the end would
        // notice colours multiplied by alpha, swapped channels or shifted rows.
        pixels[i] = static_cast<std::uint8_t>(i * 9 + 1);
    }
    const std::string png = bundle_.Path() + "/sheet.png";
    ASSERT_NE(stbi_write_png(png.c_str(), 6, 2, 4, pixels.data(), 6 * 4), 0);
    const std::string table = bundle_.Path() + "/glyphs.txt";
    WriteText(table,
              "# two letters and a fallback, out of order\n"
              "line-spacing 14\n"
              "spacing 1.5\n"
              "default 0x3F\n"
              "glyph 66 2 0 2 2  0 1 2 2  0.5 2 0.25\n"
              "glyph 65 0 0 2 2  0 0 2 2  0 2 0\n"
              "glyph 63 4 0 2 2  0 0 2 2  0 2 0\n");

    // The option carries its own trailing space because it is pasted straight in front of the next
    // argument.
    for (const char* options : {"", "--lz4 "}) {
        SCOPED_TRACE(options);
        // Each pass gets its own asset name, so the second Load cannot be answered with the font
        // from the first.
        const std::string name = std::string("font") + (std::string(options).empty() ? "a" : "b");
        const std::string output = bundle_.Path() + "/" + name + ".asset";
        ASSERT_EQ(Pack(std::string("font ") + options + png + " " + table + " " + output), 0);
        const auto font = manager_->Load<std::shared_ptr<fw::GlyphFont>>(name);
        // The table lists 66, 65 and 63, and the font must hold them in ascending order, which is
        // why B is found at index 2 below.
        EXPECT_EQ(font->GetCharacters(), (std::vector<char16_t>{u'?', u'A', u'B'}));
        EXPECT_EQ(font->GetDefaultCharacter(), std::optional<char16_t>(u'?'));
        EXPECT_EQ(font->GetLineSpacing(), 14);
        EXPECT_EQ(font->GetSpacing(), 1.5f);
        const fw::GlyphRecord& b = font->GetGlyphRecords()[2];
        // From the line for glyph 66: the first four numbers after the code are the place in the
        // sheet, the next four the cropping, and the last three hold the left bearing 0.5 and the
        // right bearing 0.25 around the width.
        EXPECT_EQ(b.BoundsInTexture, (fw::IntRect{2, 0, 2, 2}));
        EXPECT_EQ(b.Cropping, (fw::IntRect{0, 1, 2, 2}));
        EXPECT_EQ(b.LeftBearing, 0.5f);
        EXPECT_EQ(b.RightBearing, 0.25f);
        std::vector<std::uint8_t> back(pixels.size());
        font->GetTexture()->ReadData(std::span<std::uint8_t>(back));
        EXPECT_EQ(back, pixels);
    }
}

TEST_F(FontPackerTool, RefusesBrokenGlyphTables) {
    // The sheet is 4 by 4, so the glyph at x 3 with width 2 would end at 5, beyond its edge.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    const std::string png = bundle_.Path() + "/sheet.png";
    ASSERT_NE(stbi_write_png(png.c_str(), 4, 4, 4, pixels.data(), 4 * 4), 0);
    // A correct glyph line has twelve numbers after the keyword. Each entry breaks a single rule,
    // so that a refusal can be traced to it.
    const std::vector<std::string> tables{
        "",                                                    // no glyphs
        "glyph 65 0 0 2 2 0 0 2 2 0 2\n",                      // a field short
        "glyph 65 0 0 2 2 0 0 2 2 0 2 0 9\n",                  // a field too many
        "glyph 70000 0 0 2 2 0 0 2 2 0 2 0\n",                 // beyond 16 bits
        "glyph 65 0 0 2 2 0 0 2 2 0 2 0\nglyph 65 2 0 2 2 0 0 2 2 0 2 0\n",  // twice
        "default 66\nglyph 65 0 0 2 2 0 0 2 2 0 2 0\n",        // fallback without a glyph
        "glyph 65 3 0 2 2 0 0 2 2 0 2 0\n",                    // outside the sheet
        "kerning 1\n",                                         // unknown entry
    };
    const std::string table = bundle_.Path() + "/glyphs.txt";
    for (const std::string& text : tables) {
        SCOPED_TRACE(text);
        WriteText(table, text);
        EXPECT_NE(Pack("font " + png + " " + table + " " + bundle_.Path() + "/out.asset"), 0);
    }
    // The table is left out altogether, so the packer gets too few arguments.
    EXPECT_NE(Pack("font " + png + " " + bundle_.Path() + "/out.asset"), 0);
}

class SoundPackerTool : public LoopbackAudio {
protected:
    testsupport::AssetBundleFolder bundle_;
    fw::ServiceRegistry services_;
};

TEST_F(SoundPackerTool, PacksAWaveFileIntoASoundThatPlays) {
    // 22050 frames at 44100 per second are the 500 milliseconds expected below. The constant 8192
    // is a quarter of the 16-bit range, well above the 0.1 asked of each channel.
    const std::vector<std::uint8_t> samples = ConstantPcm(22050, 8192, 2);
    std::vector<testsupport::WaveWriter::Chunk> chunks{
        {"fmt ", testsupport::WaveWriter::FormatBody(1, 2, 44100, 4, 16), std::nullopt},
        {"LIST", {1, 2, 3}, std::nullopt},  // an odd chunk before the data, padded
        {"data", samples, std::nullopt},
    };
    const std::vector<std::uint8_t> wave = testsupport::WaveWriter::Write(chunks);
    const std::string path = bundle_.Path() + "/hit.wav";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the packer reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()),
                                                static_cast<std::streamsize>(wave.size()));
    ASSERT_EQ(Pack("sound --lz4 " + path + " " + bundle_.Path() + "/hit.asset"), 0);

    fw::AssetManager manager(&services_);
    const auto sound = manager.Load<std::shared_ptr<fw::SoundClip>>("hit");
    EXPECT_EQ(sound->Duration(), 500 * fw::TicksPerMillisecond);
    sound->CreateInstance()->Play();
    const Level level = MeanLevel(Render(1024), 256);
    EXPECT_GT(level.left, 0.1);
    EXPECT_GT(level.right, 0.1);
    manager.Dispose();

    const std::string text = bundle_.Path() + "/not.wav";
    // Ends right after the name of the format chunk, before its size, so there is neither a format
    // nor any data.
    WriteText(text, "RIFF....WAVEfmt ");
    EXPECT_NE(Pack("sound " + text + " " + bundle_.Path() + "/not.asset"), 0);
}

// sox writes 24-bit and ffmpeg float waves with the extensible header: the packer keeps their samples
// under the sub-format's own tag, and refuses a sub-format the sound layer cannot play.
TEST_F(SoundPackerTool, PacksAnExtensibleWaveByItsSubFormat) {
    using testsupport::WaveWriter;
    std::vector<std::uint8_t> samples;
    // 0x3F000000 is 0.5 as a 32-bit float. 4410 mono samples at 44100 per second last 100
    // milliseconds.
    for (int i = 0; i < 4410; ++i) WaveWriter::PutUInt32(samples, 0x3F000000u);  // 0.5
    // Writes the same samples under a given format and returns the packer's status, so only the
    // format body differs between the three calls.
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& format) {
        const std::vector<std::uint8_t> wave = WaveWriter::Write({{"fmt ", format, {}}, {"data", samples, {}}});
        const std::string path = bundle_.Path() + "/" + name + ".wav";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()),
                                                    static_cast<std::streamsize>(wave.size()));
        return Pack("sound " + path + " " + bundle_.Path() + "/" + name + ".asset");
    };
    // Sub-format 3 is IEEE float, with one channel and 4 bytes per frame.
    ASSERT_EQ(write("float", WaveWriter::ExtensibleFormatBody(3, 1, 44100, 4, 32, 4)), 0);
    fw::AssetManager manager(&services_);
    const auto sound = manager.Load<std::shared_ptr<fw::SoundClip>>("float");
    EXPECT_EQ(sound->Duration(), 100 * fw::TicksPerMillisecond);
    sound->CreateInstance()->Play();
    const Level level = MeanLevel(Render(1024), 256);
    EXPECT_GT(level.left, 0.1);
    manager.Dispose();

    EXPECT_NE(write("adpcm", WaveWriter::ExtensibleFormatBody(17, 1, 44100, 256, 4, 4)), 0);
    auto shortFormat = WaveWriter::ExtensibleFormatBody(3, 1, 44100, 4, 32, 4);
    // The extensible body has 40 bytes, with the 16-byte sub-format starting at 24. Cutting it to
    // 30 leaves the sub-format incomplete, and the packer must refuse it.
    shortFormat.resize(30);
    EXPECT_NE(write("short", shortFormat), 0);
}

}  // namespace

/*
 * Checks the reading of wave bank files and the life of a loaded bank. The CueWaveBankFormat tests
 * need no engine: a writer produces bytes, and the static readers turn them into formats and a
 * layout, or raise the format error. The CueWaveBank tests build banks on an engine and follow
 * their registration by name, the instances they hand out, and what disposal and destruction undo.
 * The last test reads a bank from a file in the streaming form, which checks its arguments but
 * does not yet play.
 */
#include "framework/audio/CueWaveBank.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "framework/audio/CueErrors.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstance.h"
#include "framework/base/Ticks.h"
#include "framework/content/BundleStreamOpener.h"
#include "tests/framework/audio/CueFixture.h"

using testsupport::WaveBankWriter;

// Sets up an engine alone, with no wave or sound bank, so a test decides which banks are
// registered.
class CueWaveBank : public CueFixture {
protected:
    void SetUp() override {
        CueFixture::SetUp();
        testsupport::CueSettingsWriter settings;
        // The engine is given a span, so the bytes are kept in a member and not in a temporary.
        settingsBytes = settings.Write();
        engine = std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(settingsBytes));
    }

    std::unique_ptr<fw::CueWaveBank> Make(const WaveBankWriter& writer) {
        // These bytes are gone when Make returns, so the bank must have taken what it needs by the
        // end of its constructor.
        const std::vector<std::uint8_t> bytes = writer.Write();
        return std::make_unique<fw::CueWaveBank>(engine, bytes, "bank.wavebank");
    }
};

TEST(CueWaveBankFormat, DecodesPackedFormatsByVersion) {
    // The fields are packed differently in version 1, so the version is needed both to pack and to
    // unpack; decoding with the wrong one would mix up the bits.
    const fw::WaveFormat v1 = fw::CueWaveBank::DecodeFormat(WaveBankWriter::Format(1, 2, 22050, 36, 1), 1);
    EXPECT_EQ(v1.Codec, 1);
    EXPECT_EQ(v1.Channels, 2);
    EXPECT_EQ(v1.SampleRate, 22050);
    EXPECT_EQ(v1.BlockAlign, 36);
    const fw::WaveFormat v44 = fw::CueWaveBank::DecodeFormat(WaveBankWriter::Format(2, 1, 44100, 70), 44);
    EXPECT_EQ(v44.Codec, 2);
    EXPECT_EQ(v44.Channels, 1);
    EXPECT_EQ(v44.SampleRate, 44100);
    EXPECT_EQ(v44.BlockAlign, 70);
}

TEST(CueWaveBankFormat, LayoutOfEachVersion) {
    // The header starts with a signature and a version word, 8 bytes, followed by 8 bytes for each
    // region: 4 regions take 32 bytes and 5 take 40. The second version word makes the first part
    // 12 bytes. The bank's name is not part of this size.
    struct Case {
        std::int32_t version;
        std::size_t headerSize;
    };
    // Versions 2 and 3: 16-byte name, 4 regions; 4 and up: 64-byte name, 5 regions; 42 and up: a
    // second version word.
    for (const Case c : {Case{1, 8 + 32}, Case{2, 8 + 32}, Case{3, 8 + 32}, Case{4, 8 + 40}, Case{43, 12 + 40}}) {
        WaveBankWriter writer;
        writer.version = c.version;
        writer.name = "Named";
        writer.entries = {WaveBankWriter::Pcm({1, 2, 3}, 8000, c.version), WaveBankWriter::Pcm({4, 5}, 8000, c.version)};
        EXPECT_EQ(writer.HeaderSize(), c.headerSize);
        const std::vector<std::uint8_t> bytes = writer.Write();
        const fw::WaveBankLayout layout = fw::CueWaveBank::ReadLayout(bytes);
        EXPECT_EQ(layout.Version, c.version);
        EXPECT_EQ(layout.Name, "Named");
        ASSERT_EQ(layout.Entries.size(), 2u) << c.version;
        EXPECT_EQ(layout.Entries[0].FileOffset, 0);
        // Samples are 16 bits wide, so 3 of them take 6 bytes and the 2 of the next entry take 4.
        // Together they are the 10 bytes at the end of the file.
        EXPECT_EQ(layout.Entries[0].FileLength, 6);
        EXPECT_EQ(layout.Entries[1].FileOffset, 6);
        EXPECT_EQ(layout.Entries[1].FileLength, 4);
        EXPECT_EQ(layout.PlayRegionOffset, static_cast<std::int64_t>(bytes.size()) - 10);
    }
}

TEST(CueWaveBankFormat, CompactEntriesTakeTheirLengthsFromTheNextEntry) {
    WaveBankWriter writer;
    writer.compact = true;
    writer.alignment = 2048;
    writer.compactFormat = WaveBankWriter::Format(0, 1, 44100, 2);
    // The first entry's 3000 bytes do not fit one block of 2048, so the second starts at 2 * 2048
    // = 4096. A compact entry stores no length, so the first one is read as 4096 bytes, padding
    // included.
    writer.entries = {{0, std::vector<std::uint8_t>(3000, 1)}, {0, std::vector<std::uint8_t>(100, 2)}};
    const std::vector<std::uint8_t> bytes = writer.Write();
    const fw::WaveBankLayout layout = fw::CueWaveBank::ReadLayout(bytes);
    ASSERT_EQ(layout.Entries.size(), 2u);
    EXPECT_EQ(layout.Entries[0].FileOffset, 0);
    EXPECT_EQ(layout.Entries[1].FileOffset, 4096);
    EXPECT_EQ(layout.Entries[0].FileLength, 4096);
    EXPECT_EQ(layout.Entries[1].FileLength, 100);  // the play region's length minus 4096
    // Compact entries have no format of their own; they take the bank's, though the writer was
    // given 0 for them.
    EXPECT_EQ(layout.Entries[1].Format, writer.compactFormat);
}

TEST(CueWaveBankFormat, ZeroPlayRegionOffsetMeansRightAfterTheEntryTable) {
    WaveBankWriter writer;
    writer.zeroPlayRegionOffset = true;
    // Four samples of 2 bytes make a play region of 8 bytes at the end of the file, which is where
    // the stored 0 has to lead.
    writer.entries = {WaveBankWriter::Pcm({7, 7, 7, 7}, 8000)};
    const std::vector<std::uint8_t> bytes = writer.Write();
    EXPECT_EQ(fw::CueWaveBank::ReadLayout(bytes).PlayRegionOffset, static_cast<std::int64_t>(bytes.size()) - 8);
}

TEST(CueWaveBankFormat, EntriesAreSteppedByTheStoredElementSize) {
    WaveBankWriter writer;
    // Stepping by the 24 bytes the reader uses would start the second entry inside the first one's
    // padding and give a wrong offset and length.
    writer.elementSize = 32;  // 8 bytes beyond what the reader takes
    writer.entries = {WaveBankWriter::Pcm({1, 1}, 8000), WaveBankWriter::Pcm({2, 2, 2}, 8000)};
    const std::vector<std::uint8_t> bytes = writer.Write();
    const fw::WaveBankLayout layout = fw::CueWaveBank::ReadLayout(bytes);
    EXPECT_EQ(layout.Entries[1].FileOffset, 4);
    EXPECT_EQ(layout.Entries[1].FileLength, 6);
}

TEST(CueWaveBankFormat, BadFilesRaiseTheFormatError) {
    // A case spoils the bank in one of two places, or in both: change alters the writer before the
    // bytes are made, and corrupt alters the finished bytes, for damage the writer would not
    // produce itself.
    struct Case {
        const char* what;
        std::function<void(WaveBankWriter&)> change;
        std::function<void(std::vector<std::uint8_t>&)> corrupt;
    };
    // The entry count is 4 bytes into the bank data, hence header + 4 below. The offset is taken
    // from a default writer, so it holds only while no case changes the version.
    const std::size_t header = WaveBankWriter().HeaderSize();  // bank data starts here
    const std::vector<Case> cases = {
        {"signature", [](WaveBankWriter& w) { w.signature = 0x46464952; }, nullptr},
        {"element size 2", [](WaveBankWriter& w) { w.elementSize = 2; }, nullptr},
        {"entry count past the file", nullptr,
         [&](std::vector<std::uint8_t>& b) { testsupport::PutUInt32At(b, header + 4, 100000); }},
        {"negative entry count", nullptr,
         [&](std::vector<std::uint8_t>& b) { testsupport::PutUInt32At(b, header + 4, 0xFFFFFFFFu); }},
        {"entry past the play region", [](WaveBankWriter& w) { w.entries[0].data.resize(2); },
         [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
        {"bank data outside", nullptr, [](std::vector<std::uint8_t>& b) { testsupport::PutUInt32At(b, 12, 1u << 31); }},
        {"truncated", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(20); }},
    };
    for (const Case& c : cases) {
        WaveBankWriter writer;
        writer.entries = {WaveBankWriter::Pcm({1, 2, 3, 4}, 8000)};
        // An empty std::function throws when it is called, so the unused hook of a case has to be
        // skipped.
        if (c.change) c.change(writer);
        std::vector<std::uint8_t> bytes = writer.Write();
        if (c.corrupt) c.corrupt(bytes);
        EXPECT_THROW(fw::CueWaveBank::ReadLayout(bytes), fw::CueFormatError) << c.what;
    }
}

TEST_F(CueWaveBank, LoadsEveryEntryAsAClipAndRegistersByName) {
    const auto bank = Make(DefaultWaves());
    EXPECT_TRUE(bank->IsPrepared());
    EXPECT_EQ(bank->Name(), "Waves");
    ASSERT_EQ(bank->EntryCount(), 3u);
    EXPECT_EQ(bank->Clip(1)->Duration(), fw::TicksPerSecond);
    EXPECT_EQ(engine->FindWaveBank("Waves"), bank.get());
    auto [instance, owned] = bank->GetWaveInstance(1);
    ASSERT_TRUE(instance);
    // The instance is not handed over to the caller, so the caller must not treat it as its own.
    EXPECT_FALSE(owned);
    EXPECT_TRUE(instance->ForCueEngine());
    // The bank has 3 entries, so 3 is the first index past the end.
    EXPECT_THROW(bank->GetWaveInstance(3), fw::IndexOutOfRangeError);
}

TEST_F(CueWaveBank, DisposalAndDestructionUnregister) {
    auto bank = Make(DefaultWaves());
    int raised = 0;
    const fw::Subscription subscription = bank->Disposing().Subscribe([&](fw::CueWaveBank*) { ++raised; });
    bank->Dispose();
    // A second Dispose has to do nothing; the count of 1 shows that the event is not raised again.
    bank->Dispose();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(bank->IsPrepared());
    EXPECT_EQ(engine->FindWaveBank("Waves"), nullptr);
    // Disposal reaches the clips as well, so a clip fetched from a disposed bank cannot be played.
    EXPECT_TRUE(bank->Clip(0)->IsDisposed());
    EXPECT_THROW(bank->GetWaveInstance(0), fw::ObjectDisposedError);

    auto second = Make(DefaultWaves());
    EXPECT_EQ(engine->FindWaveBank("Waves"), second.get());
    // Destroyed without Dispose. The bank is held by a unique_ptr, so the engine does not share
    // ownership, and an entry left behind would point at freed memory.
    second.reset();
    EXPECT_EQ(engine->FindWaveBank("Waves"), nullptr);
}

TEST_F(CueWaveBank, UnsupportedCodecLeavesNoRegistration) {
    WaveBankWriter writer;
    writer.entries = {{WaveBankWriter::Format(1, 1, 8000, 2), std::vector<std::uint8_t>(8, 0)}};
    // The constructor throws, so the destructor never runs and cannot remove a registration. The
    // name must therefore not be left registered by a constructor that fails.
    EXPECT_THROW(Make(writer), fw::NotSupportedError);
    EXPECT_EQ(engine->FindWaveBank("Waves"), nullptr);
}

TEST_F(CueWaveBank, NoInstanceWhileThirtyTwoPlay) {
    const auto bank = Make(DefaultWaves());
    // Holding the instances keeps them alive and playing, so that 32 really sound at the same
    // time.
    std::vector<std::shared_ptr<fw::SoundInstance>> playing;
    for (int i = 0; i < 32; ++i) {
        playing.push_back(bank->Clip(1)->CreateInstance());
        playing.back()->Play();
    }
    // Running out of voices is an ordinary result, reported by a null instance and not by an
    // exception.
    EXPECT_EQ(bank->GetWaveInstance(1).first, nullptr);
}

TEST_F(CueWaveBank, StreamingFormChecksItsArgumentsAndDoesNotPlay) {
    // Banks are bundle files: point the bundle at the temporary folder for this test.
    const std::string previousRoot = fw::BundleStreamOpener::RootPath();
    fw::BundleStreamOpener::SetRootPath(::testing::TempDir());
    // The process number keeps test runs at the same time from writing to one another's file.
    const std::string path = "streaming-" + std::to_string(::getpid()) + ".wavebank";
    const std::string full = ::testing::TempDir() + path;
    {
        const std::vector<std::uint8_t> bytes = DefaultWaves().Write();
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a bank opens it.
        std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_THROW(fw::CueWaveBank(engine, path, 4, 64), fw::ArgumentError);
    EXPECT_THROW(fw::CueWaveBank(engine, path, 0, 1), fw::ArgumentError);
    EXPECT_THROW(fw::CueWaveBank(engine, path, 0, 65536), fw::ArgumentError);  // 16-bit: wraps to 0
    EXPECT_THROW(fw::CueWaveBank(nullptr, path, 0, 64), fw::ArgumentNullError);
    fw::CueWaveBank bank(engine, path, 0, 64);
    EXPECT_TRUE(bank.IsStreaming());
    EXPECT_EQ(bank.EntryCount(), 3u);
    // Index 1 exists and still fails, because streaming entries do not play. Index 9 gives the
    // range error, so the index is checked first.
    EXPECT_THROW(bank.GetWaveInstance(1), fw::NotImplementedError);
    EXPECT_THROW(bank.GetWaveInstance(9), fw::IndexOutOfRangeError);
    fw::CueWaveBank fromFile(engine, path);
    EXPECT_EQ(fromFile.EntryCount(), 3u);
    std::remove(full.c_str());
    fw::BundleStreamOpener::SetRootPath(previousRoot);
}

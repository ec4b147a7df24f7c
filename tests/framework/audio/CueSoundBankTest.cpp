/*
 * Tests how a sound bank file becomes cues, sounds, clips and events, and how bad files are
 * refused. Tests describe a bank with SoundBankWriter, load it against a small engine made in
 * SetUp, and inspect the resulting objects without rendering sound. The engine comes first because
 * sounds name its categories by index and its curves by file offset. Loading also adds sounds to
 * the engine's categories, so the fixture builds a new engine for each test.
 */
#include "framework/audio/CueSoundBank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/audio/CueErrors.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/PlayWaveEvent.h"
#include "framework/audio/VolumeEvent.h"
#include "tests/framework/audio/CueFixture.h"

using testsupport::SoundBankWriter;

// Sound-bank reading needs no audio device: only an engine.
class CueSoundBankFile : public ::testing::Test {
protected:
    // The curve offsets are known once Write has laid out the file, so they are copied after it
    // and before the local writer goes away. The two categories and two curves set the limits for
    // the tests: category index 2 is the first invalid one, and curveOffsets[1] must resolve to
    // curve 1.
    void SetUp() override {
        testsupport::CueSettingsWriter settings;
        settings.categories = {{"Default"}, {"Music"}};
        settings.variables = {{"Speed"}};
        settings.curves = {{0, 0, {{0.0f, 0.0f}}}, {0, 1, {{0.0f, 0.0f}}}};
        settingsBytes = settings.Write();
        curveOffsets = settings.CurveOffsets();
        engine = std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(settingsBytes));
    }

    // The bytes end with this call, so a returned bank has to have read what it needs during
    // construction. BadFilesFailAtLoad builds its banks directly because it patches the bytes
    // first.
    std::unique_ptr<fw::CueSoundBank> Load(const SoundBankWriter& writer) {
        const std::vector<std::uint8_t> bytes = writer.Write();
        return std::make_unique<fw::CueSoundBank>(engine, bytes);
    }

    // An unknown cue name makes at() throw, which fails the test instead of yielding an empty
    // list. The reference points into the bank, so the bank must outlive its use.
    const std::vector<std::shared_ptr<fw::CueSound>>& Sounds(const fw::CueSoundBank& bank, const std::string& cue) {
        return bank.SoundsByCue().at(cue);
    }

    // Held as a member so that the storage behind the span given to the engine lives as long as
    // the fixture.
    std::vector<std::uint8_t> settingsBytes;
    std::vector<std::int32_t> curveOffsets;
    std::shared_ptr<fw::CueAudioEngine> engine;
};

TEST_F(CueSoundBankFile, EmptyBankLoadsAndHasNoCues) {
    SoundBankWriter writer;
    const auto bank = Load(writer);
    EXPECT_TRUE(bank->SoundsByCue().empty());
    // The writer puts in one wave bank called Waves even when no cue is set, which is why wave
    // bank index 0 is valid in the other tests.
    EXPECT_EQ(bank->WaveBankNames(), std::vector<std::string>{"Waves"});
    EXPECT_THROW(bank->GetCue("Any"), fw::ArgumentError);
    EXPECT_THROW(bank->GetCue(""), fw::ArgumentNullError);
}

TEST_F(CueSoundBankFile, SimpleAndComplexCuesBuildTheirSounds) {
    SoundBankWriter writer;
    SoundBankWriter::Sound music;
    music.track = 4;
    music.category = 1;
    music.volumeCode = 255;
    music.pitch = -250;
    // The record stores where the curve starts in the settings file; loading turns that into the
    // curve's index, here 1.
    music.curveOffsets = {curveOffsets[1]};
    writer.cues = {SoundBankWriter::SimpleCue("Step", 2), SoundBankWriter::ComplexCue("Song", music)};
    const auto bank = Load(writer);
    ASSERT_EQ(Sounds(*bank, "Step").size(), 1u);
    const auto& step = *Sounds(*bank, "Step")[0];
    EXPECT_FALSE(step.IsComplex());
    EXPECT_EQ(step.TrackIndex(), 2);
    EXPECT_EQ(step.Volume(), fw::CueVolumeMath::ParseVolume(180));
    // A complex cue with flag bit 2 has one sound although its record is a variation cue's size.
    ASSERT_EQ(Sounds(*bank, "Song").size(), 1u);
    const auto& song = *Sounds(*bank, "Song")[0];
    EXPECT_EQ(song.TrackIndex(), 4);
    EXPECT_EQ(song.CategoryIndex(), 1);
    // Pitch is stored in thousandths of the loaded unit: -250 becomes -0.25.
    EXPECT_FLOAT_EQ(song.Pitch(), -0.25f);
    EXPECT_EQ(song.CurveIndexes(), std::vector<std::int32_t>{1});
    // Song joins category 1 as its record says, and Step joins category 0, so each category holds
    // one sound.
    EXPECT_EQ(engine->Categories()[1].Sounds().size(), 1u);
    EXPECT_EQ(engine->Categories()[0].Sounds().size(), 1u);
}

TEST_F(CueSoundBankFile, VariationTablesMakeOneSoundPerEntry) {
    SoundBankWriter writer;
    SoundBankWriter::Cue waves;
    waves.name = "Waves4";
    waves.complex = true;
    // Type 4 entries name a wave directly, while the type 3 entries below refer to sound records.
    // Each entry becomes one sound in table order, which gives tracks 5, 6 and 7 here.
    waves.variationType = 4;
    for (std::uint16_t t : {5, 6, 7}) waves.variations.push_back({{t, 0, 0, 0}, {}});
    SoundBankWriter::Cue sounds;
    sounds.name = "Sounds3";
    sounds.complex = true;
    sounds.variationType = 3;
    SoundBankWriter::Sound a;
    a.track = 1;
    SoundBankWriter::Sound b;
    b.track = 2;
    b.category = 1;
    sounds.variations = {{{}, a}, {{}, b}};
    writer.cues = {waves, sounds};
    const auto bank = Load(writer);
    const auto& list = Sounds(*bank, "Waves4");
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]->TrackIndex(), static_cast<std::int32_t>(5 + i));
        // A direct wave entry has no sound record to supply a volume code or curves, so the sound
        // plays at full volume with no curves.
        EXPECT_EQ(list[i]->Volume(), 1.0f);
        EXPECT_TRUE(list[i]->CurveIndexes().empty());
    }
    // Wave sounds join no category; sounds read from records do.
    EXPECT_EQ(engine->Categories()[0].Sounds().size(), 1u);
    ASSERT_EQ(Sounds(*bank, "Sounds3").size(), 2u);
    EXPECT_EQ(Sounds(*bank, "Sounds3")[1]->CategoryIndex(), 1);
}

TEST_F(CueSoundBankFile, CurveBlockThenReverbSkipAndNoClipsWithoutTheComplexBit) {
    SoundBankWriter writer;
    SoundBankWriter::Sound sound;
    sound.curveOffsets = {curveOffsets[0]};
    sound.curveBlockLength = 11;  // 4 bytes more than the curve needs: reading resumes after them
    sound.reverb = true;          // flags 0x12
    sound.track = 9;
    writer.cues = {SoundBankWriter::ComplexCue("Cue", sound)};
    const auto bank = Load(writer);
    const auto& s = *Sounds(*bank, "Cue")[0];
    EXPECT_TRUE(s.UseReverb());
    EXPECT_FALSE(s.IsComplex());
    // Clips are read for complex sounds. This one carries just the curve and reverb flags, so its
    // clip list stays empty.
    EXPECT_TRUE(s.Clips().empty());
    EXPECT_EQ(s.CurveIndexes(), std::vector<std::int32_t>{0});
}

TEST_F(CueSoundBankFile, ClipsAndEventsReadTheirFields) {
    SoundBankWriter::Event one = SoundBankWriter::PlayWave(3, 2, 1500);
    one.kind = 4;
    // The ranges are given as pairs of minimum and maximum, but the loaded event keeps a minimum
    // and a span. Pitch -500 to 500 becomes -0.5 with span 1.0, and frequency 1000 to 3000 has a
    // span of 2000.
    one.effect = {-500, 500, 100, 200, 1000.0f, 3000.0f, 0.5f, 1.5f, 0x70};
    SoundBankWriter::Event list;
    list.kind = 3;
    list.variationType = 2;
    list.newWaveOnLoop = true;
    // The last two numbers are the ends of a weight range, and the weight is their difference in
    // one byte. The first entry gives 10 - 200 = -190, which wraps to 66; the second gives 5, so
    // the total is 71.
    list.tracks = {{0, 0, 200, 10}, {1, 0, 0, 5}};
    SoundBankWriter::Event volume;
    volume.kind = 8;
    volume.volumeHundredthsDb = -600.0f;
    SoundBankWriter::Event relative = volume;
    relative.volumeRelative = true;
    SoundBankWriter::Clip clip;
    clip.volumeCode = 100;
    // Bit 0 enables the filter, the mode starts at bit 1 and Q in hundredths starts at bit 3. The
    // word is 1 + 4 + 1200 = 1205, read back as enabled, mode 2 and Q 1.5.
    clip.filterWord = 0x0001 | (2 << 1) | (150 << 3);
    clip.frequency = 800;
    // The checks below pick events by position, so this order must match indexes 0 to 3.
    clip.events = {one, list, volume, relative};
    SoundBankWriter writer;
    writer.cues = {SoundBankWriter::ComplexCue("Cue", SoundBankWriter::ComplexSound({clip}))};
    const auto bank = Load(writer);
    const auto& sound = *Sounds(*bank, "Cue")[0];
    ASSERT_EQ(sound.Clips().size(), 1u);
    const fw::CueClip& c = *sound.Clips()[0];
    EXPECT_EQ(c.Volume(), fw::CueVolumeMath::DecibelsToLinear(fw::CueVolumeMath::ParseDecibels(100)));
    EXPECT_TRUE(c.FilterSettings().Enabled);
    EXPECT_EQ(c.FilterSettings().Mode, 2);
    EXPECT_FLOAT_EQ(c.FilterSettings().Q, 1.5f);
    EXPECT_EQ(c.FilterSettings().Frequency, 800);
    ASSERT_EQ(c.Events().size(), 4u);

    // A dynamic_cast to the wrong event type gives null, and the ASSERT ends the test before the
    // pointer is used.
    const auto* wave = dynamic_cast<const fw::PlayWaveEvent*>(c.Events()[0].get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->TimeStamp(), 1.5f);
    EXPECT_EQ(wave->Tracks()[0].TrackIndex, 3);
    EXPECT_EQ(wave->LoopCount(), 2);
    EXPECT_EQ(wave->TotalWeight(), 0);
    EXPECT_FLOAT_EQ(wave->PitchVariation()->Minimum, -0.5f);
    EXPECT_FLOAT_EQ(wave->PitchVariation()->Span, 1.0f);
    EXPECT_EQ(wave->VolumeVariation()->Minimum, fw::CueVolumeMath::ParseVolume(100));
    EXPECT_FLOAT_EQ(wave->FilterVariation()->Frequency.Span, 2000.0f);
    EXPECT_FLOAT_EQ(wave->FilterVariation()->Q.Minimum, 0.5f);

    const auto* tracks = dynamic_cast<const fw::PlayWaveEvent*>(c.Events()[1].get());
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->Tracks()[0].Weight, 66);  // (10 - 200) AND 0xFF
    EXPECT_EQ(tracks->TotalWeight(), 71);
    EXPECT_EQ(tracks->VariationType(), 2);
    EXPECT_TRUE(tracks->NewWaveOnLoop());
    EXPECT_FALSE(tracks->PitchVariation().has_value());

    const auto* plain = dynamic_cast<const fw::VolumeEvent*>(c.Events()[2].get());
    ASSERT_NE(plain, nullptr);
    // -600 hundredths of a decibel is -6 dB, and 10^(-6/20) is about 0.501.
    EXPECT_NEAR(plain->Volume(), 0.501f, 0.001f);
    // The relative event adds its -6 dB to the clip's own level of code 100. The sum is formed in
    // decibels and converted once, and the exact comparison depends on that order.
    const auto* added = dynamic_cast<const fw::VolumeEvent*>(c.Events()[3].get());
    EXPECT_EQ(added->Volume(),
              fw::CueVolumeMath::DecibelsToLinear(-6.0f + fw::CueVolumeMath::ParseDecibels(100)));
}

// An event stamped n ms fires on a clip update of exactly n / 1000 s. These stamps are the ones that a
// multiplication by 0.001f stores one float step late, so such an update would miss them.
TEST_F(CueSoundBankFile, EventMillisecondsFireOnAnUpdateOfExactlyThatManySeconds) {
    struct Case {
        std::uint16_t ms;
        float seconds;
    };
    for (const Case& c : {Case{1500, 1.5f}, Case{700, 0.7f}, Case{3000, 3.0f}, Case{5, 0.005f}}) {
        SCOPED_TRACE(c.ms);
        SoundBankWriter::Event volume;
        volume.kind = 8;
        volume.timeMs = c.ms;
        // The random offset gets the same number so that its conversion to seconds is checked
        // along with the time stamp's.
        volume.randomMs = c.ms;
        volume.volumeHundredthsDb = -600.0f;
        SoundBankWriter::Clip clip;
        clip.events = {volume};
        SoundBankWriter writer;
        writer.cues = {SoundBankWriter::ComplexCue("Cue", SoundBankWriter::ComplexSound({clip}))};
        const auto bank = Load(writer);
        fw::CueClip& timeline = *Sounds(*bank, "Cue")[0]->Clips()[0];
        // The comparison is exact on purpose: EXPECT_FLOAT_EQ allows a difference of a few float
        // steps and would accept a stamp that is one step late.
        EXPECT_EQ(timeline.Events()[0]->TimeStamp(), c.seconds);
        EXPECT_EQ(timeline.Events()[0]->RandomOffset(), c.seconds);
        timeline.Play();
        // Read after Play and before Update, so a difference afterwards comes from the volume
        // event firing in that one update.
        const float before = timeline.ClipVolume();
        timeline.Update(c.seconds);
        EXPECT_NE(timeline.ClipVolume(), before);
        // The clip's single event has fired, so nothing is left on its timeline and it stops in
        // the same update.
        EXPECT_EQ(timeline.State(), fw::CueClip::ClipState::Stopped);
    }
}

TEST_F(CueSoundBankFile, BadFilesFailAtLoad) {
    // Works in two stages: change edits the writer, corrupt patches the finished bytes, and either
    // may be null. kind names the exception the load must throw, which separates a damaged file
    // from a well-formed one that uses a feature the loader refuses.
    struct Case {
        const char* what;
        std::function<void(SoundBankWriter&)> change;
        std::function<void(std::vector<std::uint8_t>&)> corrupt;
        enum Kind { Format, NotSupported, NotImplemented } kind;
    };
    // Returns a function to be run later by the case loop. The inner lambda copies kind, since the
    // parameter no longer exists by then.
    const auto withEvent = [](std::uint8_t kind) {
        return [kind](SoundBankWriter& w) {
            SoundBankWriter::Event e;
            e.kind = kind;
            SoundBankWriter::Clip clip;
            clip.events = {e};
            w.cues = {SoundBankWriter::ComplexCue("C", SoundBankWriter::ComplexSound({clip}))};
        };
    };
    // Builds one complex cue with the given table type and count default entries. A count of 0
    // gives the empty table, which is a format error even for type 4, a type that otherwise loads.
    const auto variation = [](std::uint16_t type, std::size_t count) {
        return [type, count](SoundBankWriter& w) {
            SoundBankWriter::Cue cue;
            cue.name = "V";
            cue.complex = true;
            cue.variationType = type;
            cue.variations.resize(count);
            w.cues = {cue};
        };
    };
    std::vector<Case> cases = {
        {"signature", [](SoundBankWriter& w) { w.signature = 0; }, nullptr, Case::Format},
        {"category index", [](SoundBankWriter& w) { w.cues = {SoundBankWriter::SimpleCue("A", 0, 2)}; }, nullptr,
         Case::Format},
        {"wave bank index",
         [](SoundBankWriter& w) {
             auto cue = SoundBankWriter::SimpleCue("A", 0);
             // The bank lists one wave bank, so index 1 is the first one out of range.
             cue.sound->waveBank = 1;
             w.cues = {cue};
         },
         nullptr, Case::Format},
        {"curve offset",
         [](SoundBankWriter& w) {
             auto cue = SoundBankWriter::SimpleCue("A", 0);
             // Offset 3 lies within the settings header, where no curve starts, so it cannot be
             // turned into an index.
             cue.sound->curveOffsets = {3};
             w.cues = {cue};
         },
         nullptr, Case::Format},
        {"short curve block",
         [&](SoundBankWriter& w) {
             auto cue = SoundBankWriter::SimpleCue("A", 0);
             cue.sound->curveOffsets = {curveOffsets[0]};
             // One curve needs 7 bytes, as the padded block of 11 in the curve test shows, so a
             // length of 6 cuts it one byte short.
             cue.sound->curveBlockLength = 6;
             w.cues = {cue};
         },
         nullptr, Case::Format},
        {"empty variation table", variation(4, 0), nullptr, Case::Format},
        {"event wave bank",
         [](SoundBankWriter& w) {
             auto e = SoundBankWriter::PlayWave(0);
             // A play event carries its own wave bank index, separate from the sound's, and it has
             // to be checked too.
             e.tracks[0].waveBank = 3;
             SoundBankWriter::Clip clip;
             clip.events = {e};
             w.cues = {SoundBankWriter::ComplexCue("C", SoundBankWriter::ComplexSound({clip}))};
         },
         nullptr, Case::Format},
        {"empty track list",
         [](SoundBankWriter& w) {
             SoundBankWriter::Event e;
             e.kind = 3;
             SoundBankWriter::Clip clip;
             clip.events = {e};
             w.cues = {SoundBankWriter::ComplexCue("C", SoundBankWriter::ComplexSound({clip}))};
         },
         nullptr, Case::Format},
        {"missing cue names", [](SoundBankWriter& w) { w.cues = {SoundBankWriter::SimpleCue("A", 0)}; },
         [](std::vector<std::uint8_t>& b) { testsupport::PutUInt16At(b, 30, 0); }, Case::Format},
        {"sound offset outside",
         [](SoundBankWriter& w) { w.cues = {SoundBankWriter::SimpleCue("A", 0)}; },
         [](std::vector<std::uint8_t>& b) {
             // Skips the header, one 64-byte wave bank name, the 2 bytes of the name A with its
             // terminator and the cue's leading flag byte. That lands on the 4-byte sound offset,
             // so a change to the cue name or the number of wave banks moves this position.
             testsupport::PutUInt32At(b, SoundBankWriter::HeaderSize + 64 + 2 + 1, 0x7FFFFFFF);
         },
         Case::Format},
        {"truncated", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(30); }, Case::Format},
    };
    // One entry is supplied so that the load fails on the type and not on an empty table. Types 3
    // and 4 are left out because they load.
    for (std::uint16_t type : {2, 5, 6, 7}) cases.push_back({"variation type", variation(type, 1), nullptr, Case::NotSupported});
    // Unusable event kinds fall into two groups with different exceptions, and these two lists pin
    // down which kind belongs to which. Kinds 3, 4 and 8 load in the tests above.
    for (std::uint8_t kind : {0, 7, 9, 17}) cases.push_back({"event kind", withEvent(kind), nullptr, Case::NotImplemented});
    for (std::uint8_t kind : {2, 5, 10, 16, 18, 31}) cases.push_back({"event kind", withEvent(kind), nullptr, Case::NotSupported});

    for (const Case& c : cases) {
        // A new writer for each case keeps one case's changes out of the next.
        SoundBankWriter writer;
        if (c.change) c.change(writer);
        std::vector<std::uint8_t> bytes = writer.Write();
        if (c.corrupt) c.corrupt(bytes);
        const auto load = [&] { fw::CueSoundBank bank(engine, bytes); };
        switch (c.kind) {
            case Case::Format: EXPECT_THROW(load(), fw::CueFormatError) << c.what; break;
            case Case::NotSupported: EXPECT_THROW(load(), fw::NotSupportedError) << c.what; break;
            case Case::NotImplemented: EXPECT_THROW(load(), fw::NotImplementedError) << c.what; break;
        }
    }
}

TEST_F(CueSoundBankFile, RepeatedRecordsCannotMultiplyWithoutBound) {
    // Every cue points at one clip-heavy sound: the work is bounded by the file's size.
    SoundBankWriter::Clip clip;
    // 50 events in each of 50 clips make 2500 events for this one sound, which by itself must
    // still load.
    for (int i = 0; i < 50; ++i) clip.events.push_back(SoundBankWriter::PlayWave(0));
    SoundBankWriter writer;
    writer.cues = {SoundBankWriter::ComplexCue("Big", SoundBankWriter::ComplexSound(std::vector<SoundBankWriter::Clip>(50, clip)))};
    std::vector<std::uint8_t> bytes = writer.Write();
    EXPECT_NO_THROW(fw::CueSoundBank(engine, bytes));
    // Point many extra complex cues at the same sound by raising the complex count over copies of
    // the first record.
    const std::size_t complexTable = SoundBankWriter::HeaderSize + 64 + 4;
    std::vector<std::uint8_t> record(bytes.begin() + static_cast<std::ptrdiff_t>(complexTable),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(complexTable + 15));
    std::vector<std::uint8_t> names;
    std::vector<std::uint8_t> table;
    // Each copied record still holds the offset of the same sound. 4000 cues would expand to 4000
    // * 2500 = 10 million events, while the copies add just 60000 bytes of records plus their
    // names.
    for (int i = 0; i < 4000; ++i) {
        table.insert(table.end(), record.begin(), record.end());
        const std::string name = "c" + std::to_string(i);
        names.insert(names.end(), name.begin(), name.end());
        names.push_back(0);
    }
    // The offset has to be taken before the insert, while the current end of the file is still
    // where the new table will begin. The names follow in the same way.
    const auto tableOffset = static_cast<std::uint32_t>(bytes.size());
    bytes.insert(bytes.end(), table.begin(), table.end());
    const auto nameOffset = static_cast<std::uint32_t>(bytes.size());
    bytes.insert(bytes.end(), names.begin(), names.end());
    // The complex cue count, the size of the names and the two table offsets have to change
    // together, or the load would fail for a different reason. The names come to 22890 bytes, so
    // the cast to 16 bits loses nothing.
    testsupport::PutUInt16At(bytes, 21, 4000);
    testsupport::PutUInt16At(bytes, 30, static_cast<std::uint16_t>(names.size()));
    testsupport::PutUInt32At(bytes, 38, tableOffset);
    testsupport::PutUInt32At(bytes, 42, nameOffset);
    EXPECT_THROW(fw::CueSoundBank(engine, bytes), fw::CueFormatError);
}

TEST_F(CueSoundBankFile, GetCueMakesAPreparedCueWithItsOwnVariables) {
    SoundBankWriter writer;
    writer.cues = {SoundBankWriter::SimpleCue("A", 0)};
    const auto bank = Load(writer);
    EXPECT_FALSE(bank->IsInUse());
    // Getting a cue already puts the bank in use, although the cue has not been played and the
    // engine still counts no active cue.
    const auto cue = bank->GetCue("A");
    EXPECT_TRUE(bank->IsInUse());
    EXPECT_TRUE(cue->IsPrepared());
    EXPECT_FALSE(cue->IsCreated());
    EXPECT_FALSE(cue->IsDisposed());
    EXPECT_FALSE(cue->IsStopped());
    EXPECT_EQ(cue->CurrentSound(), nullptr);
    EXPECT_EQ(engine->ActiveCueCount(), 0u);
    int raised = 0;
    const fw::Subscription subscription = bank->Disposing().Subscribe([&](fw::CueSoundBank*) { ++raised; });
    bank->Dispose();
    bank->Dispose();
    EXPECT_EQ(raised, 1);
    // The cue pointer is still held here, so it is disposing the bank that ends its use, not the
    // release of the cue.
    EXPECT_FALSE(bank->IsInUse());
}

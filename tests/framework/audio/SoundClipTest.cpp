/*
 * Checks sound clips from their bytes to what is heard: sizes and durations are compared with
 * hand-worked numbers, buffers are read back through OpenAL, and rendered output is measured or
 * compared. Clips come from raw PCM, a wave header with its data, a cue engine codec number or a
 * whole wave stream. A clip is heard through an instance made from it, and Render then moves the
 * mix forward. The audio system, the master volume and the codec support flags outlive a single
 * clip, so tests that change them depend on the order of their calls.
 */
#include "framework/audio/SoundClip.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <thread>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SampleBuffer.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/WaveLoader.h"
#include "framework/base/Ticks.h"
#include "tests/framework/audio/LoopbackAudio.h"
#include "tools/writers/WaveWriter.h"

using testsupport::WaveWriter;

namespace {

// The stream is a local that dies on return, so the clip has to take all it needs inside
// FromStream. Building the string from a range keeps zero bytes, which a C string would end at.
std::shared_ptr<fw::SoundClip> ClipFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    return fw::SoundClip::FromStream(&stream);
}

}  // namespace

// Samples are 16-bit, so a frame takes two bytes per channel: 88200 mono bytes are 44100 frames,
// one second at 44100 Hz. In the other direction, one second at 22050 Hz stereo is 22050 x 2 x 2 =
// 88200 bytes, and 10 ms of 44100 Hz mono is 441 frames or 882 bytes.
TEST_F(SoundClip, SampleDurationAndSize) {
    EXPECT_EQ(fw::SoundClip::GetSampleDuration(88200, 44100, 1), fw::TicksPerSecond);
    EXPECT_EQ(fw::SoundClip::GetSampleDuration(0, 44100, 1), 0);
    // A negative byte count is an ArgumentError, but a rate or channel count out of range is an
    // ArgumentOutOfRangeError. The two types are part of what is checked.
    EXPECT_THROW(fw::SoundClip::GetSampleDuration(-1, 44100, 1), fw::ArgumentError);
    EXPECT_THROW(fw::SoundClip::GetSampleDuration(2, 7999, 1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip::GetSampleDuration(2, 44100, 3), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(fw::SoundClip::GetSampleSizeInBytes(fw::TicksPerSecond, 22050, 2), 88200);
    EXPECT_EQ(fw::SoundClip::GetSampleSizeInBytes(10 * fw::TicksPerMillisecond, 44100, 1), 882);
    EXPECT_THROW(fw::SoundClip::GetSampleSizeInBytes(-1, 44100, 1), fw::ArgumentOutOfRangeError);
    // This is 2^27 ms, about 37 hours. At 88200 bytes a second it would need some 11.8 billion
    // bytes, more than a 32-bit size can hold, so it has to be refused instead of wrapping.
    EXPECT_THROW(fw::SoundClip::GetSampleSizeInBytes(134217728LL * fw::TicksPerMillisecond, 44100, 1),
                 fw::ArgumentOutOfRangeError);
}

// The short form takes the whole vector; the long one adds a byte offset and byte count before the
// rate, and a loop start and loop length, both in frames, at the end. The rates 8000 and 48000 are
// themselves accepted, and one step beyond either is refused.
TEST_F(SoundClip, RawPcmIsValidatedBeforeAnythingIsBound) {
    const std::vector<std::uint8_t> pcm(400, 0);  // 100 stereo frames
    EXPECT_NO_THROW(fw::SoundClip(pcm, 8000, 2));
    EXPECT_NO_THROW(fw::SoundClip(pcm, 48000, 2));
    EXPECT_THROW(fw::SoundClip(pcm, 7999, 2), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip(pcm, 48001, 2), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip(pcm, 44100, 3), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip(std::vector<std::uint8_t>{}, 44100, 1), fw::ArgumentError);
    // A stereo frame is 4 bytes, so 6 bytes hold one and a half frames.
    EXPECT_THROW(fw::SoundClip(std::vector<std::uint8_t>(6, 0), 44100, 2), fw::ArgumentError);
    EXPECT_THROW(fw::SoundClip(pcm, 0, 0, 44100, 2, 0, 0), fw::ArgumentError);
    // The range would end at byte 404 of 400. The count alone would fit, so offset and count have
    // to be checked together.
    EXPECT_THROW(fw::SoundClip(pcm, 4, 400, 44100, 2, 0, 0), fw::ArgumentError);
    EXPECT_THROW(fw::SoundClip(pcm, -4, 4, 44100, 2, 0, 0), fw::ArgumentError);
    EXPECT_NO_THROW(fw::SoundClip(pcm, 0, 400, 44100, 2, 10, 0));  // the loop covers frames 10..99
    // A loop start equal to the frame count is still accepted when the length is 0; 101 is the
    // first start refused.
    EXPECT_NO_THROW(fw::SoundClip(pcm, 0, 400, 44100, 2, 100, 0));
    EXPECT_THROW(fw::SoundClip(pcm, 0, 400, 44100, 2, 101, 0), fw::ArgumentError);
    // 10 + 91 = 101 frames, one past the end of the 100-frame clip.
    EXPECT_THROW(fw::SoundClip(pcm, 0, 400, 44100, 2, 10, 91), fw::ArgumentError);
    EXPECT_THROW(fw::SoundClip(pcm, 0, 400, 44100, 2, 10, -1), fw::ArgumentError);
}

// Two silent samples (4 bytes) are followed by 1000 loud ones (2000 bytes). The offset of 4 skips
// exactly the silence, so both the bound size and the first rendered sample show where reading
// began.
TEST_F(SoundClip, RawPcmWithAnOffsetBindsTheBytesFromThere) {
    std::vector<std::uint8_t> pcm = ConstantPcm(2, 0);
    auto tail = ConstantPcm(1000, 8192);
    pcm.insert(pcm.end(), tail.begin(), tail.end());
    auto clip = std::make_shared<fw::SoundClip>(pcm, 4, 2000, 44100, 1, 0, 0);
    EXPECT_EQ(clip->Buffer()->Size(), 2000);
    EXPECT_EQ(fw::OpenAlApi::GetBufferInt(clip->Buffer()->Buffer(), AL_SIZE), 2000);
    EXPECT_EQ(clip->Duration(), fw::SoundClip::GetSampleDuration(2000, 44100, 1));
    auto instance = clip->CreateInstance();
    instance->Play();
    const auto out = Render(256);
    EXPECT_GT(out[0], 0.1f);  // the first bound sample is 8192, not the zeros before the offset
}

// The arguments after the data are its size in bytes, the duration in milliseconds, and the loop
// start and length.
TEST_F(SoundClip, ContentReaderFormReadsTheWaveHeader) {
    const auto header = WaveWriter::FormatBody(1, 2, 22050, 4, 16);
    std::vector<std::uint8_t> data(4000, 0);  // longer than the size given: only dataSize bytes are read
    fw::SoundClip clip(header, data, 400, 250, 0, 0);
    // The duration is the one passed in, not one worked out from the data: 400 bytes of 16-bit
    // stereo are only 100 frames, about 4.5 ms at 22050 Hz.
    EXPECT_EQ(clip.Duration(), 250 * fw::TicksPerMillisecond);
    EXPECT_EQ(clip.Buffer()->Size(), 400);
    EXPECT_EQ(clip.Buffer()->Format(), AL_FORMAT_STEREO16);

    const auto imaHeader = WaveWriter::FormatBody(17, 1, 22050, 256, 4);
    const auto ima = WaveWriter::ImaBlocks(1, 256, 2, 4);
    fw::SoundClip adpcm(imaHeader, ima, static_cast<std::int32_t>(ima.size()), 45, 0, 0);
    // The buffer's own duration comes from the samples, not from the 45 ms passed in. A 256-byte
    // mono IMA block gives one sample from its 4-byte header and two from each of the other 252
    // bytes: 505 per block, 1010 for two.
    EXPECT_NEAR(adpcm.Buffer()->Duration(), 1010.0 / 22050.0, 1e-6);

    // Each failure has its own error type: a header that is too short, a size one byte beyond the
    // data, a block alignment of 0, and a format tag that is not supported.
    EXPECT_THROW(fw::SoundClip(std::vector<std::uint8_t>(8, 0), data, 4, 1, 0, 0), fw::AudioFormatError);
    EXPECT_THROW(fw::SoundClip(header, data, 4001, 1, 0, 0), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip(WaveWriter::FormatBody(17, 1, 22050, 0, 4), ima, 256, 1, 0, 0), fw::AudioFormatError);
    EXPECT_THROW(fw::SoundClip(WaveWriter::FormatBody(9, 1, 22050, 2, 16), data, 4, 1, 0, 0), fw::NotSupportedError);
}

// The first argument selects the codec: 0 is PCM and 2 is MS-ADPCM, while 1 and 3 are refused. For
// PCM, 22050 mono samples at 22050 Hz make one second.
TEST_F(SoundClip, CueEngineCodecs) {
    fw::SoundClip pcm(0, ConstantPcm(22050, 0), 1, 22050, 2, 0, 0);
    EXPECT_EQ(pcm.Duration(), fw::TicksPerSecond);

    // Stereo MS-ADPCM with the block-alignment value 48: blocks of (48 + 22) x 2 = 140 bytes.
    const auto blocks = WaveWriter::MsAdpcmBlocks(2, 140, 3, 5);
    fw::SoundClip ms(2, blocks, 2, 22050, 48, 0, 0);
    // Each channel has 70 bytes of a block: 7 of header, which carry two samples, and 63 of data
    // with two samples each, so 2 + 126 = 128 frames. Three blocks make 384 frames, about 17.4 ms.
    const double frames = 3.0 * fw::WaveLoader::GetSampleAlignment(0x1303, 140);
    EXPECT_EQ(fw::WaveLoader::GetSampleAlignment(0x1303, 140), 128);
    EXPECT_NEAR(fw::TicksToSeconds(ms.Duration()), frames / 22050.0, 1e-6);

    EXPECT_THROW(fw::SoundClip(1, blocks, 2, 22050, 48, 0, 0), fw::NotSupportedError);
    EXPECT_THROW(fw::SoundClip(3, blocks, 2, 22050, 48, 0, 0), fw::NotSupportedError);
}

// The tag, channels, rate, block alignment and bits of each case are picked to give a round
// duration, so a wrong frame size or samples-per-block count shows up at once.
TEST_F(SoundClip, WaveStreamsOfEveryEncodingBecomeClipsWithTheirDurations) {
    std::vector<std::uint8_t> floats;
    for (int i = 0; i < 100; ++i) WaveWriter::PutUInt32(floats, 0x3F000000u);  // 0.5
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        double seconds;
    };
    // Worked lengths: 2400 bytes of 24-bit mono are 800 frames, 0.1 s at 8000 Hz. Two IMA blocks
    // give 2 x 505 = 1010 frames, 0.1 s at 10100 Hz. Two mono MS-ADPCM blocks of 256 bytes give 2
    // x (2 + 249 x 2) = 1000 frames, 0.1 s at 10000 Hz.
    const std::vector<Case> cases = {
        {"pcm8", WaveWriter::Simple(1, 1, 8000, 1, 8, std::vector<std::uint8_t>(800, 0x80)), 0.1},
        {"pcm16", WaveWriter::Simple(1, 2, 8000, 4, 16, std::vector<std::uint8_t>(3200, 0)), 0.1},
        {"pcm24", WaveWriter::Simple(1, 1, 8000, 3, 24, std::vector<std::uint8_t>(2400, 0)), 0.1},
        {"float", WaveWriter::Simple(3, 1, 10000, 4, 32, floats), 0.01},
        {"extensible pcm24", WaveWriter::Write({{"fmt ", WaveWriter::ExtensibleFormatBody(1, 1, 8000, 3, 24, 4), {}},
                                                {"data", std::vector<std::uint8_t>(2400, 0), {}}}), 0.1},
        {"extensible float", WaveWriter::Write({{"fmt ", WaveWriter::ExtensibleFormatBody(3, 1, 10000, 4, 32, 4), {}},
                                                {"data", floats, {}}}), 0.01},
        {"ima two blocks", WaveWriter::Simple(17, 1, 10100, 256, 4, WaveWriter::ImaBlocks(1, 256, 2, 1)), 0.1},
        {"ms-adpcm two blocks", WaveWriter::Simple(2, 1, 10000, 256, 4, WaveWriter::MsAdpcmBlocks(1, 256, 2, 1)), 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = ClipFromBytes(c.file);
        // The clip's duration and the buffer's are checked apart, because a clip can carry a
        // duration that its buffer does not share, as the content reader form shows.
        EXPECT_NEAR(fw::TicksToSeconds(clip->Duration()), c.seconds, 1e-6);
        EXPECT_NEAR(clip->Buffer()->Duration(), c.seconds, 1e-5);
    }
    EXPECT_THROW(fw::SoundClip::FromStream(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::SoundClip::FromFile(static_cast<const std::string*>(nullptr)), fw::ArgumentNullError);
    // A block alignment of 2 cannot even hold the 4-byte header of a mono IMA block.
    EXPECT_THROW(ClipFromBytes(WaveWriter::Simple(17, 1, 8000, 2, 4, std::vector<std::uint8_t>(8, 0))),
                 fw::AudioFormatError);
}

// Renders the same MS-ADPCM file twice, once with the library decoding it and once with the
// support flag off, and requires identical output. Where the library has no MS-ADPCM there is
// nothing to compare with, so the case is passed over.
TEST_F(SoundClip, AdpcmDecodersMatchTheLibrarysOwnDecoding) {
    struct Case {
        const char* name;
        int channels, blockAlign;
        std::vector<std::uint8_t> data;
    };
    // Both layouts hold 500 frames per block, so the sounds last 4000 and 2000 frames. The 1500
    // rendered below stay inside both and cross block ends.
    const std::vector<Case> cases = {
        {"ms-adpcm mono", 1, 256, WaveWriter::MsAdpcmBlocks(1, 256, 8, 13)},
        {"ms-adpcm stereo", 2, 512, WaveWriter::MsAdpcmBlocks(2, 512, 4, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Controller().SupportsMsAdpcm()) {
            continue;
        }
        const auto file = WaveWriter::Simple(2, static_cast<std::uint16_t>(c.channels), 44100,
                                             static_cast<std::uint16_t>(c.blockAlign), 4, c.data);
        const auto render = [&](bool useLibrary) {
            // The flag has to be set before the clip is built, since binding the buffer is where a
            // compressed format is accepted or refused.
            Controller().SetSupportsMsAdpcm(useLibrary);
            auto clip = ClipFromBytes(file);
            auto instance = clip->CreateInstance();
            instance->Play();
            auto out = Render(1500);
            instance->Stop();
            // The loop only gets here when the flag was true at first, so true restores it for the
            // next render and the next case.
            Controller().SetSupportsMsAdpcm(true);
            return out;
        };
        const auto library = render(true);
        const auto ours = render(false);
        double energy = 0.0;
        for (const float v : ours) energy += std::abs(v);
        // Two silent renders would also be equal, so the comparison below means something only
        // after this check.
        EXPECT_GT(energy, 1.0);  // something was heard
        EXPECT_EQ(ours, library);
    }
}

// The library offers IMA4, but its decoding drops each block's header sample and differs in two
// step-table entries: an IMA clip is decoded by the converter and uploaded as 16-bit PCM, so what is
// heard is exactly what a PCM clip of the converter's samples sounds like, across every block end.
TEST_F(SoundClip, ImaClipsSoundAsTheConvertersSamples) {
    struct Case {
        const char* name;
        int channels, blockAlign;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Case> cases = {
        {"ima mono", 1, 256, WaveWriter::ImaBlocks(1, 256, 8, 11)},
        {"ima stereo", 2, 512, WaveWriter::ImaBlocks(2, 512, 4, 12)},
    };
    // Using the loopback device's own rate for both clips means that no resampling stands between
    // the decoded samples and the output.
    constexpr int Rate = fw::AudioController::LoopbackFrequency;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With IMA4 support switched on, a 16-bit format on the buffer shows that the converter is
        // the normal route and not a fallback for a library without IMA4.
        Controller().SetSupportsIma4(true);
        const auto channels = static_cast<std::int32_t>(c.channels);
        const auto size = static_cast<std::int32_t>(c.data.size());
        const std::vector<std::uint8_t> pcm = fw::WaveLoader::ConvertIma4ToPcm(c.data, 0, size, channels, c.blockAlign);
        // Two bytes per sample and channel. Eight mono blocks give 8 x 505 = 4040 frames and four
        // stereo blocks 4 x 505 = 2020, both above the 2000 asked for next.
        const int frames = static_cast<int>(pcm.size()) / (2 * c.channels);
        ASSERT_GT(frames, 2000);
        const auto hear = [&](const std::shared_ptr<fw::SoundClip>& clip) {
            auto instance = clip->CreateInstance();
            instance->Play();
            // The extra 256 frames take the render past the end of the sound, so its last block
            // and the silence after it are compared too.
            auto out = Render(frames + 256);
            instance->Stop();
            return out;
        };
        const auto ima = ClipFromBytes(WaveWriter::Simple(17, static_cast<std::uint16_t>(c.channels), Rate,
                                                          static_cast<std::uint16_t>(c.blockAlign), 4, c.data));
        EXPECT_EQ(ima->Buffer()->Format(), c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
        EXPECT_EQ(ima->Buffer()->Size(), static_cast<std::int32_t>(pcm.size()));
        const auto heard = hear(ima);
        const auto expected = hear(std::make_shared<fw::SoundClip>(pcm, Rate, channels));
        double energy = 0.0;
        for (const float v : expected) energy += std::abs(v);
        EXPECT_GT(energy, 1.0);  // something was heard
        EXPECT_EQ(heard, expected);
    }
}

// One instance plays through all the level changes. The four renders before Stop take 28672
// frames, fewer than the clip's 44100, so a drop in level cannot come from the clip running out.
TEST_F(SoundClip, PlayingClipIsHeardAtItsGainAndPan) {
    auto clip = std::make_shared<fw::SoundClip>(ConstantPcm(44100, 16384), 44100, 1);
    auto instance = clip->CreateInstance();
    instance->Play();
    const Level full = MeanLevel(Render(8192), 6144);
    EXPECT_GT(full.left, 0.1);
    EXPECT_DOUBLE_EQ(full.left, full.right);

    instance->SetVolume(0.5f);
    const Level half = MeanLevel(Render(8192), 6144);
    EXPECT_NEAR(half.left / full.left, 0.5, 1e-4);

    // The master volume multiplies the instance's own: 0.5 x 0.5 = 0.25 of the first level.
    fw::SoundClip::SetMasterVolume(0.5f);
    const Level quarter = MeanLevel(Render(8192), 6144);
    EXPECT_NEAR(quarter.left / full.left, 0.25, 1e-4);
    fw::SoundClip::SetMasterVolume(1.0f);

    instance->SetVolume(1.0f);
    instance->SetPan(-1.0f);
    const Level left = MeanLevel(Render(4096), 3072);
    // Full left is louder than the left channel was at the centre, where the mono signal was
    // shared between both sides.
    EXPECT_GT(left.left, full.left);
    EXPECT_NEAR(left.right, 0.0, 1e-6);

    instance->Stop();
    const Level silent = MeanLevel(Render(1024), 256);
    EXPECT_EQ(silent.left, 0.0);
    EXPECT_EQ(silent.right, 0.0);
}

TEST_F(SoundClip, MasterVolumeReappliesOnlyOnChange) {
    auto clip = std::make_shared<fw::SoundClip>(ConstantPcm(44100, 100), 44100, 1);
    auto instance = clip->CreateInstance();
    instance->SetVolume(0.8f);
    instance->Play();
    const std::int32_t source = instance->SourceName();
    // Writes a gain straight to the source, behind the instance's back, as a marker. It survives
    // as long as nothing sends the gain again, and 0.125 is exact in binary, so it can be compared
    // for equality.
    fw::OpenAlApi::SourceFloat(source, AL_GAIN, 0.125f);
    fw::SoundClip::SetMasterVolume(1.0f);  // unchanged: the instance is not touched
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(source, AL_GAIN), 0.125f);
    fw::SoundClip::SetMasterVolume(0.5f);
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(source, AL_GAIN), 0.5f * 0.8f);
    EXPECT_THROW(fw::SoundClip::SetMasterVolume(1.5f), fw::ArgumentOutOfRangeError);
    // The refused 1.5 has left the earlier value in place.
    EXPECT_EQ(fw::SoundClip::MasterVolume(), 0.5f);
    EXPECT_THROW(fw::SoundClip::SetDistanceScale(0.0f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip::SetDopplerScale(-0.1f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::SoundClip::SetSpeedOfSound(0.0f), fw::ArgumentOutOfRangeError);
}

// Changing the settings must reuse the effect already made, so its name is compared before and
// after the second call.
TEST_F(SoundClip, ReverbIsBuiltOnceAndShutdownDestroysTheController) {
    ASSERT_TRUE(fw::AudioController::Efx().IsInitialized());
    std::vector<float> settings(22, 0.0f);
    settings[0] = 5.0f;
    settings[21] = 100.0f;
    fw::SoundClip::SetReverbSettings(settings);
    const std::int32_t effect = fw::SoundClip::ReverbEffect();
    EXPECT_NE(effect, 0);
    EXPECT_NE(fw::SoundClip::ReverbSlot(), 0);
    // OpenAL keeps an error until it is read, so one check here covers the calls before it.
    EXPECT_EQ(fw::OpenAlApi::GetError(), 0);
    settings[0] = 50.0f;
    fw::SoundClip::SetReverbSettings(settings);
    EXPECT_EQ(fw::SoundClip::ReverbEffect(), effect);

    // The reverb send reaches the slot: a playing instance with a mix routes without an error.
    auto clip = std::make_shared<fw::SoundClip>(ConstantPcm(4410, 1000), 44100, 1);
    auto instance = clip->CreateInstance();
    instance->Play();
    instance->SetReverbMix(0.5f);
    EXPECT_EQ(fw::OpenAlApi::GetError(), 0);
    EXPECT_EQ(instance->ReverbMix(), 0.0f);

    // The clip and the instance are still alive here, so their destructors run later without a
    // controller. A new clip does not start the audio system again after a shutdown.
    fw::SoundClip::ShutdownAudio();
    EXPECT_FALSE(fw::AudioController::HasInstance());
    EXPECT_THROW(fw::SoundClip(ConstantPcm(10, 0), 44100, 1), fw::NoAudioHardwareError);
}

// Shutdown and reset come first, so that the next clip really attempts a start. The resolver hides
// only alcCreateContext and takes the other names from the library.
TEST_F(SoundClip, FailedStartIsFinalAndCarriesItsCause) {
    fw::SoundClip::ShutdownAudio();
    fw::SoundClip::ResetAudioSystemForTests();
    void* library = fw::OpenAlApi::LibraryHandle();
    fw::OpenAlApi::ReloadEntries([library](const char* name) -> void* {
        return std::strcmp(name, "alcCreateContext") == 0 ? nullptr : dlsym(library, name);
    });
    // A try block is used because the caught error is inspected for its cause.
    try {
        fw::SoundClip clip(ConstantPcm(10, 0), 44100, 1);
        ADD_FAILURE() << "started without a context";
    } catch (const fw::NoAudioHardwareError& error) {
        EXPECT_TRUE(error.Cause() != nullptr);
    }
    EXPECT_EQ(fw::SoundClip::GetAudioSystemState(), fw::AudioSystemState::FailedToInitialize);
    // The test's resolver is dropped before the next constructor, so that its failure comes from
    // the remembered state and not from the hidden entry.
    fw::OpenAlApi::ReloadEntries(nullptr);
    // Not retried: later constructors fail at once.
    EXPECT_THROW(fw::SoundClip(ConstantPcm(10, 0), 44100, 1), fw::NoAudioHardwareError);
    EXPECT_FALSE(fw::AudioController::HasInstance());
}

// The reset leaves the system unstarted, so that the eight threads race for the first start. All
// of them must then see the same controller address.
TEST_F(AudioController, ConcurrentStartsOpenOneDevice) {
    fw::SoundClip::ShutdownAudio();
    fw::SoundClip::ResetAudioSystemForTests();
    std::vector<std::thread> threads;
    // Sized before the threads start, so it never reallocates under them. Each thread writes its
    // own slot, and the slots are read only after the joins, so no lock is needed.
    std::vector<fw::AudioController*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            fw::AudioController::EnsureInitialized();
            seen[i] = &fw::AudioController::Instance();
        });
    }
    for (auto& thread : threads) thread.join();
    for (fw::AudioController* controller : seen) {
        EXPECT_EQ(controller, seen.front());
    }
}

// No shared_ptr owns this clip, so it can neither make an instance nor play. After Dispose the
// error type changes, which shows that disposal is checked before ownership.
TEST_F(SoundClip, ClipsPlayOnlyWhenShared) {
    fw::SoundClip onStack(ConstantPcm(64, 0), 44100, 1);
    EXPECT_THROW(onStack.CreateInstance(), fw::InvalidOperationError);
    EXPECT_THROW(onStack.Play(), fw::InvalidOperationError);
    onStack.Dispose();
    EXPECT_THROW(onStack.CreateInstance(), fw::ObjectDisposedError);
}

TEST_F(SampleBuffer, RefusesFormatsTheLibraryLacks) {
    fw::SampleBuffer buffer;
    const auto pcm = ConstantPcm(100, 5);
    buffer.BindDataBuffer(pcm, AL_FORMAT_MONO16, 200, 44100);
    EXPECT_NEAR(buffer.Duration(), 100.0 / 44100.0, 1e-7);
    // Two 36-byte mono blocks make the 72 bytes passed below. Each gives 1 + 32 x 2 = 65 samples,
    // the alignment given with the IMA4 format.
    const auto ima = WaveWriter::ImaBlocks(1, 36, 2, 9);
    Controller().SetSupportsIma4(false);
    Controller().SetSupportsMsAdpcm(false);
    EXPECT_THROW(buffer.BindDataBuffer(ima, AL_FORMAT_MONO_IMA4, 72, 44100, 65), fw::InvalidOperationError);
    EXPECT_THROW(buffer.BindDataBuffer(ima, AL_FORMAT_MONO_MSADPCM_SOFT, 72, 44100, 64), fw::InvalidOperationError);
    EXPECT_EQ(fw::OpenAlApi::GetBufferInt(buffer.Buffer(), AL_SIZE), 200);  // previous contents kept
    // One byte more than the vector holds.
    EXPECT_THROW(buffer.BindDataBuffer(pcm, AL_FORMAT_MONO16, 201, 44100), fw::ArgumentOutOfRangeError);
    // The name is kept because it is needed after Dispose, to ask OpenAL whether the buffer is
    // gone.
    const std::int32_t name = buffer.Buffer();
    buffer.Dispose();
    EXPECT_FALSE(fw::OpenAlApi::IsBuffer(name));
    EXPECT_THROW(buffer.BindDataBuffer(pcm, AL_FORMAT_MONO16, 200, 44100), fw::ObjectDisposedError);
}

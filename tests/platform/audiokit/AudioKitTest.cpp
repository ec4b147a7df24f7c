/*
 * Drives the audio kit's C interface end to end, checking result codes, handle validity and the
 * rendered sound. The fixture switches the kit to loopback, creates a system and leaves
 * initializing to each test, since some calls are checked in the state before it. Helpers then
 * write wave files and a text manifest into a temporary folder, load the manifest as a bank, look
 * up an event in it and start an instance. No sound device sets the pace: time passes for the
 * instances as the tests render frames, while the freeing of released instances waits for an
 * update call. Exact durations can therefore be tested without sleeping.
 */
#include "platform/audiokit/AudioKit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/writers/AudioBankWriter.h"

namespace {

using testsupport::AudioBankWriter;

constexpr int Rate = 48000;

// A loopback system of the kit over banks written into a temporary folder.
class AudioKit : public ::testing::Test {
protected:
    // Loopback is switched on before the system is created, and the process id in the folder name
    // keeps test processes running side by side from overwriting each other's banks.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("audiokit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        AudioKit_Test_UseLoopback(1);
        ASSERT_EQ(FMOD_Studio_System_Create(&system_, AUDIOKIT_HEADER_VERSION), AUDIOKIT_OK);
    }
    // The injected failure is cleared first, because one left over from a test could otherwise hit
    // the release below. The validity check is needed because a test may already have released the
    // system, and a second release would return an error. Loopback is switched off only once the
    // system is gone.
    void TearDown() override {
        AudioKit_Test_FailNextCall(nullptr, AUDIOKIT_OK);
        if (FMOD_Studio_System_IsValid(system_)) {
            EXPECT_EQ(FMOD_Studio_System_Release(system_), AUDIOKIT_OK);
        }
        AudioKit_Test_UseLoopback(0);
        std::filesystem::remove_all(folder_);
    }

    // A fatal assertion leaves only the function it stands in, so after a failure here the calling
    // test still runs on, with a system that is not initialized.
    void Initialize(int channels = 32) {
        ASSERT_EQ(FMOD_Studio_System_Initialize(system_, channels, 0, 0, nullptr), AUDIOKIT_OK);
    }

    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // Writes a mono wave whose samples all have the same value, so the loudness rendered from it
    // does not depend on the moment it is measured. The defaults give samples of 16383 (0.5 *
    // 32767, cut to an integer), and 0.1 seconds make 4800 frames.
    void WriteWave(const std::string& name, double seconds, double level = 0.5) const {
        const std::vector<std::uint8_t> bytes = AudioBankWriter::Wave(
            1, Rate, AudioBankWriter::Constant(static_cast<std::int16_t>(level * 32767), static_cast<int>(seconds * Rate)));
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A bank of a looping event e:/loop, one-shots e:/shot and e:/short, on bus b:/main.
    AudioKitBank* LoadStandardBank(const std::string& name = "standard.bank") {
        WriteWave("loop.wav", 0.1);
        WriteWave("shot.wav", 0.05);
        WriteFile(name, AudioBankWriter::Manifest({"b:/main"}, {{"e:/loop", "loop.wav", true, "b:/main", {"p"}},
                                                                {"e:/shot", "shot.wav", false, "b:/main", {}},
                                                                {"e:/short", "shot.wav", false, "b:/main", {}}}));
        return Load(name);
    }
    // Returns null if the load leaves the pointer untouched. It uses EXPECT because gtest's ASSERT
    // macros do not compile in a function that returns a value.
    AudioKitBank* Load(const std::string& name, AudioKitResult expected = AUDIOKIT_OK) {
        AudioKitBank* bank = nullptr;
        EXPECT_EQ(FMOD_Studio_System_LoadBankFile(system_, (folder_ / name).c_str(), 0, &bank), expected) << name;
        return bank;
    }
    // Creates a new instance on each call, so the same path can be started several times and the
    // sounds overlap. The instance is not released here: its handle stays valid until the test
    // releases it or the bank or system goes away.
    AudioKitEventInstance* Start(const char* path) {
        AudioKitEventDescription* description = nullptr;
        EXPECT_EQ(FMOD_Studio_System_GetEvent(system_, path, &description), AUDIOKIT_OK) << path;
        AudioKitEventInstance* instance = nullptr;
        EXPECT_EQ(FMOD_Studio_EventDescription_CreateInstance(description, &instance), AUDIOKIT_OK);
        EXPECT_EQ(FMOD_Studio_EventInstance_Start(instance), AUDIOKIT_OK);
        return instance;
    }
    // Renders the given time as interleaved stereo and returns the mean absolute sample of the
    // second half. Level(0.02) renders 960 frames, or 1920 floats, and averages the last 960 of
    // them, so whatever sounds only in the first half does not count. Rendering also moves
    // playback on, which is why some tests call this just to let time pass and ignore the result.
    double Level(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * Rate) * 2);
        EXPECT_EQ(AudioKit_Test_Render(system_, out.data(), static_cast<int>(out.size() / 2)), AUDIOKIT_OK);
        double sum = 0.0;
        // For interleaved stereo the number of frames equals half the number of floats, so this
        // index starts at the middle of the rendered time.
        for (std::size_t i = out.size() / 2; i < out.size(); ++i) {
            sum += std::fabs(out[i]);
        }
        return sum / static_cast<double>(out.size() / 2);
    }
    static AudioKitTestInstanceInfo Info(AudioKitEventInstance* instance) {
        AudioKitTestInstanceInfo info{};
        EXPECT_EQ(AudioKit_Test_GetInstanceInfo(instance, &info), AUDIOKIT_OK);
        return info;
    }

    std::filesystem::path folder_;
    AudioKitStudioSystem* system_ = nullptr;
};

// The order of the calls matters: loading a bank needs an initialized system, while the software
// format can be set only before that. The refused channel count of 0 must leave the system
// uninitialized, or the later calls would not succeed.
TEST_F(AudioKit, CreateChecksTheInterfaceVersionAndInitializeItsArguments) {
    AudioKitStudioSystem* other = nullptr;
    EXPECT_EQ(FMOD_Studio_System_Create(&other, 0x00020014u), AUDIOKIT_ERR_HEADER_MISMATCH);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(FMOD_Studio_System_Create(nullptr, AUDIOKIT_HEADER_VERSION), AUDIOKIT_ERR_INVALID_PARAM);
    AudioKitBank* bank = nullptr;
    EXPECT_EQ(FMOD_Studio_System_LoadBankFile(system_, "x.bank", 0, &bank), AUDIOKIT_ERR_UNINITIALIZED);
    EXPECT_EQ(FMOD_Studio_System_Initialize(system_, 0, 0, 0, nullptr), AUDIOKIT_ERR_INVALID_PARAM);
    AudioKitCoreSystem* core = nullptr;
    ASSERT_EQ(FMOD_Studio_System_GetCoreSystem(system_, &core), AUDIOKIT_OK);
    // A refused speaker mode does not block a later valid one.
    EXPECT_EQ(FMOD5_System_SetSoftwareFormat(core, 0, 5, 0), AUDIOKIT_ERR_UNSUPPORTED);
    EXPECT_EQ(FMOD5_System_SetSoftwareFormat(core, 0, AUDIOKIT_SPEAKERMODE_STEREO, 0), AUDIOKIT_OK);
    Initialize();
    EXPECT_EQ(FMOD_Studio_System_Initialize(system_, 32, 0, 0, nullptr), AUDIOKIT_ERR_INITIALIZED);
    EXPECT_EQ(FMOD5_System_SetSoftwareFormat(core, 0, AUDIOKIT_SPEAKERMODE_STEREO, 0), AUDIOKIT_ERR_INITIALIZED);
}

// The caller has to fill in the size field for reading as well as for writing. A zeroed structure
// has size 0 and is refused.
TEST_F(AudioKit, AdvancedSettingsKeepTheKeyAndRefuseAWrongSize) {
    AudioKitStudioAdvancedSettings settings{};
    EXPECT_EQ(FMOD_Studio_System_GetAdvancedSettings(system_, &settings), AUDIOKIT_ERR_INVALID_PARAM);
    settings.size = sizeof settings;
    settings.values[2] = 7;
    std::string key = "secret";
    settings.encryptionKey = key.c_str();
    ASSERT_EQ(FMOD_Studio_System_SetAdvancedSettings(system_, &settings), AUDIOKIT_OK);
    // Changing the string after the call shows that the kit made its own copy of the key. Had it
    // kept the caller's pointer, the value read back would no longer be the old text.
    key = "changed";
    AudioKitStudioAdvancedSettings read{};
    read.size = sizeof read;
    ASSERT_EQ(FMOD_Studio_System_GetAdvancedSettings(system_, &read), AUDIOKIT_OK);
    EXPECT_EQ(read.values[2], 7u);
    EXPECT_STREQ(read.encryptionKey, "secret");
}

// Handles are followed through two ends of life: unloading a bank takes its descriptions,
// instances and bus with it, and releasing the system takes the rest. Calls on dead handles must
// return an error code and not touch freed memory.
TEST_F(AudioKit, HandlesOfReleasedObjectsAndOfOtherKindsAreRefusedWithoutHarm) {
    Initialize();
    AudioKitBank* bank = LoadStandardBank();
    AudioKitEventDescription* description = nullptr;
    ASSERT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/loop", &description), AUDIOKIT_OK);
    AudioKitEventInstance* instance = Start("e:/loop");
    AudioKitBus* bus = nullptr;
    ASSERT_EQ(FMOD_Studio_System_GetBus(system_, "b:/main", &bus), AUDIOKIT_OK);
    EXPECT_TRUE(FMOD_Studio_Bank_IsValid(bank) && FMOD_Studio_EventDescription_IsValid(description) &&
                FMOD_Studio_EventInstance_IsValid(instance) && FMOD_Studio_Bus_IsValid(bus));
    // A handle of one kind is no handle of another.
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(reinterpret_cast<AudioKitEventInstance*>(bus)));
    // The cast compiles, so only the kit's own check of the handle's kind can refuse the call.
    EXPECT_EQ(FMOD_Studio_Bus_SetVolume(reinterpret_cast<AudioKitBus*>(instance), 0.5f), AUDIOKIT_ERR_INVALID_HANDLE);

    ASSERT_EQ(FMOD_Studio_Bank_Unload(bank), AUDIOKIT_OK);
    EXPECT_FALSE(FMOD_Studio_Bank_IsValid(bank));
    EXPECT_FALSE(FMOD_Studio_EventDescription_IsValid(description));
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(instance)) << "the bank's instances go with it";
    EXPECT_FALSE(FMOD_Studio_Bus_IsValid(bus)) << "no loaded bank declares the bus";
    EXPECT_EQ(FMOD_Studio_EventInstance_Start(instance), AUDIOKIT_ERR_INVALID_HANDLE);
    EXPECT_EQ(FMOD_Studio_Bank_Unload(bank), AUDIOKIT_ERR_INVALID_HANDLE);
    // The looping instance was still playing when its bank was unloaded. Only the second half of
    // the 20 milliseconds is measured, so the output must be silent from the 10th on.
    EXPECT_LT(Level(0.02), 1e-6);

    // Slots are reused under a new generation: the old handles stay dead.
    LoadStandardBank("again.bank");
    AudioKitEventInstance* newer = Start("e:/loop");
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(instance));
    EXPECT_TRUE(FMOD_Studio_EventInstance_IsValid(newer));

    // Release takes the handle by value, so system_ still holds the dead handle afterwards.
    // TearDown finds it invalid and skips its own release.
    AudioKitStudioSystem* released = system_;
    ASSERT_EQ(FMOD_Studio_System_Release(system_), AUDIOKIT_OK);
    EXPECT_FALSE(FMOD_Studio_System_IsValid(released));
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(newer));
    EXPECT_EQ(FMOD_Studio_System_Update(released), AUDIOKIT_ERR_INVALID_HANDLE);
}

// The path has 3 + 297 = 300 characters, and the reported size of 301 includes the terminating
// zero. A buffer of 256 therefore receives 255 characters and a zero, together with the truncation
// error, and a buffer of exactly 301 is enough.
TEST_F(AudioKit, PathsTruncateAndReportTheSizeTheyNeed) {
    Initialize();
    const std::string path = "e:/" + std::string(297, 'p');
    WriteWave("a.wav", 0.01);
    WriteFile("long.bank", AudioBankWriter::Manifest({"b:/x"}, {{path, "a.wav", false, "b:/x", {}}}));
    AudioKitBank* bank = Load("long.bank");
    AudioKitEventDescription* list[4] = {};
    int count = -1;
    // A capacity of 0 is allowed and yields a count of 0: the count tells how many entries were
    // written, not how many exist.
    ASSERT_EQ(FMOD_Studio_Bank_GetEventList(bank, list, 0, &count), AUDIOKIT_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(FMOD_Studio_Bank_GetEventList(bank, list, 4, &count), AUDIOKIT_OK);
    ASSERT_EQ(count, 1);
    std::vector<char> buffer(256, 'x');
    int retrieved = 0;
    EXPECT_EQ(FMOD_Studio_EventDescription_GetPath(list[0], buffer.data(), 256, &retrieved), AUDIOKIT_ERR_TRUNCATED);
    EXPECT_EQ(retrieved, 301);
    EXPECT_EQ(buffer[255], '\0');
    EXPECT_EQ(std::string(buffer.data()), path.substr(0, 255));
    buffer.assign(301, 'x');
    EXPECT_EQ(FMOD_Studio_EventDescription_GetPath(list[0], buffer.data(), 301, &retrieved), AUDIOKIT_OK);
    EXPECT_EQ(std::string(buffer.data()), path);
}

// A load takes effect as a whole or not at all. In missing.bank the wave of e:/b exists and that
// of e:/c does not, so e:/b must not be found afterwards even though it could have been loaded by
// itself.
TEST_F(AudioKit, AFailedLoadLoadsNothingAndNamesTheCause) {
    Initialize();
    WriteWave("a.wav", 0.01);
    WriteFile("good.bank", AudioBankWriter::Manifest({"b:/x"}, {{"e:/a", "a.wav", false, "b:/x", {}}}));
    WriteFile("missing.bank", AudioBankWriter::Manifest({"b:/x"}, {{"e:/b", "a.wav", false, "b:/x", {}},
                                                                   {"e:/c", "gone.wav", false, "b:/x", {}}}));
    WriteFile("clash.bank", AudioBankWriter::Manifest({"b:/x"}, {{"e:/a", "a.wav", false, "b:/x", {}}}));
    // The event line lacks its loop, bus and params fields, so the manifest does not parse.
    WriteFile("bad.bank", "audio-bank 1\nevent e:/d a.wav\n");
    Load("nowhere.bank", AUDIOKIT_ERR_FILE_NOT_FOUND);
    Load("missing.bank", AUDIOKIT_ERR_FILE_NOT_FOUND);
    Load("bad.bank", AUDIOKIT_ERR_FILE_BAD);
    Load("good.bank");
    // The first refusal is for loading the same file twice. The second is for another file that
    // declares the event path e:/a, which good.bank already holds.
    Load("good.bank", AUDIOKIT_ERR_ALREADY_LOADED);
    Load("clash.bank", AUDIOKIT_ERR_ALREADY_LOADED);
    AudioKitEventDescription* description = nullptr;
    EXPECT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/b", &description), AUDIOKIT_ERR_EVENT_NOT_FOUND);
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/a", &description), AUDIOKIT_OK);
    AudioKitBank* bank = nullptr;
    EXPECT_EQ(FMOD_Studio_System_LoadBankFile(system_, (folder_ / "good.bank").c_str(), 1, &bank),
              AUDIOKIT_ERR_UNSUPPORTED);
}

// Releasing an instance only marks it. A playing one stays valid until it has ended and an update
// has run, so a caller can start a sound, release it at once and still hear it out. The one-shot
// lasts 0.05 seconds: after 0.03 it is still playing, and after 0.03 + 0.05 = 0.08 it has ended
// but waits for the next update.
TEST_F(AudioKit, ReleasedOneShotsAreFreedByTheUpdateAfterTheirEnd) {
    Initialize();
    LoadStandardBank();
    AudioKitEventInstance* shot = Start("e:/shot");
    AudioKitEventInstance* loop = Start("e:/loop");
    ASSERT_EQ(FMOD_Studio_EventInstance_Release(shot), AUDIOKIT_OK);
    ASSERT_EQ(FMOD_Studio_EventInstance_Release(loop), AUDIOKIT_OK);
    AudioKitEventDescription* description = nullptr;
    ASSERT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/shot", &description), AUDIOKIT_OK);
    AudioKitEventInstance* unstarted = nullptr;
    ASSERT_EQ(FMOD_Studio_EventDescription_CreateInstance(description, &unstarted), AUDIOKIT_OK);
    ASSERT_EQ(FMOD_Studio_EventInstance_Release(unstarted), AUDIOKIT_OK);

    Level(0.03);
    ASSERT_EQ(FMOD_Studio_System_Update(system_), AUDIOKIT_OK);
    EXPECT_TRUE(FMOD_Studio_EventInstance_IsValid(shot)) << "still playing";
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(unstarted)) << "never started: nothing to wait for";
    Level(0.05);
    EXPECT_TRUE(FMOD_Studio_EventInstance_IsValid(shot)) << "freed by the update, not by the mixer";
    ASSERT_EQ(FMOD_Studio_System_Update(system_), AUDIOKIT_OK);
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(shot));
    EXPECT_TRUE(FMOD_Studio_EventInstance_IsValid(loop)) << "a loop plays on past its length";
    EXPECT_EQ(Info(loop).state, AUDIOKIT_TEST_INSTANCE_PLAYING);
    // A released loop has no end of its own, so it has to be stopped before an update can free it.
    EXPECT_EQ(FMOD_Studio_EventInstance_Stop(loop, AUDIOKIT_STOP_IMMEDIATE), AUDIOKIT_OK);
    ASSERT_EQ(FMOD_Studio_System_Update(system_), AUDIOKIT_OK);
    EXPECT_FALSE(FMOD_Studio_EventInstance_IsValid(loop));
}

// At pitch 2 the 0.05 second wave is over after 0.025 seconds. Rendering 0.035 seconds falls
// between that and the normal length, so just one of the two instances has stopped. The refused
// pitches, negative and not a number, must leave the earlier value of 2 in place.
TEST_F(AudioKit, PitchChangesHowLongAOneShotLasts) {
    Initialize();
    LoadStandardBank();
    AudioKitEventInstance* fast = Start("e:/shot");
    AudioKitEventInstance* normal = Start("e:/shot");
    ASSERT_EQ(FMOD_Studio_EventInstance_SetPitch(fast, 2.0f), AUDIOKIT_OK);
    EXPECT_EQ(FMOD_Studio_EventInstance_SetPitch(fast, -1.0f), AUDIOKIT_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Studio_EventInstance_SetPitch(fast, std::nanf("")), AUDIOKIT_ERR_INVALID_PARAM);
    Level(0.035);
    ASSERT_EQ(FMOD_Studio_System_Update(system_), AUDIOKIT_OK);
    EXPECT_EQ(Info(fast).state, AUDIOKIT_TEST_INSTANCE_STOPPED);
    EXPECT_FLOAT_EQ(Info(fast).pitch, 2.0f);
    EXPECT_EQ(Info(normal).state, AUDIOKIT_TEST_INSTANCE_PLAYING);
}

// With two voices, the third start takes the voice of the one-shot and spares the loop. The next
// loop in turn takes the voice of the third instance, after which both voices loop and a new
// one-shot gets none. Starting still returns success in that case, and the instance simply counts
// as stopped. The voices change hands in the start call itself, since nothing is rendered in
// between.
TEST_F(AudioKit, BeyondTheChannelCountTheOldestOneShotGivesUpItsVoice) {
    Initialize(2);
    LoadStandardBank();
    AudioKitEventInstance* first = Start("e:/shot");
    AudioKitEventInstance* loop = Start("e:/loop");
    AudioKitEventInstance* third = Start("e:/short");
    EXPECT_EQ(Info(first).state, AUDIOKIT_TEST_INSTANCE_STOPPED);
    EXPECT_FALSE(Info(first).audible);
    EXPECT_TRUE(Info(loop).audible);
    EXPECT_TRUE(Info(third).audible);
    AudioKitEventInstance* fourth = Start("e:/loop");
    EXPECT_TRUE(Info(fourth).audible) << "the one-shot's voice went to the loop";
    AudioKitEventInstance* fifth = Start("e:/shot");
    EXPECT_FALSE(Info(fifth).audible) << "every voice loops: the newcomer is not heard";
    EXPECT_EQ(Info(fifth).state, AUDIOKIT_TEST_INSTANCE_STOPPED);
    EXPECT_TRUE(Info(loop).audible);
}

// Only names listed in the event's manifest line exist, here just "p". The value begins at -1 so
// that the 0 read back is known to come from the kit.
TEST_F(AudioKit, ParametersAreTheEventsOwnAndMustBeNumbers) {
    Initialize();
    LoadStandardBank();
    AudioKitEventInstance* loop = Start("e:/loop");
    float value = -1.0f;
    ASSERT_EQ(AudioKit_Test_GetParameterByName(loop, "p", &value), AUDIOKIT_OK);
    EXPECT_EQ(value, 0.0f) << "parameters start at 0";
    EXPECT_EQ(FMOD_Studio_EventInstance_SetParameterByName(loop, "p", 0.75f, 0), AUDIOKIT_OK);
    ASSERT_EQ(AudioKit_Test_GetParameterByName(loop, "p", &value), AUDIOKIT_OK);
    EXPECT_EQ(value, 0.75f);
    EXPECT_EQ(FMOD_Studio_EventInstance_SetParameterByName(loop, "q", 1.0f, 0), AUDIOKIT_ERR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(FMOD_Studio_EventInstance_SetParameterByName(loop, "p", INFINITY, 0), AUDIOKIT_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Studio_EventInstance_SetParameterByName(loop, nullptr, 1.0f, 0), AUDIOKIT_ERR_INVALID_PARAM);
}

TEST_F(AudioKit, ASuspendedMixerIsSilentAndTimeStandsStillForIt) {
    Initialize();
    LoadStandardBank();
    AudioKitCoreSystem* core = nullptr;
    ASSERT_EQ(FMOD_Studio_System_GetCoreSystem(system_, &core), AUDIOKIT_OK);
    AudioKitEventInstance* shot = Start("e:/shot");
    EXPECT_GT(Level(0.01), 0.1);
    ASSERT_EQ(FMOD5_System_MixerSuspend(core), AUDIOKIT_OK);
    ASSERT_EQ(FMOD5_System_MixerSuspend(core), AUDIOKIT_OK) << "suspending twice is harmless";
    // Suspended output must be exactly zero, not merely quiet. The 0.1 seconds rendered here are
    // twice the length of the one-shot, which would have ended had its position moved. Only 0.01
    // seconds were played before, so enough is left to be heard after resuming.
    EXPECT_EQ(Level(0.1), 0.0);
    ASSERT_EQ(FMOD_Studio_System_Update(system_), AUDIOKIT_OK);
    EXPECT_EQ(Info(shot).state, AUDIOKIT_TEST_INSTANCE_PLAYING) << "its end has not come while suspended";
    ASSERT_EQ(FMOD5_System_MixerResume(core), AUDIOKIT_OK);
    EXPECT_GT(Level(0.01), 0.1);
}

TEST_F(AudioKit, AnInjectedFailureAnswersOnceWithoutDoingAnything) {
    Initialize();
    LoadStandardBank();
    AudioKitEventDescription* description = nullptr;
    // The failure is set after the bank is loaded and is tied to one function by name. It is used
    // up by the first matching call: the second, identical lookup succeeds.
    AudioKit_Test_FailNextCall("FMOD_Studio_System_GetEvent", AUDIOKIT_ERR_MEMORY);
    EXPECT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/loop", &description), AUDIOKIT_ERR_MEMORY);
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(FMOD_Studio_System_GetEvent(system_, "e:/loop", &description), AUDIOKIT_OK);
}

}  // namespace

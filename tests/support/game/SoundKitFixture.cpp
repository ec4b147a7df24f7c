/*
 * Builds a temporary bundle of generated audio for each test and runs a fresh sound manager over
 * it, mixing into a loopback device. The hooks look up a test export by name in the library
 * FmodKitApi has open, call it with the raw handle inside the game's wrapper, and mostly turn a
 * failed result into an exception. SetUp chooses the library before it calls its first hook, and
 * has loopback and the bundle in place before it makes the manager. StartManager then loads the
 * banks, and TearDown shuts the manager down while loopback is still on.
 */
#include "tests/support/game/SoundKitFixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/core/ContentNames.h"
#include "game/menus/GameSettings.h"
#include "game/services/FmodKitApi.h"
#include "platform/uikit/UIBundle.h"
#include "tools/writers/AudioBankWriter.h"

namespace testsupport {

namespace {

namespace names = game::ContentNames;

// Function is a function type taken with decltype from the kit's header, so the pointer's
// signature follows the declaration. A missing symbol throws, which lets callers use the result
// without a null check.
template <typename Function>
Function* Bind(const char* name) {
    void* address = game::FmodKitApi::FindSymbol(name);
    if (address == nullptr) {
        throw std::runtime_error(std::string("the audio kit has no ") + name);
    }
    // Copying the bits avoids a cast from an object pointer to a function pointer. It relies on
    // both having the same size, as they do on POSIX systems.
    Function* function = nullptr;
    std::memcpy(&function, &address, sizeof(function));
    return function;
}

// The folders come first because an ofstream does not create them. Binary mode keeps the line ends
// as given.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void Expect(AudioKitResult result, const char* what) {
    if (result != AUDIOKIT_OK) {
        throw std::runtime_error(std::string(what) + ": " + AudioKitResultName(result));
    }
}

}  // namespace

void* AudioKitTestHooks::Symbol(const char* name) { return game::FmodKitApi::FindSymbol(name); }

AudioKitTestInstanceInfo AudioKitTestHooks::Info(game::FmodEventInstanceHandle instance) {
    AudioKitTestInstanceInfo info{};
    Expect(Bind<decltype(AudioKit_Test_GetInstanceInfo)>("AudioKit_Test_GetInstanceInfo")(instance.handle, &info),
           "instance info");
    return info;
}

float AudioKitTestHooks::Parameter(game::FmodEventInstanceHandle instance, const char* name) {
    // Starts as NaN, which equals nothing, so a value the export left unwritten cannot pass for a
    // real one in a comparison.
    float value = std::nanf("");
    Expect(Bind<decltype(AudioKit_Test_GetParameterByName)>("AudioKit_Test_GetParameterByName")(instance.handle,
                                                                                                 name, &value),
           name);
    return value;
}

float AudioKitTestHooks::BusVolume(AudioKitBus* bus) {
    float volume = std::nanf("");
    Expect(Bind<decltype(AudioKit_Test_GetBusVolume)>("AudioKit_Test_GetBusVolume")(bus, &volume), "bus volume");
    return volume;
}

bool AudioKitTestHooks::IsMixerSuspended(game::FmodStudioSystemHandle studio) {
    // The export takes the core system, so that handle is fetched from the studio system first.
    game::FmodCoreSystemHandle core;
    Expect(studio.GetCoreSystem(core), "core system");
    AudioKitBool suspended = 0;
    Expect(Bind<decltype(AudioKit_Test_IsMixerSuspended)>("AudioKit_Test_IsMixerSuspended")(core.handle, &suspended),
           "mixer state");
    return suspended != 0;
}

std::int32_t AudioKitTestHooks::InstanceCount(game::FmodStudioSystemHandle studio) {
    // No real count is negative, so an unwritten result stands out.
    int count = -1;
    Expect(Bind<decltype(AudioKit_Test_GetInstanceCount)>("AudioKit_Test_GetInstanceCount")(studio.handle, &count),
           "instance count");
    return count;
}

std::vector<float> AudioKitTestHooks::Render(game::FmodStudioSystemHandle studio, std::int32_t frames) {
    // Two samples for each frame, left and right in turn: 2048 frames need 4096 floats.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    Expect(Bind<decltype(AudioKit_Test_Render)>("AudioKit_Test_Render")(studio.handle, out.data(), frames), "render");
    return out;
}

// Unlike the hooks that read state, this one does not check a result. The failure stays armed past
// the end of this call, so TearDown resets it.
void AudioKitTestHooks::FailNextCall(const char* function, AudioKitResult result) {
    Bind<decltype(AudioKit_Test_FailNextCall)>("AudioKit_Test_FailNextCall")(function, result);
}

void AudioKitTestHooks::UseLoopback(bool enabled) {
    Bind<decltype(AudioKit_Test_UseLoopback)>("AudioKit_Test_UseLoopback")(enabled ? 1 : 0);
}

void SoundKitFixture::SetUp() {
    // The process id keeps parallel test processes apart, and the counter keeps the tests within
    // one process apart.
    static std::atomic<int> counter{0};
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    game::FmodKitApi::ReloadEntries(nullptr);
    AudioKitTestHooks::UseLoopback(true);
    bundle_ = (std::filesystem::temp_directory_path() /
               ("soundkit-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    const std::vector<std::string> parameters(names::EventParameterNames.begin(), names::EventParameterNames.end());
    std::vector<AudioBankWriter::Event> banks[2];
    // Event numbers start at 1, so the last is EventPathCount - 1. Numbers up to MusicTrackCount
    // are music; separately, the split sends event 378 to the first bank and 379 to the second.
    for (std::int32_t n = 1; n < names::EventPathCount; ++n) {
        const bool music = n <= names::MusicTrackCount;
        banks[n <= SplitNumber ? 0 : 1].push_back({names::EventPath(n), music ? "music.wav" : "sound.wav", music,
                                                   music ? names::MusicBusPath : names::SoundBusPath, parameters});
    }
    const std::filesystem::path root(bundle_);
    WriteFile(root / names::BankFiles[0],
              AudioBankWriter::Manifest({names::MusicBusPath, names::SoundBusPath}, banks[0]));
    // Lists the sound bus alone, which fits only while MusicTrackCount is no greater than
    // SplitNumber. A larger count would put music events in this bank without their bus.
    WriteFile(root / names::BankFiles[1], AudioBankWriter::Manifest({names::SoundBusPath}, banks[1]));
    // The manifests name the waves without a folder, so both waves go beside the first bank file.
    const std::filesystem::path folder = (root / names::BankFiles[0]).parent_path();
    // Levels scale to 16-bit samples: 0.5 gives 16384 over 24000 samples here, and 0.25 gives 8192
    // over 2400 samples below. A level must stay under 1.0, since 32768 does not fit in an int16.
    WriteFile(folder / "music.wav",
              AudioBankWriter::Wave(1, SampleRate,
                                    AudioBankWriter::Constant(static_cast<std::int16_t>(MusicLevel * 32768.0),
                                                              SampleRate / 2)));
    WriteFile(folder / "sound.wav",
              AudioBankWriter::Wave(1, SampleRate,
                                    AudioBankWriter::Constant(static_cast<std::int16_t>(SoundLevel * 32768.0),
                                                              Frames(SoundSeconds))));
    platform::UIBundle::SetResourcePath(bundle_);
    game::GameSettings& settings = game::GameSettings::Instance();
    // The settings object is shared by the whole process, so the values are kept here for TearDown
    // to put back.
    musicVolume_ = settings.MusicVolume();
    soundVolume_ = settings.SoundVolume();
    musicLayerMode_ = settings.MusicLayerMode();
    manager_ = std::make_unique<game::SoundManager>();
}

void SoundKitFixture::TearDown() {
    // Comes before the shutdown, so that a failure the test armed but did not use up cannot strike
    // a call made there.
    AudioKitTestHooks::FailNextCall(nullptr, AUDIOKIT_OK);
    game::FmodKitApi::ReloadEntries(nullptr);
    // GoogleTest runs TearDown even when SetUp threw, and then there may be no manager yet.
    if (manager_) {
        manager_->Shutdown();
        manager_.reset();
    }
    AudioKitTestHooks::UseLoopback(false);
    platform::UIBundle::SetResourcePath("");
    std::error_code ignored;
    // The error code form does not throw on a failed removal, so the settings below are still
    // restored.
    std::filesystem::remove_all(bundle_, ignored);
    game::GameSettings& settings = game::GameSettings::Instance();
    settings.SetMusicVolume(musicVolume_);
    settings.SetSoundVolume(soundVolume_);
    settings.SetMusicLayerMode(musicLayerMode_);
}

void SoundKitFixture::StartManager() { StartSoundManager(Manager()); }

// A failed ASSERT returns from this function only, so the calling test goes on unless it checks
// for a fatal failure. The limit of ten updates turns a bank that never loads into a failure
// instead of a hang.
void SoundKitFixture::StartSoundManager(game::SoundManager& sound) {
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(0);
    for (int step = 0; step < 10 && sound.IsLoadingBanks(); ++step) {
        sound.Update();
    }
    ASSERT_FALSE(sound.IsLoadingBanks()) << "the banks never became ready";
}

std::vector<float> SoundKitFixture::Render(std::int32_t frames) {
    return AudioKitTestHooks::Render(Manager().GetStudio(), frames);
}

// Playback moves on by SettleFrames plus frames. A one-shot of 2400 frames, mixed at its own rate
// and started just before, has only 352 frames left to measure after settling. Absolute values
// keep samples of opposite sign from cancelling, and an empty render answers 0 rather than
// dividing by zero.
double SoundKitFixture::RenderLevel(std::int32_t frames) {
    Render(SettleFrames);
    const std::vector<float> samples = Render(frames);
    double sum = 0.0;
    for (const float sample : samples) {
        sum += std::fabs(sample);
    }
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

}  // namespace testsupport

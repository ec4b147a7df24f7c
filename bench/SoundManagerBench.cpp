// The sound manager over the audio-kit stand-in (on a loopback device, so no sound card is needed):
// playing a one-shot against a raw OpenAL play of the same sound's buffer and against the 1/60 s
// frame budget, and the start-up load of both banks with their two event resolutions against a
// raw read of the same files. Both sides run inside every iteration (CPU time of the thread).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundClip.h"
#include "game/core/ContentNames.h"
#include "game/services/FmodKitApi.h"
#include "game/services/SoundManager.h"
#include "platform/uikit/UIBundle.h"

namespace {

namespace names = game::ContentNames;

// Goals: a one-shot through the kit within 4x of the bare source play (the kit adds the instance,
// its voice set-up, the release, its lock and its context switch; 1.9x measured), and a thousand
// one-shots within the frame budget (about 5000 fit); the bank load within 3x of reading the files
// (it parses, checks and uploads them and resolves every path twice; 1.1x measured).
constexpr double PlayGoal = 4.0;
constexpr double PlaysPerFrameGoal = 1000.0;
constexpr double BankLoadGoal = 3.0;
constexpr std::int32_t FirstSound = 22;

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path AudioFolder() {
    return (std::filesystem::path(STONEWAKE_BUNDLE_DIR) / names::BankFiles[0]).parent_path();
}

// The kit on a loopback device, over the sample bundle.
void UseKit() {
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    void* address = game::FmodKitApi::FindSymbol("AudioKit_Test_UseLoopback");
    decltype(&AudioKit_Test_UseLoopback) useLoopback = nullptr;
    std::memcpy(&useLoopback, &address, sizeof(useLoopback));
    useLoopback(1);
    platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
}

// The manager started with both banks ready.
void Start(game::SoundManager& sound) {
    UseKit();
    sound.Initialize();
    sound.LoadBank(0);
    while (sound.IsLoadingBanks()) {
        sound.Update();
    }
}

// The PCM of a generated sound file: its data chunk (the generator writes the canonical 44-byte
// header).
std::vector<std::uint8_t> Pcm(std::int32_t sound) {
    char name[32];
    std::snprintf(name, sizeof name, "Sound%03d.wav", static_cast<int>(sound));
    const std::vector<std::uint8_t> file = ReadWhole(AudioFolder() / name);
    return std::vector<std::uint8_t>(file.begin() + 44, file.end());
}

void BM_PlayOneShot(benchmark::State& state) {
    game::SoundManager sound;
    Start(sound);
    // The anchor plays on the framework's own loopback context.
    fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
    fw::SoundClip::Initialize();
    const std::vector<std::uint8_t> pcm = Pcm(FirstSound);
    const std::int32_t buffer = fw::OpenAlApi::GenBuffer();
    fw::OpenAlApi::BufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<std::int32_t>(pcm.size()), 22050);
    std::vector<std::int32_t> sources(1);
    fw::OpenAlApi::GenSources(sources);

    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        timer.Ours([&] { benchmark::DoNotOptimize(sound.Play(FirstSound)); });
        timer.Anchor([&] {
            fw::OpenAlApi::SourceStop(sources[0]);
            fw::OpenAlApi::SourceInt(sources[0], AL_BUFFER, buffer);
            fw::OpenAlApi::SourcePlay(sources[0]);
        });
        // The kit frees finished and displaced one-shots in its update, once per frame in the game.
        sound.Update();
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, PlayGoal);
    fw::OpenAlApi::DeleteSource(sources[0]);
    fw::OpenAlApi::DeleteBuffers(1, &buffer);
    fw::SoundClip::ShutdownAudio();
    sound.Shutdown();
}
BENCHMARK(BM_PlayOneShot);

// The same play against the frame budget: the ratio is how many plays fit in 1/60 s.
void BM_PlayOneShotOfFrameBudget(benchmark::State& state) {
    game::SoundManager sound;
    Start(sound);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        timer.Ours([&] { benchmark::DoNotOptimize(sound.Play(FirstSound)); });
        sound.Update();
    }
    timer.ReportOfFrameBudget(state, PlaysPerFrameGoal);
    sound.Shutdown();
}
BENCHMARK(BM_PlayOneShotOfFrameBudget);

void BM_StartupBankLoad(benchmark::State& state) {
    UseKit();
    game::SoundManager sound;
    sound.Initialize();
    std::vector<std::filesystem::path> files;
    for (const char* bank : names::BankFiles) {
        files.push_back(std::filesystem::path(STONEWAKE_BUNDLE_DIR) / bank);
    }
    for (const auto& entry : std::filesystem::directory_iterator(AudioFolder())) {
        if (entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        timer.Ours([&] {
            sound.LoadBank(0);
            while (sound.IsLoadingBanks()) {
                sound.Update();
            }
        });
        timer.Anchor([&] {
            std::size_t bytes = 0;
            for (const std::filesystem::path& file : files) {
                bytes += ReadWhole(file).size();
            }
            benchmark::DoNotOptimize(bytes);
        });
        sound.UnloadBank(0);
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, BankLoadGoal);
    state.counters["files"] = static_cast<double>(files.size());
    sound.Shutdown();
}
BENCHMARK(BM_StartupBankLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWithGoals(argc, argv); }

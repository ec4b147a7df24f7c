// The profile file: PlayerProfile::Save (the record serialised and written whole through the profile
// slot: temporary file, flush, rename) against a plain write, flush and rename of the same bytes,
// measured alternately in one run; and Save and Load against the 1/60 s frame budget. The profile
// is a full one: sized discovery arrays and a stored run of a 9 x 9 floor whose rooms all hold
// objects (about 61 KB). Goals: Save within 2.5x the plain write (1.7-2.0x measured: the store also
// flushes the folder entry, so that the rename survives a crash, which is most of the difference;
// the record itself is serialised in about 0.2 ms), one Save within a frame, and at least 20 Loads
// per frame. The store is a temporary folder, never the user's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "platform/storage/PrivateStore.h"

namespace {

constexpr double SaveGoal = 2.5;
constexpr double SavesPerFrameGoal = 1.0;
constexpr double LoadsPerFrameGoal = 20.0;
constexpr std::int32_t FloorSide = 9;
constexpr std::int32_t ObjectsPerRoom = 8;

game::RoomContentsRecord Room(std::int32_t seed) {
    game::RoomContentsRecord contents(ObjectsPerRoom);
    for (std::int32_t k = 0; k < ObjectsPerRoom; ++k) {
        const auto i = static_cast<std::size_t>(k);
        contents.EntryKinds[i] = seed + k;
        contents.EntryValues[i] = k;
        contents.EntryPositions[i] = {16.0f * static_cast<float>(k), 8.0f * static_cast<float>(seed % 30)};
        contents.EntryLists[i] = std::vector<std::int32_t>{k, seed, 3};
        contents.EntryParamA[i] = seed;
        contents.EntryTriplesA[i] = std::vector<std::int32_t>{1, 2, 3};
        contents.EntryTriplesB[i] = std::vector<std::int32_t>{4, 5, 6};
        contents.EntryTriplesC[i] = std::vector<std::int32_t>{7, 8, 9};
    }
    return contents;
}

void Fill(game::PlayerProfile& profile) {
    profile.LoadFrom(std::nullopt);
    profile.DiscoveryGroup0.assign(60, 2);
    profile.DiscoveryGroup1.assign(60, 1);
    profile.DiscoveryGroup2.assign(40, 2);
    profile.DiscoveryTemplates.assign(20, 1);
    profile.UnlockedOptions = profile.EnabledOptions = 0x1FFF'FFFFu;
    profile.CarriedRunFlag = std::uint64_t{1} << 40;
    profile.TotalPlayTime = 36000.5;
    game::RunSnapshot& run = profile.Snapshot;
    run.RoomX = 4;
    run.RoomY = 4;
    run.CellLayerA.emplace(FloorSide, FloorSide);
    run.CellLayerB.emplace(FloorSide, FloorSide);
    run.CellFlags.emplace(FloorSide, FloorSide);
    run.CellLayerC.emplace(FloorSide, FloorSide);
    run.CellContents.emplace(FloorSide, FloorSide);
    for (std::int32_t j = 0; j < FloorSide; ++j) {
        for (std::int32_t i = 0; i < FloorSide; ++i) {
            run.CellLayerA->At(i, j) = i + j;
            run.CellContents->At(i, j) = Room(i * FloorSide + j);
        }
    }
    run.Health = 6;
    run.GameMode = 5;
    run.LevelEntries.assign(26, 1);
    run.RunFlagLevels.assign(45, 2);
    run.RunMarkers.assign(40, true);
}

// The anchor: the same bytes written to a temporary file, flushed to the disk and renamed over the
// target, without anything else.
void PlainWrite(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror("plain write");
        std::abort();
    }
}

void BM_ProfileSave(benchmark::State& state) {
    game::PlayerProfile profile;
    Fill(profile);
    profile.Save(true, false);
    const std::vector<std::uint8_t> bytes = *game::PlatformServices::Instance().GetSlot2Data();
    const std::filesystem::path anchor = platform::PrivateStore::Default().Root() / "anchor.dat";
    benchsupport::PairedTimer timer(benchsupport::ClockKind::Wall);
    for (auto _ : state) {
        timer.Ours([&] { profile.Save(true, false); });
        timer.Anchor([&] { PlainWrite(anchor, bytes); });
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, SaveGoal);
    state.counters["record_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

template <typename Work>
void AgainstFrameBudget(benchmark::State& state, double goal, Work work) {
    benchsupport::PairedTimer timer(benchsupport::ClockKind::Wall);
    for (auto _ : state) {
        timer.Ours(work);
    }
    timer.ReportOfFrameBudget(state, goal);
}

// The ratio is how many saves fit in 1/60 s.
void BM_ProfileSaveOfFrameBudget(benchmark::State& state) {
    game::PlayerProfile profile;
    Fill(profile);
    AgainstFrameBudget(state, SavesPerFrameGoal, [&] { profile.Save(true, false); });
}
BENCHMARK(BM_ProfileSaveOfFrameBudget)->Unit(benchmark::kMillisecond);

// The ratio is how many loads of the stored record fit in 1/60 s.
void BM_ProfileLoadOfFrameBudget(benchmark::State& state) {
    game::PlayerProfile saved;
    Fill(saved);
    saved.Save(true, false);
    game::PlayerProfile profile;
    Fill(profile);
    AgainstFrameBudget(state, LoadsPerFrameGoal, [&] {
        profile.Load();
        benchmark::DoNotOptimize(profile.HasSavedRun);
    });
    if (!profile.HasResumableRun()) {
        state.SkipWithError("the stored run did not load");
    }
}
BENCHMARK(BM_ProfileLoadOfFrameBudget)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Every write goes to a folder of its own, removed at the end.
    std::string folder = (std::filesystem::temp_directory_path() / "stonewake-profile-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr || ::setenv("XDG_DATA_HOME", folder.c_str(), 1) != 0) {
        std::perror("temporary store");
        return 1;
    }
    const int result = benchsupport::RunWithGoals(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

// Peak memory: the resident high-water mark (VmHWM) of a fresh process once the first floor has been
// drawn, the game started as the program starts it (see ProductRun.h) and played with the keyboard
// from fresh storage through the title card, "play" and the intro story to the guided first floor.
// Against it, read in the same process at the same moment: the bytes of the atlas sheets then loaded,
// as the sprite catalog reports them. Goal: the high-water mark at most twice those bytes (the GL
// driver keeps its own copy of every sheet) plus 150 MiB; ratio = high-water mark / that allowance,
// at most 1. One child process per iteration, so that each mark is a process's own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/PairedRatio.h"
#include "bench/ProductRun.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/SpriteAtlasCatalogBytes.h"
#include "game/services/PlayerProfile.h"

namespace {

constexpr const char* Role = "first-floor";
constexpr double MiB = 1024.0 * 1024.0;
constexpr double AllowanceBaseMiB = 150.0;

int FirstFloorChild() {
    benchsupport::FirstFloorScript script;
    bool reported = false;
    const int status = benchsupport::RunProduct([&] {
        if (script.Step()) {
            benchsupport::ReportToParent(
                "hwm=" + std::to_string(benchsupport::ResidentHighWaterBytes()) +
                " atlas=" + std::to_string(game::LoadedSheetBytes(game::SpriteAtlasCatalog::Instance())) +
                " level=" + std::to_string(game::PlayerProfile::Instance().GameMode));
            reported = true;
            return false;
        }
        return !script.Failed();
    });
    if (!reported) {
        benchsupport::ReportToParent(script.Failed() ? script.Failure() : "the run ended before the first floor");
    }
    return status;
}

void BM_PeakMemoryAtFirstFloor(benchmark::State& state) {
    double hwm = 0.0;
    double atlas = 0.0;
    double level = -1.0;
    for (auto _ : state) {
        benchsupport::ProductChild child(Role);
        const std::string line = child.ReadLine();
        const int status = child.Finish();
        const double mark = benchsupport::LineValue(line, "hwm");
        const double sheets = benchsupport::LineValue(line, "atlas");
        if (mark <= 0.0 || sheets < 0.0 || status != 0) {
            state.SkipWithError(("no high-water mark at the first floor (" + line + ", exit status " +
                                 std::to_string(status) + ")")
                                    .c_str());
            return;
        }
        hwm += mark;
        atlas += sheets;
        level = benchsupport::LineValue(line, "level");
    }
    const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    const double hwmMiB = hwm / runs / MiB;
    const double atlasMiB = atlas / runs / MiB;
    const double allowanceMiB = 2.0 * atlasMiB + AllowanceBaseMiB;
    state.counters["ours_mib"] = hwmMiB;
    state.counters["anchor_mib"] = allowanceMiB;
    state.counters["ratio"] = hwmMiB / allowanceMiB;
    state.counters["goal_at_most"] = 1.0;
    state.counters["atlas_mib"] = atlasMiB;
    state.counters["level"] = level;
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::ProductBenchMain(argc, argv, Role, FirstFloorChild, [] {
        benchmark::RegisterBenchmark("PeakMemory/first-floor-high-water-vs-twice-atlas-plus-150MiB",
                                     BM_PeakMemoryAtFirstFloor)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        return true;
    });
}

// The game's generator against std::mt19937 in the same run: each iteration draws a block of values
// from both, alternately, and folds them into a sum so that no draw is optimised away. Both are
// reduced to the same range as RandomSource::Next ([0, 0x3FFFFFFD]) so the work compared is alike.
// Goal: the game's source at least as fast as the standard generator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "bench/PairedRatio.h"
#include "game/services/RandomSource.h"

namespace {

constexpr int DrawsPerBlock = 4096;

void RandomSourceNextVersusMt19937(benchmark::State& state) {
    game::RandomSource source(12345);
    std::mt19937 standard(12345);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        timer.Ours([&] {
            for (int i = 0; i < DrawsPerBlock; ++i) {
                sum += static_cast<std::uint32_t>(source.Next());
            }
            benchmark::DoNotOptimize(sum);
        });
        timer.Anchor([&] {
            for (int i = 0; i < DrawsPerBlock; ++i) {
                sum += static_cast<std::uint32_t>(standard()) % 0x3FFFFFFEu;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 1.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * DrawsPerBlock);
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["ours_ns_per_draw"] = timer.OursSeconds() / iterations / DrawsPerBlock * 1e9;
    state.counters["mt19937_ns_per_draw"] = timer.AnchorSeconds() / iterations / DrawsPerBlock * 1e9;
}

}  // namespace

BENCHMARK(RandomSourceNextVersusMt19937)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return benchsupport::RunWithGoals(argc, argv); }

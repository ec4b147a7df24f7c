// The tile collision helpers against the literal reference the tests check them with (which visits
// every tile index and walks rays in 1/256 steps), and the room cell field's growth against a plain
// breadth-first search of the 1260 tiles. Each iteration runs both sides alternately on the same
// grids and inputs. Goals: the helpers at least ten times faster than the reference (a hundred for
// rays), since they run for every projectile, effect and actor each frame. The field expands its
// frontier in random order, drawing from the shared source once per entry as the game's draw order
// requires, so tiles are improved and expanded again: one frame's Step (400 entries) stays within
// two whole searches and a complete field within eight, a few hundredths of a frame either way.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/PairedRatio.h"
#include "game/floors/RoomCellField.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "bench/CellDistanceBfs.h"
#include "bench/TileCollisionReference.h"

namespace {

using game::CollisionBox;
using Reference = testsupport::TileCollisionReference;
using Grid = std::array<std::uint8_t, 1260>;

Grid MakeGrid(std::uint32_t seed, int solidOneIn) {
    std::mt19937 random(seed);
    static constexpr std::uint8_t codes[] = {8, 16, 24, 32};
    Grid g{};
    for (auto& tile : g) {
        tile = random() % static_cast<unsigned>(solidOneIn) == 0 ? codes[random() % 4] : std::uint8_t{0};
    }
    return g;
}

struct Move {
    CollisionBox box;
    fw::Vec2f from, to;
    int mode;
};

void SweepVersusReference(benchmark::State& state) {
    const Grid grid = MakeGrid(1, 4);
    std::mt19937 random(2);
    std::uniform_real_distribution<float> x(0, 336), y(0, 240), d(-7, 7);
    std::vector<Move> moves;
    for (int i = 0; i < 256; ++i) {
        const fw::Vec2f from(x(random), y(random));
        moves.push_back({CollisionBox(-5, -4, 10, 12), from, {from.X + d(random), from.Y + d(random)},
                         static_cast<int>(random() % 4)});
    }
    auto door = [](std::int32_t tx, std::int32_t ty) { return tx == 20 && ty < 2; };
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    float sum = 0;
    for (auto _ : state) {
        timer.Ours([&] {
            for (const Move& m : moves) {
                sum += CollisionBox::SweepAgainstTiles(m.box, m.to, m.from, grid, m.mode, 0, door).position.X;
            }
            benchmark::DoNotOptimize(sum);
        });
        timer.Anchor([&] {
            for (const Move& m : moves) {
                sum += Reference::Sweep(m.box, m.to, m.from, grid, m.mode, 0,
                                        [](int tx, int ty) { return tx == 20 && ty < 2; })
                           .position.X;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 10.0);
}

void CircleVersusReference(benchmark::State& state) {
    const Grid grid = MakeGrid(3, 4);
    std::mt19937 random(4);
    std::uniform_real_distribution<float> x(0, 336), y(0, 240), d(-4, 4);
    std::vector<std::array<fw::Vec2f, 2>> circles;
    for (int i = 0; i < 256; ++i) {
        const fw::Vec2f p(x(random), y(random));
        circles.push_back({p, fw::Vec2f(p.X + d(random), p.Y + d(random))});
    }
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    int sum = 0;
    for (auto _ : state) {
        timer.Ours([&] {
            for (const auto& c : circles) {
                sum += CollisionBox::CircleHitsTiles(
                    grid, 3, c[0], c[1], 4.0f, [](int, int) {}, [](int, int) {});
            }
            benchmark::DoNotOptimize(sum);
        });
        timer.Anchor([&] {
            for (const auto& c : circles) {
                sum += Reference::Circle(grid, 3, c[0], c[1], 4.0f).result;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 10.0);
}

void RayVersusReference(benchmark::State& state) {
    const Grid grid = MakeGrid(5, 12);
    std::mt19937 random(6);
    std::uniform_real_distribution<float> x(0, 336), y(0, 240), d(-120, 120);
    std::vector<std::array<fw::Vec2f, 2>> rays;
    for (int i = 0; i < 32; ++i) {
        const fw::Vec2f p(x(random), y(random));
        rays.push_back({p, fw::Vec2f(p.X + d(random), p.Y + d(random))});
    }
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    float sum = 0;
    for (auto _ : state) {
        timer.Ours([&] {
            for (const auto& r : rays) {
                sum += CollisionBox::RaycastTiles(grid, r[0], r[1], false, true).distance;
            }
            benchmark::DoNotOptimize(sum);
        });
        timer.Anchor([&] {
            for (const auto& r : rays) {
                sum += Reference::Ray(grid, r[0], r[1], false, true).distance;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 100.0);
}

// One frame's Step (400 frontier entries) against a whole search of the room.
void CellFieldStepVersusBfs(benchmark::State& state) {
    const Grid grid = MakeGrid(7, 6);
    auto field = std::make_unique<game::RoomCellField>();
    game::RandomSource random(8);
    std::array<std::int16_t, 1260> distances{};
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        timer.Ours([&] {
            field->StepWith(grid, 168, 120, false, [&](std::int32_t n) { return random.NextBelow(n); });
            benchmark::DoNotOptimize(field->FrontierCount());
        });
        timer.Anchor([&] {
            testsupport::CellDistanceBfs(grid, 21, 15, false, distances);
            benchmark::DoNotOptimize(distances.data());
        });
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, 2.0);
}

// Every Step from a reset to the published field against one search.
void CellFieldCompleteVersusBfs(benchmark::State& state) {
    const Grid grid = MakeGrid(9, 6);
    auto field = std::make_unique<game::RoomCellField>();
    game::RandomSource random(10);
    std::array<std::int16_t, 1260> distances{};
    auto pick = [&](std::int32_t n) { return random.NextBelow(n); };
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        field->Reset();
        timer.Ours([&] {
            do {
                field->StepWith(grid, 168, 120, false, pick);
            } while (field->FrontierCount() > 0);
            benchmark::DoNotOptimize(field->FrontierCount());
        });
        timer.Anchor([&] {
            testsupport::CellDistanceBfs(grid, 21, 15, false, distances);
            benchmark::DoNotOptimize(distances.data());
        });
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, 8.0);
}

}  // namespace

BENCHMARK(SweepVersusReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircleVersusReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayVersusReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(CellFieldStepVersusBfs)->Unit(benchmark::kMicrosecond);
BENCHMARK(CellFieldCompleteVersusBfs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return benchsupport::RunWithGoals(argc, argv); }

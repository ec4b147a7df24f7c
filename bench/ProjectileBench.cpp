// One frame of both projectile rings full (700 shots, half of them fast enough to be sampled along
// their path, among walls and with bounces) and 400 pickups homing in, against the 1/60 s frame
// budget. Each iteration refills the rings and the pickup ring untimed and times one frame's update
// of the three. Goal: at least ten such frames fit in one frame's time (the world's share of a frame
// is small beside rooms, actors and drawing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "bench/PairedRatio.h"
#include "bench/WorldBenchPieces.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/PickupPool.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

void BM_ProjectileAndPickupFrame(benchmark::State& state) {
    game::PlayerProfile::Instance().Level = 1;
    game::Room room(1, 0, 0);
    for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
        room.SetTile(x, 0, 32);
        room.SetTile(x, game::Room::TileRows - 1, 32);
    }
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        room.SetTile(0, y, 32);
        room.SetTile(game::Room::TileColumns - 1, y, 32);
        room.SetTile(20, y, y % 4 == 0 ? 32 : 0);
    }
    const game::ProjectileTemplate slow = benchsupport::QuietBouncingShot(90.0f);
    const game::ProjectileTemplate fast = benchsupport::QuietBouncingShot(1500.0f);
    game::ProjectileManager& shots = game::ProjectileManager::Instance();
    game::PickupPool& pickups = game::PickupPool::Instance();
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        shots.ClearAll();
        pickups.CollectAll();
        for (std::int32_t k = 0; k < game::ProjectilePool::Capacity; ++k) {
            const float a = static_cast<float>(k) * 0.37f;
            const fw::Vec2f at(24.0f + static_cast<float>(k % 280), 16.0f + static_cast<float>((k * 7) % 200));
            const fw::Vec2f heading(std::cos(a), std::sin(a));
            const game::ProjectileTemplate& t = k % 2 == 0 ? fast : slow;
            shots.playerPool.Spawn(t, nullptr, at, heading, false, k, 0, 0, false);
            shots.enemyPool.Spawn(t, nullptr, at, -heading, false, k, 0, 0, false);
        }
        for (std::int32_t k = 0; k < game::PickupRing::Capacity; ++k) {
            pickups.Ring().Spawn(k % 5, {24.0f + static_cast<float>(k % 280), 200.0f}, {0.0f, -1.0f});
        }
        // Past the launch: every pickup homes in from here on.
        pickups.Ring().UpdateAll(0.7f, {-4000.0f, -4000.0f});
        timer.Ours([&] {
            shots.playerPool.Update(&room, nullptr, Frame);
            shots.enemyPool.Update(&room, nullptr, Frame);
            pickups.Ring().UpdateAll(Frame, {-4000.0f, -4000.0f});
        });
        benchmark::DoNotOptimize(shots.playerPool.Count() + shots.enemyPool.Count() + pickups.Ring().Count());
    }
    shots.ClearAll();
    pickups.CollectAll();
    timer.ReportOfFrameBudget(state, 10.0);
}
BENCHMARK(BM_ProjectileAndPickupFrame);

}  // namespace

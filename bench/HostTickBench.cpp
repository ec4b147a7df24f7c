// The cost of one host tick with a game's worth of components, against the 1/60 s frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "framework/host/DrawableComponentBase.h"
#include "framework/host/GameHost.h"
#include "framework/host/GamePlatformBase.h"

namespace {

// Time stands still here unless something moves it: the benchmark loop adds to now, and a sleep
// adds its length and returns at once. One millisecond is 10,000 ticks, so a sleep of 5 adds
// 50,000 without real waiting entering the measurement.
class SteppedClock final : public fw::HostClock {
public:
    std::int64_t NowTicks() override { return now; }
    void SleepMilliseconds(std::int32_t milliseconds) override { now += milliseconds * std::int64_t{10'000}; }
    std::int64_t now = 0;
};

// The platform starts no loop of its own and lets every update and draw through, so the benchmark
// decides when a tick happens.
class BenchPlatform final : public fw::GamePlatformBase {
public:
    explicit BenchPlatform(fw::GameHost& host) : GamePlatformBase(&host) {}
    fw::RunMode PreferredRunMode() const override { return fw::RunMode::Asynchronous; }
    void Exit() override {}
    void RunBlocking() override {}
    void StartTicking() override {}
    bool CanUpdate(const fw::FrameTime&) override { return true; }
    bool CanDraw(const fw::FrameTime&) override { return true; }
    void EnterFullScreen() override {}
    void ExitFullScreen() override {}
    void BeginScreenChange(bool) override {}
    void EndScreenChange(const std::string&, std::int32_t, std::int32_t) override {}
};

// Each callback does one addition or subtraction, which leaves the measured time mostly to the
// host's own work.
class Counter final : public fw::DrawableComponentBase {
public:
    using DrawableComponentBase::DrawableComponentBase;
    void Update(const fw::FrameTime& time) override { sum += time.Elapsed; }
    void Draw(const fw::FrameTime& time) override { sum -= time.Total; }
    std::int64_t sum = 0;
};

class BenchGame final : public fw::GameHost {
public:
    explicit BenchGame(fw::HostClock& clock) { SetClock(clock); }
};

void BM_HostTick(benchmark::State& state) {
    fw::GamePlatformBase::SetFactory([](fw::GameHost& host) { return std::make_unique<BenchPlatform>(host); });
    SteppedClock clock;
    BenchGame game(clock);
    std::vector<std::shared_ptr<Counter>> components;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        components.push_back(std::make_shared<Counter>(game));
        // The two orders repeat with different periods, so the update and draw sequences differ:
        // component 7 gets update order 0 and draw order 2.
        components.back()->SetUpdateOrder(static_cast<std::int32_t>(i % 7));
        components.back()->SetDrawOrder(static_cast<std::int32_t>(i % 5));
        game.Components().Add(components.back());
    }
    game.Run();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Moves the stepped clock on by one target frame before each tick.
        clock.now += fw::GameHost::DefaultTargetElapsedTime;
        game.Tick();
    }
    // Real time over the whole loop, not the stepped clock. A mean of 1 ms per tick gives 0.001 *
    // 60 = 0.06 of the budget.
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The share of the 1/60 s frame budget that one tick takes.
    state.counters["of_frame_budget"] =
        spent.count() / static_cast<double>(state.iterations() == 0 ? 1 : state.iterations()) * 60.0;
    // front() needs at least one component, so arguments registered below must stay above zero.
    benchmark::DoNotOptimize(components.front()->sum);
    game.Dispose();
    fw::GamePlatformBase::SetFactory(nullptr);
}
BENCHMARK(BM_HostTick)->Arg(16)->Arg(256);

}  // namespace

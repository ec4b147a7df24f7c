// One frame of the HUD on the sample bundle: the HUD's clocks stepped, the HUD drawn (side bars,
// minimap of a 5x5 floor, modifier pips and indicators, run flags with their bars, counters), the
// floor map screen over it and the boss banner with its name, subtitle and health bar.
//
// The first row measures that frame on the calling thread's CPU clock, with the quads queued and
// read back before the batch's End (no GL flush in the measured time), against the 1/60 s frame
// budget: ratio = frame time over the budget, goal at most 0.06 (under 1 ms). Beside it every row
// reports the quads queued and glyphs listed per frame and the heap allocations per frame, whose
// goal is 0.
//
// The other rows draw on GL (llvmpipe here) into a bound 480x270 sprite layer, against a raw GL ES
// draw of the vertices one frame queued (prebuilt, one glDrawElements per run of equal textures from
// client arrays, through the program and state the batch leaves), both ending in glFinish and
// measured alternately inside one iteration. "replay" queues that frame's quads again through the
// sprite batch (the same textures, sources, places, colours and mirroring) and ends it: the batch's
// own cost. "hud-draw" is the HUD's draws themselves through the batch: the cost of the whole
// drawn frame. The goal is a frame within 1.5x the raw draw.
#include <benchmark/benchmark.h>

#include <GLES3/gl32.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "bench/CountedAllocations.h"
#include "bench/PairedRatio.h"
#include "bench/QuadFrameAnchor.h"
#include "bench/SampleBundleGl.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/QuadBatcher.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/CellGrid.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

using benchsupport::allocations;
using benchsupport::RawDraw;
using benchsupport::ReadBack;
using benchsupport::ReplayQuad;

namespace {

// Under 1 ms of the 1/60 s budget.
constexpr double GoalShareOfBudget = 0.06;
constexpr double GoalOfRaw = 1.5;
constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t FloorSize = 5;
constexpr std::int32_t CurrentX = 2;
constexpr std::int32_t CurrentY = 2;
// The banner's clock past the name's letters, with the health bar and its damage chunk showing.
constexpr float BannerTime = 2.5f;

// A 5x5 floor: a cross of visited rooms of several kinds with doors between them, seen rooms around
// it, and the boss room at one end.
struct BenchFloor {
    game::CellGrid<std::int32_t> grid{FloorSize, FloorSize};
    game::CellGrid<std::unique_ptr<game::Room>> rooms{FloorSize, FloorSize};

    BenchFloor() {
        for (std::int32_t x = 0; x < FloorSize; ++x) {
            for (std::int32_t y = 0; y < FloorSize; ++y) {
                const bool cross = x == CurrentX || y == CurrentY;
                auto room = std::make_unique<game::Room>(0, 0, 0);
                room->SetKind(x == 0 && y == CurrentY ? 3 : (x * 3 + y) % 11);
                if (cross) {
                    room->SetLeftDoorCell({0, 6});
                    room->SetRightDoorCell({20, 6});
                    room->SetTopDoorCell({9, 0});
                    room->SetBottomDoorCell({9, 14});
                }
                grid.At(x, y) = cross ? 3 : 2;
                rooms.At(x, y) = std::move(room);
            }
        }
    }
};

void SetUpProfile() {
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = 2;
    profile.SelectionsActive = true;
    profile.OptionSelection3 = 2;
    profile.OptionSelection7 = 1;
    profile.RunFlags = (std::uint64_t{1} << 28) | (std::uint64_t{1} << 3) | (std::uint64_t{1} << 40);
    profile.RunFlagLevels.assign(45, -1);
    profile.RunFlagLevels[3] = 0;
    profile.RunFlagLevels[28] = 4;
    profile.RunFlagLevels[40] = 1;
    profile.BonusCurrency = 9000;
    profile.Currency = 1000;
    profile.HealProgress = 500;
    game::InputBindings::Instance().SetActiveDevice(nullptr);
}

// The HUD's draws of one frame into a begun batch.
void DrawFrame(fw::QuadBatch& batch, const BenchFloor& floor) {
    game::UiManager& ui = game::UiManager::Instance();
    ui.DrawHud(batch, floor.grid, floor.rooms, CurrentX, CurrentY, nullptr);
    ui.DrawMapScreen(batch, floor.grid, floor.rooms, CurrentX, CurrentY, true);
    ui.DrawBossBanner(batch, 72.0f, 15.0f, 0, BannerTime, false, 0.5f, false);
}

void ReportPerFrame(benchmark::State& state, std::int64_t quads, std::int64_t glyphs, std::int64_t allocated) {
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(quads) / frames;
    state.counters["glyphs"] = static_cast<double>(glyphs) / frames;
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

void BM_HudFrame(benchmark::State& state, fw::QuadBatch* batch) {
    const BenchFloor floor;
    SetUpProfile();
    game::UiManager& ui = game::UiManager::Instance();
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    queued.reserve(4096);
    // A frame before the measured ones: first-use costs (the GL program's build, the batch's
    // buffers) stay out of them.
    batch->Begin();
    DrawFrame(*batch, floor);
    batch->End();
    fw::GlEntryPoints::glFinish();
    double seconds = 0.0;
    std::int64_t quads = 0;
    std::int64_t glyphs = 0;
    std::int64_t allocated = 0;
    for (auto _ : state) {
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
        timer.Ours([&] {
            batch->Begin();
            ui.UpdateHud(Step);
            DrawFrame(*batch, floor);
            ReadBack(*batch, queued);
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        seconds += timer.OursSeconds();
        quads += static_cast<std::int64_t>(queued.size());
        glyphs += static_cast<std::int64_t>(list.Count());
        // Drawn out of the measured time, and finished so that it takes nothing from the next frame.
        batch->End();
        fw::GlEntryPoints::glFinish();
    }
    list.Clear();
    benchsupport::ReportAgainstFrameBudget(state, seconds, GoalShareOfBudget);
    ReportPerFrame(state, quads, glyphs, allocated);
}

enum class BatchSide { Replay, HudDraw };

void BM_HudDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, BatchSide side, benchsupport::ClockKind clock) {
    const BenchFloor floor;
    SetUpProfile();
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    list.Clear();
    batch->Begin();
    DrawFrame(*batch, floor);
    ReadBack(*batch, queued);
    batch->End();
    fw::GlEntryPoints::glFinish();
    const RawDraw raw(queued);
    std::vector<std::shared_ptr<fw::Texture2DObject>> sheets;
    for (const std::int32_t sheet : {0, 2, 3}) {
        sheets.push_back(game::SpriteAtlasCatalog::Instance().GetTexture(sheet, game::UiManager::InterfaceSet));
    }
    const std::vector<ReplayQuad> replay = benchsupport::ReplayOf(queued, sheets);
    // The replayed vertices against the frame's own: how many quads came out different.
    const std::int32_t different = benchsupport::CountReplayDifferences(*batch, queued, replay);
    fw::GlEntryPoints::glFinish();
    // Both frames once before the measured ones, for their first-use costs.
    raw.Frame();
    fw::RenderDevice::ForgetArrayAttributes();
    benchsupport::PairedTimer timer(clock);
    std::int64_t allocated = 0;
    for (auto _ : state) {
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        timer.Ours([&] {
            batch->Begin();
            if (side == BatchSide::HudDraw) {
                DrawFrame(*batch, floor);
            } else {
                benchsupport::QueueReplay(*batch, replay);
            }
            batch->End();
            fw::GlEntryPoints::glFinish();
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        timer.Anchor([&] { raw.Frame(); });
        // The pointers above went to GL behind the device's back: the batch sends its own again.
        fw::RenderDevice::ForgetArrayAttributes();
    }
    list.Clear();
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, GoalOfRaw);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(raw.vertices.size() / 4);
    state.counters["draws_raw"] = static_cast<double>(raw.runs.size());
    state.counters["replay_differs"] = static_cast<double>(different);
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
        catalog.LoadFonts();
        for (const std::int32_t sheet : {0, 2, 3}) {
            catalog.EnsureTexture(sheet, game::UiManager::InterfaceSet);
        }
        game::TextTables::Instance().LoadLanguage(0);
        {
            // The HUD draws into the 480x270 sprite layer, as in the game.
            auto layer = std::make_shared<fw::OffscreenTarget2D>(device, 480, 270);
            device->BindTarget(layer);
            fw::QuadBatch batch(device, 1024);
            using benchsupport::ClockKind;
            benchmark::RegisterBenchmark("HudFrame/queued-thread-cpu", BM_HudFrame, &batch)
                ->Unit(benchmark::kMicrosecond);
            for (const auto& [name, side, clock] :
                 {std::tuple{"HudFrame/replay-vs-raw-thread-cpu", BatchSide::Replay, ClockKind::ThreadCpu},
                  std::tuple{"HudFrame/replay-vs-raw-wall-clock", BatchSide::Replay, ClockKind::Wall},
                  std::tuple{"HudFrame/hud-draw-vs-raw-thread-cpu", BatchSide::HudDraw, ClockKind::ThreadCpu},
                  std::tuple{"HudFrame/hud-draw-vs-raw-wall-clock", BatchSide::HudDraw, ClockKind::Wall}}) {
                benchmark::RegisterBenchmark(name, BM_HudDrawVersusRaw, &batch, side, clock)
                    ->Unit(benchmark::kMicrosecond);
            }
            benchsupport::GoalReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        }
        game::InputBindings::Instance().SetActiveDevice(nullptr);
        catalog.UnloadContent(true);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

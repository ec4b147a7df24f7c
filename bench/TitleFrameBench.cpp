// One frame of the title scene on the sample bundle: the menu's fixed step (the scene's animators,
// the drips, the highlight flash, the music parameters) and its draw on the main list (120 sky
// strips, the layers and animations, 13 drips, the three entries with the highlighted one on its
// bar).
//
// The first row measures that frame on the calling thread's CPU clock, with the quads queued and
// read back before the batch's End (no GL flush in the measured time), against the 1/60 s frame
// budget: ratio = frame time over the budget, goal at most 0.03 (half a millisecond). Beside it every
// row reports the quads queued per frame and the heap allocations per frame, whose goal is 0.
//
// The other rows draw on GL (llvmpipe here) into a bound 480x270 sprite layer: the menu's draw
// through the sprite batch, ended and finished, against a raw GL ES draw of the vertices one frame
// queued (prebuilt, one glDrawElements per run of equal textures from client arrays, through the
// program and state the batch leaves), both ending in glFinish and measured alternately inside one
// iteration. The goal is a frame within 1.5x the raw draw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "bench/CountedAllocations.h"
#include "bench/PairedRatio.h"
#include "bench/RawQuadDraw.h"
#include "bench/SampleBundleGl.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/menus/MenuScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

using benchsupport::allocations;

namespace {

constexpr double GoalShareOfBudget = 0.03;
constexpr double GoalOfRaw = 1.5;
constexpr float Step = 1.0f / 60.0f;

// The main list with play highlighted and steady, keyboard layout, nothing open.
void SetUpMenu(game::MenuScreen& menu) {
    game::PlayerProfile::Instance().ResetToDefaults();
    game::InputBindings::Instance().SetActiveDevice(nullptr);
    game::ScreenTransition::Instance().SetState(0);
    menu.Reset();
    menu.SelectFlashFrame = 0;
    menu.SetSoundPlayer([](std::int32_t) {});
}

void BM_TitleFrame(benchmark::State& state, fw::QuadBatch* batch) {
    game::MenuScreen menu;
    SetUpMenu(menu);
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    queued.reserve(1024);
    // A frame before the measured ones: first-use costs stay out of them.
    batch->Begin();
    menu.Draw(*batch);
    batch->End();
    fw::GlEntryPoints::glFinish();
    double seconds = 0.0;
    std::int64_t quads = 0;
    std::int64_t allocated = 0;
    for (auto _ : state) {
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
        timer.Ours([&] {
            batch->Begin();
            menu.Update(false, Step);
            menu.Draw(*batch);
            benchsupport::ReadQueued(*batch, queued);
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        seconds += timer.OursSeconds();
        quads += static_cast<std::int64_t>(queued.size());
        // Drawn out of the measured time, and finished so that it takes nothing from the next frame.
        batch->End();
        fw::GlEntryPoints::glFinish();
    }
    list.Clear();
    benchsupport::ReportAgainstFrameBudget(state, seconds, GoalShareOfBudget);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(quads) / frames;
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

void BM_TitleDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::ClockKind clock) {
    game::MenuScreen menu;
    SetUpMenu(menu);
    std::vector<fw::QuadBatchItem> queued;
    batch->Begin();
    menu.Draw(*batch);
    benchsupport::ReadQueued(*batch, queued);
    batch->End();
    fw::GlEntryPoints::glFinish();
    const benchsupport::RawQuadDraw raw(queued);
    // Both frames once before the measured ones, for their first-use costs.
    raw.Frame();
    fw::RenderDevice::ForgetArrayAttributes();
    benchsupport::PairedTimer timer(clock);
    std::int64_t allocated = 0;
    for (auto _ : state) {
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        timer.Ours([&] {
            batch->Begin();
            menu.Draw(*batch);
            batch->End();
            fw::GlEntryPoints::glFinish();
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        timer.Anchor([&] { raw.Frame(); });
        // The pointers above went to GL behind the device's back: the batch sends its own again.
        fw::RenderDevice::ForgetArrayAttributes();
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, GoalOfRaw);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(raw.vertices.size() / 4);
    state.counters["draws_raw"] = static_cast<double>(raw.runs.size());
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
        catalog.LoadFonts();
        catalog.EnsureTexture(game::MenuScreen::SheetIndex, game::MenuScreen::SheetSet);
        game::TextTables::Instance().LoadLanguage(0);
        {
            // The menu draws into the 480x270 sprite layer, as in the game.
            auto layer = std::make_shared<fw::OffscreenTarget2D>(device, 480, 270);
            device->BindTarget(layer);
            fw::QuadBatch batch(device, 1024);
            using benchsupport::ClockKind;
            benchmark::RegisterBenchmark("TitleFrame/queued-thread-cpu", BM_TitleFrame, &batch)
                ->Unit(benchmark::kMicrosecond);
            for (const auto& [name, clock] : {std::tuple{"TitleFrame/draw-vs-raw-thread-cpu", ClockKind::ThreadCpu},
                                              std::tuple{"TitleFrame/draw-vs-raw-wall-clock", ClockKind::Wall}}) {
                benchmark::RegisterBenchmark(name, BM_TitleDrawVersusRaw, &batch, clock)->Unit(benchmark::kMicrosecond);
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

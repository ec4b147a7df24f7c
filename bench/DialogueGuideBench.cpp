// One frame of the conversation overlay on the sample bundle, against the 1/60 s frame budget: the
// dialogue box ticked and drawn on a page that is still typing, and the guide updated and drawn with
// its first tip panel open (glyphs and highlight running). Measured on the calling thread's CPU clock
// with the batch's own Begin and End around it. The goal: at least 50 such frames fit in one frame's
// budget (ratio = budget over frame time). Beside it every row reports the quads and glyphs queued
// per frame and the heap allocations per frame, whose goal is 0.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/CountedAllocations.h"
#include "bench/PairedRatio.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"

using benchsupport::allocations;

namespace {

constexpr double GoalFramesPerBudget = 50.0;
constexpr float Step = 1.0f / 60.0f;
// The longest of the guide's lines in the sample texts: its first page types for a while.
constexpr std::int32_t Line = 46;

void BM_DialogueAndGuideFrame(benchmark::State& state, fw::QuadBatch* batch) {
    game::DialogueBox& box = game::DialogueBox::Instance();
    game::GuidePresenter& guide = game::GuidePresenter::Instance();
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    guide.Reset();
    guide.OnEvent(1, 3);
    box.ShowGuideLine(Line);
    for (std::int32_t i = 0; i < 5; ++i) {
        box.Tick(game::DialogueBox::FrameSeconds);
    }
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    std::int64_t quads = 0;
    std::int64_t glyphs = 0;
    std::int64_t allocated = 0;
    for (auto _ : state) {
        // The page starts typing again before it is fully shown, outside the measured frame.
        if (box.GetRevealTime() > static_cast<float>(box.GetRevealedGlyphs()) * game::DialogueBox::GlyphSeconds) {
            box.RefreshLayout();
        }
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        timer.Ours([&] {
            batch->Begin();
            box.Tick(Step);
            box.Draw(*batch);
            guide.Update(Step);
            guide.Draw(*batch, 0, 0);
            quads += batch->GetBatcher().Count();
            batch->End();
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        glyphs += static_cast<std::int64_t>(list.Count());
    }
    list.Clear();
    timer.ReportOfFrameBudget(state, GoalFramesPerBudget);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(quads) / frames;
    state.counters["glyphs"] = static_cast<double>(glyphs) / frames;
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
        catalog.LoadFonts();
        catalog.EnsureTexture(game::DialogueBox::SheetIndex, game::DialogueBox::SheetSet);
        catalog.EnsureTexture(game::GuidePresenter::SheetIndex, game::GuidePresenter::SheetSet);
        catalog.EnsureTexture(game::UiManager::PromptSheet, game::UiManager::InterfaceSet);
        game::TextTables::Instance().LoadLanguage(0);
        game::DialogueBox::Instance().SetSoundPlayer([](std::int32_t) {});
        fw::QuadBatch batch(device, 1024);
        benchmark::RegisterBenchmark("DialogueAndGuide/one-frame", BM_DialogueAndGuideFrame, &batch)
            ->Unit(benchmark::kMicrosecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        catalog.UnloadContent(true);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

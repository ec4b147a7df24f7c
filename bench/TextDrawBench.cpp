// The game's text layout on the sample bundle's main font, against the 1/60 s frame budget: a
// 500-character dialogue wrapped in a box and queued, and one frame of the scrolling roll (every
// row measured, the visible ones queued). The goal is well under 1 ms a frame: ratio = frame time
// over the budget, at most 0.06.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextRenderer.h"

namespace {

// 0.06 of the 16.67 ms budget is 1.0 ms, the frame time both rows are held to.
constexpr double GoalShareOfBudget = 0.06;

// seconds is the sum over all iterations of a row, passed on undivided; it is not the time of one
// frame.
void ReportAgainstBudget(benchmark::State& state, double seconds) {
    benchsupport::ReportAgainstFrameBudget(state, seconds, GoalShareOfBudget);
}

// Runs work once and returns its wall time. steady_clock cannot step backwards, so a change of the
// system clock cannot spoil the sum.
template <typename F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The passage has 259 characters, so the loop appends it twice (518) and the resize cuts it to
// exactly 500, in the middle of a sentence.
std::string Dialogue() {
    const std::string words =
        "The stone door grinds open and a cold draft carries the smell of old rain. Somewhere below, a bell "
        "rings twice, then falls silent. Keep to the lit tiles, mind the pressure plates, and do not trust "
        "the statues that seem to turn their heads when you look away. ";
    std::string text;
    while (text.size() < 500) {
        text += words;
    }
    text.resize(500);
    return text;
}

// Both rows queue into the same command list. It is emptied before each draw and outside the timed
// call, so it does not grow with the iterations and the clearing is not counted.
void BM_Dialogue(benchmark::State& state, const game::TextRenderer* font) {
    const std::string text = Dialogue();
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    double seconds = 0.0;
    for (auto _ : state) {
        list.Clear();
        seconds += Seconds([&] {
            font->DrawString(text, fw::Vec2f(40, 180), fw::Vec2f(400, 80), fw::PackedColor::White, 0, -1.0f, 0.0f,
                             1.0f);
        });
        benchmark::DoNotOptimize(list.Count());
    }
    // Leaves no commands of this row in the shared list.
    list.Clear();
    ReportAgainstBudget(state, seconds);
}

// The roll is advanced before the loop and not inside it, so each iteration draws the same
// position and the update is not measured.
void BM_RollFrame(benchmark::State& state, const game::TextRenderer* font, fw::QuadBatch* batch) {
    game::TextOverlayPanel roll;
    roll.Reset(false);
    roll.Update(1.0f);
    // Deep in the roll, in the long group of rows.
    roll.Update(60.0f);
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    double seconds = 0.0;
    for (auto _ : state) {
        list.Clear();
        seconds += Seconds([&] { roll.Draw(*batch, nullptr, font); });
        benchmark::DoNotOptimize(list.Count());
    }
    list.Clear();
    ReportAgainstBudget(state, seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::SpriteAtlasCatalog catalog;
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
        catalog.LoadFonts();
        const std::shared_ptr<game::TextRenderer> font = catalog.GetFont();
        fw::QuadBatch batch(device, 1024);
        // The rows hold raw pointers to the font and the batch, so they must also run inside this
        // lambda, while both are alive.
        benchmark::RegisterBenchmark("Dialogue/500-characters-wrapped", BM_Dialogue, font.get())
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TextRoll/one-frame", BM_RollFrame, font.get(), &batch)
            ->Unit(benchmark::kMicrosecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Comes after the run because the rows draw with the catalog's font.
        catalog.UnloadContent(true);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

// One frame of the codex's catalogue page on the sample bundle, on its largest page (the group
// whose first page holds the most cells, every entry seen, so each cell draws its frame and the
// entry's portrait): the codex's step (clocks, reveal, the selected entry's animation) and its draw
// (dim, title, header rule, prompts, the cells, the page arrows and the page header).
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
// sprite batch and ends it: the batch's own cost. "codex-draw" is the codex's draw itself through
// the batch: the cost of the whole drawn frame. The goal is a frame within 1.5x the raw draw.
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
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/interface/CatalogEntryLocation.h"
#include "game/interface/UiManager.h"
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
constexpr std::int32_t CatalogueLevel = 2;
// The sheets the frame draws from: the interface's and the portraits'.
constexpr std::int32_t PortraitSheet = 14;

// Everything seen and the cursor on the first group's first page.
struct BenchCodex {
    BenchCodex() {
        game::PlayerProfile& profile = game::PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = 2;
        profile.SizeDiscoveryArrays();
        for (auto* states : {&profile.DiscoveryGroup0, &profile.DiscoveryGroup1, &profile.DiscoveryGroup2,
                             &profile.DiscoveryTemplates}) {
            std::fill(states->begin(), states->end(), 2);
        }
        game::InputBindings::Instance().SetActiveDevice(nullptr);
        game::UiManager& ui = game::UiManager::Instance();
        ui.OpenEntryList();
        ui.Codex.CodexLevel = CatalogueLevel;
        // The group whose first page holds the most cells.
        const auto sizes = game::CatalogEntryLocation::SizesOf(game::TemplateBDatabase::Instance(),
                                                               game::TemplateADatabase::Instance());
        const std::int32_t counts[] = {sizes.First, sizes.Second, sizes.Third, sizes.Featured};
        const std::int32_t pageSizes[] = {24, 10, 4, 10};
        std::int32_t first = 0;
        std::int32_t start = 0;
        for (std::int32_t g = 0; g < 4; ++g) {
            const std::int32_t onPage = std::min(counts[g], pageSizes[g]);
            if (onPage > cells) {
                cells = onPage;
                start = first;
            }
            first += counts[g];
        }
        ui.Codex.CodexCursor = start;
        ui.Codex.CodexLastCursor = start;
        ui.Codex.CodexDetailOpen = false;
    }
    std::int32_t cells = 0;
};

// The codex's step and draw of one frame into a begun batch.
void DrawFrame(fw::QuadBatch& batch) {
    game::UiManager& ui = game::UiManager::Instance();
    ui.UpdateEntryList(false, false, false, false, false, false, false, Step, false);
    ui.DrawEntryList(batch);
}

void ReportPerFrame(benchmark::State& state, std::int64_t quads, std::int64_t glyphs, std::int64_t allocated) {
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(quads) / frames;
    state.counters["glyphs"] = static_cast<double>(glyphs) / frames;
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

void BM_CodexFrame(benchmark::State& state, fw::QuadBatch* batch) {
    const BenchCodex codex;
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    queued.reserve(4096);
    // A frame before the measured ones: first-use costs (the GL program's build, the batch's
    // buffers) stay out of them.
    batch->Begin();
    DrawFrame(*batch);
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
            DrawFrame(*batch);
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
    state.counters["cells"] = static_cast<double>(codex.cells);
}

enum class BatchSide { Replay, CodexDraw };

void BM_CodexDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, BatchSide side,
                           benchsupport::ClockKind clock) {
    const BenchCodex codex;
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    list.Clear();
    batch->Begin();
    DrawFrame(*batch);
    ReadBack(*batch, queued);
    batch->End();
    fw::GlEntryPoints::glFinish();
    const RawDraw raw(queued);
    std::vector<std::shared_ptr<fw::Texture2DObject>> sheets;
    for (const std::int32_t sheet : {0, 2, 3, PortraitSheet}) {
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
            if (side == BatchSide::CodexDraw) {
                DrawFrame(*batch);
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
        for (const std::int32_t sheet : {0, 2, 3, PortraitSheet}) {
            catalog.EnsureTexture(sheet, game::UiManager::InterfaceSet);
        }
        game::TextTables::Instance().LoadLanguage(0);
        game::TemplateBDatabase::Instance().Load();
        game::TemplateADatabase::Instance().Load();
        {
            // The codex draws into the 480x270 sprite layer, as in the game.
            auto layer = std::make_shared<fw::OffscreenTarget2D>(device, 480, 270);
            device->BindTarget(layer);
            fw::QuadBatch batch(device, 1024);
            using benchsupport::ClockKind;
            benchmark::RegisterBenchmark("CodexFrame/queued-thread-cpu", BM_CodexFrame, &batch)
                ->Unit(benchmark::kMicrosecond);
            for (const auto& [name, side, clock] :
                 {std::tuple{"CodexFrame/replay-vs-raw-thread-cpu", BatchSide::Replay, ClockKind::ThreadCpu},
                  std::tuple{"CodexFrame/replay-vs-raw-wall-clock", BatchSide::Replay, ClockKind::Wall},
                  std::tuple{"CodexFrame/codex-draw-vs-raw-thread-cpu", BatchSide::CodexDraw, ClockKind::ThreadCpu},
                  std::tuple{"CodexFrame/codex-draw-vs-raw-wall-clock", BatchSide::CodexDraw, ClockKind::Wall}}) {
                benchmark::RegisterBenchmark(name, BM_CodexDrawVersusRaw, &batch, side, clock)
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

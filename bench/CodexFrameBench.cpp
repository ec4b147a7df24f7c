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

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/FrameBenchLoops.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/interface/CatalogEntryLocation.h"
#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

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

void BM_CodexFrame(benchmark::State& state, fw::QuadBatch* batch) {
    const BenchCodex codex;
    benchsupport::QueuedFrames(state, *batch, GoalShareOfBudget, DrawFrame, DrawFrame);
    state.counters["cells"] = static_cast<double>(codex.cells);
}

void BM_CodexDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::BatchSide side,
                           benchsupport::ClockKind clock) {
    const BenchCodex codex;
    benchsupport::SideAgainstRaw(state, *batch, benchsupport::InterfaceSheets({0, 2, 3, PortraitSheet}), side, clock,
                                 GoalOfRaw, DrawFrame);
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {0, 2, 3, PortraitSheet}, [](fw::QuadBatch& batch) {
            game::TemplateBDatabase::Instance().Load();
            game::TemplateADatabase::Instance().Load();
            benchsupport::RunFrameRows(batch, "CodexFrame", BM_CodexFrame, BM_CodexDrawVersusRaw,
                                       {{"replay", benchsupport::BatchSide::Replay},
                                        {"codex-draw", benchsupport::BatchSide::Draw}});
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

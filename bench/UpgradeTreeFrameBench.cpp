// One frame of the upgrade tree on the sample bundle, with a preview running: the tree's step (its
// animations, the highlighted preview's clock) and its draw (dim, title, bands, wires, the 29 nodes
// with icons, cursors and prices, the preview and its frame, the root, the currency counter, the
// selected upgrade's plate, portrait, badge, price, prompt, name and description, the share of bought
// upgrades and the close prompt). Half the tree is bought, the cursor rests on a node of the left half
// whose preview (92 frames of sheet (3, 4)) plays on the right.
//
// The first row measures that frame on the thread's CPU clock against the 1/60 s frame budget: ratio
// = frame time over the budget, goal at most 0.06 (under 1 ms), with the quads and glyphs per frame
// and the allocations per frame (goal 0). The other rows draw it on GL (llvmpipe here) against a raw
// GL ES draw of the same vertices in the same run, goal within 1.5x ("replay" the batch's own cost,
// "tree-draw" the tree's draws through the batch). How both are measured: FrameBenchLoops.h.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/FrameBenchLoops.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

namespace {

// Under 1 ms of the 1/60 s budget.
constexpr double GoalShareOfBudget = 0.06;
constexpr double GoalOfRaw = 1.5;
constexpr float Step = 1.0f / 60.0f;
// A node of the left half with a preview: option bit 2.
constexpr std::int32_t PreviewNode = 2;

void SetUpTree() {
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = 2;
    profile.UpgradeCapacity = 7;
    // Rows bought halfway outward, one upgrade switched off, points to spend.
    profile.UnlockedOptions = 0x1u | 0x2u | 0x4u | 0x10u | 0x20u | 0x100u | 0x200u | 0x2000u | 0x4000u | 0x40000u;
    profile.EnabledOptions = profile.UnlockedOptions & ~0x20u;
    profile.UpgradePoints = 1234;
    profile.UpgradeCurrency = 56;
    game::InputBindings::Instance().SetActiveDevice(nullptr);
    game::UiManager& ui = game::UiManager::Instance();
    ui.OpenUpgradePanel();
    ui.SetUpgradeCursor(PreviewNode);
    // Past the opening pause and the highlight's fade-in: the preview plays at full strength.
    for (std::int32_t i = 0; i < 60; ++i) {
        ui.UpdateUpgradePanel(false, false, false, false, false, false, false, Step);
    }
}

void DrawTree(fw::QuadBatch& batch) { game::UiManager::Instance().DrawUpgradePanel(batch); }

void BM_UpgradeTreeFrame(benchmark::State& state, fw::QuadBatch* batch) {
    SetUpTree();
    benchsupport::QueuedFrames(state, *batch, GoalShareOfBudget, DrawTree, [](fw::QuadBatch& b) {
        game::UiManager::Instance().UpdateUpgradePanel(false, false, false, false, false, false, false, Step);
        DrawTree(b);
    });
}

void BM_UpgradeTreeVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::BatchSide side,
                             benchsupport::ClockKind clock) {
    SetUpTree();
    benchsupport::SideAgainstRaw(state, *batch, benchsupport::InterfaceSheets({0, 2, 3, 4, 5}), side, clock,
                                 GoalOfRaw, DrawTree);
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {0, 2, 3, 4, 5}, [](fw::QuadBatch& batch) {
            benchsupport::RunFrameRows(batch, "UpgradeTreeFrame", BM_UpgradeTreeFrame, BM_UpgradeTreeVersusRaw,
                                       {{"replay", benchsupport::BatchSide::Replay},
                                        {"tree-draw", benchsupport::BatchSide::Draw}});
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

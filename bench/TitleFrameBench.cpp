// One frame of the title scene on the sample bundle: the menu's fixed step (the scene's animators,
// the drips, the highlight flash, the music parameters) and its draw on the main list (120 sky
// strips, the layers and animations, 13 drips, the three entries with the highlighted one on its
// bar).
//
// The first row measures that frame on the calling thread's CPU clock, with the quads queued and
// read back before the batch's End (no GL flush in the measured time), against the 1/60 s frame
// budget: ratio = frame time over the budget, goal at most 0.03 (half a millisecond). Beside it every
// row reports the quads queued and glyphs listed per frame and the heap allocations per frame, whose
// goal is 0.
//
// The other rows draw on GL (llvmpipe here) into a bound 480x270 sprite layer: the menu's draw
// through the sprite batch, ended and finished, against a raw GL ES draw of the vertices one frame
// queued (prebuilt, one glDrawElements per run of equal textures from client arrays, through the
// program and state the batch leaves), both ending in glFinish and measured alternately inside one
// iteration. The goal is a frame within 1.5x the raw draw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/FrameBenchLoops.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ScreenTransition.h"
#include "game/menus/MenuScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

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
    benchsupport::QueuedFrames(
        state, *batch, GoalShareOfBudget, [&](fw::QuadBatch& b) { menu.Draw(b); },
        [&](fw::QuadBatch& b) {
            menu.Update(false, Step);
            menu.Draw(b);
        });
}

// Only the menu's own draws: a row of the batch side against the raw draw.
void BM_TitleDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::BatchSide,
                           benchsupport::ClockKind clock) {
    game::MenuScreen menu;
    SetUpMenu(menu);
    const benchsupport::RawQuadDraw raw(benchsupport::QueueOnce(*batch, [&](fw::QuadBatch& b) { menu.Draw(b); }));
    benchsupport::AgainstRaw(state, *batch, raw, clock, GoalOfRaw, [&](fw::QuadBatch& b) { menu.Draw(b); });
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(game::MenuScreen::SheetSet == benchsupport::InterfaceSet);
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {game::MenuScreen::SheetIndex}, [](fw::QuadBatch& batch) {
            benchsupport::RunFrameRows(batch, "TitleFrame", BM_TitleFrame, BM_TitleDrawVersusRaw,
                                       {{"draw", benchsupport::BatchSide::Draw}});
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

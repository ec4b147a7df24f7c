// One frame of the options screen on the sample bundle: its update stepped and its draw on the
// binding tab with a pad in use (the fullest page: tab bar between its glyphs, three prompts and the
// pad note, three option rows with their value arrows, the separator, seven binding rows with their
// glyphs and both scroll arrows), over the dim and the panel frame.
//
// The first row measures that frame on the calling thread's CPU clock, with the quads queued and
// read back before the batch's End (no GL flush in the measured time), against the 1/60 s frame
// budget: ratio = frame time over the budget, goal at most 0.03 (half a millisecond). Beside it
// every row reports the quads queued and glyphs listed per frame and the heap allocations per frame,
// whose goal is 0.
//
// The other rows draw on GL (llvmpipe here) into a bound 480x270 sprite layer: the options' draw
// through the sprite batch, ended and finished, against a raw GL ES draw of the vertices one frame
// queued (one glDrawElements per run of equal textures from client arrays, through the program and
// state the batch leaves), both ending in glFinish and measured alternately inside one iteration.
// The goal is a frame within 1.5x the raw draw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/FrameBenchLoops.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "game/menus/GameSettings.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "tools/harness/FakeInputDevice.h"

namespace {

// Half a millisecond of the 1/60 s budget.
constexpr double GoalShareOfBudget = 0.03;
constexpr double GoalOfRaw = 1.5;
constexpr float Step = 1.0f / 60.0f;

// The binding tab with a pad in use, the cursor on the first binding, two actions sharing a button
// (the conflict colour) and the controller note shown.
void SetUpScreen(game::OptionsScreen& options) {
    game::InputBindings& bindings = game::InputBindings::Instance();
    // A pad in use that handles no input: all the options' draw asks of the active device is its kind
    // and a pointer, which a pad has none of.
    bindings.SetActiveDevice(
        std::make_unique<testsupport::FakeInputDevice>(false, game::InputDeviceInterface::KindPad));
    bindings.PadBindings[1] = bindings.PadBindings[0];
    game::GameSettings::Instance().SetControllerOption(1);
    options.SetSoundPlayer([](std::int32_t) {});
    options.ResetView();
    options.NextTab();
    options.NextTab();
    options.SlideOffset = 0;
    options.OptionId = 20;
    options.PreviousOptionId = 20;
}

void BM_OptionsFrame(benchmark::State& state, fw::QuadBatch* batch) {
    game::OptionsScreen options;
    SetUpScreen(options);
    benchsupport::QueuedFrames(
        state, *batch, GoalShareOfBudget, [&](fw::QuadBatch& b) { options.Draw(b); },
        [&](fw::QuadBatch& b) {
            options.Update(Step);
            options.Draw(b);
        });
}

// Only the options' own draws: a row of the batch side against the raw draw.
void BM_OptionsDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::BatchSide,
                             benchsupport::ClockKind clock) {
    game::OptionsScreen options;
    SetUpScreen(options);
    const benchsupport::RawQuadDraw raw(benchsupport::QueueOnce(*batch, [&](fw::QuadBatch& b) { options.Draw(b); }));
    benchsupport::AgainstRaw(state, *batch, raw, clock, GoalOfRaw, [&](fw::QuadBatch& b) { options.Draw(b); });
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {game::OptionsScreen::SheetIndex}, [](fw::QuadBatch& batch) {
            benchsupport::RunFrameRows(batch, "OptionsFrame", BM_OptionsFrame, BM_OptionsDrawVersusRaw,
                                       {{"draw", benchsupport::BatchSide::Draw}});
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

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

#include <cstdint>
#include <memory>

#include "bench/FrameBenchLoops.h"
#include "bench/SampleBundleGl.h"
#include "framework/graphics/QuadBatch.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/CellGrid.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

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

void BM_HudFrame(benchmark::State& state, fw::QuadBatch* batch) {
    const BenchFloor floor;
    SetUpProfile();
    game::UiManager& ui = game::UiManager::Instance();
    benchsupport::QueuedFrames(
        state, *batch, GoalShareOfBudget, [&](fw::QuadBatch& b) { DrawFrame(b, floor); },
        [&](fw::QuadBatch& b) {
            ui.UpdateHud(Step);
            DrawFrame(b, floor);
        });
}

void BM_HudDrawVersusRaw(benchmark::State& state, fw::QuadBatch* batch, benchsupport::BatchSide side,
                         benchsupport::ClockKind clock) {
    const BenchFloor floor;
    SetUpProfile();
    benchsupport::SideAgainstRaw(state, *batch, benchsupport::InterfaceSheets({0, 2, 3}), side, clock, GoalOfRaw,
                                 [&](fw::QuadBatch& b) { DrawFrame(b, floor); });
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {0, 2, 3}, [](fw::QuadBatch& batch) {
            benchsupport::RunFrameRows(batch, "HudFrame", BM_HudFrame, BM_HudDrawVersusRaw,
                                       {{"replay", benchsupport::BatchSide::Replay},
                                        {"hud-draw", benchsupport::BatchSide::Draw}});
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

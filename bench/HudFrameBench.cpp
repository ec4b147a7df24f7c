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

#include "bench/FrameBenchLoops.h"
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

void ReadBack(const fw::QuadBatch& batch, std::vector<fw::QuadBatchItem>& into) { benchsupport::ReadQueued(batch, into); }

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

using RawDraw = benchsupport::RawQuadDraw;

// One queued quad queued again through the batch's public draw: its source from its texture
// coordinates, its place and scale from its corners, its mirroring from the coordinates' order.
struct ReplayQuad {
    std::shared_ptr<fw::Texture2DObject> texture;
    fw::Vec2f position;
    fw::IntRect source;
    fw::PackedColor colour;
    fw::Vec2f scale;
    std::int32_t flip = 0;
};

std::vector<ReplayQuad> ReplayOf(const std::vector<fw::QuadBatchItem>& items) {
    std::vector<std::shared_ptr<fw::Texture2DObject>> sheets;
    for (const std::int32_t sheet : {0, 2, 3}) {
        sheets.push_back(game::SpriteAtlasCatalog::Instance().GetTexture(sheet, game::UiManager::InterfaceSet));
    }
    std::vector<ReplayQuad> quads;
    for (const fw::QuadBatchItem& item : items) {
        const auto found = std::find_if(sheets.begin(), sheets.end(),
                                        [&](const auto& sheet) { return sheet.get() == item.Texture; });
        if (found == sheets.end()) {
            continue;
        }
        const float w = static_cast<float>((*found)->Width());
        const float h = static_cast<float>((*found)->Height());
        const fw::Vec2f& tl = item.TopLeft.TextureCoordinate;
        const fw::Vec2f& br = item.BottomRight.TextureCoordinate;
        const float left = std::min(tl.X, br.X) * w;
        const float top = std::min(tl.Y, br.Y) * h;
        const auto sourceW = static_cast<std::int32_t>(std::lround(std::max(tl.X, br.X) * w - left));
        const auto sourceH = static_cast<std::int32_t>(std::lround(std::max(tl.Y, br.Y) * h - top));
        ReplayQuad quad;
        quad.texture = *found;
        quad.position = fw::Vec2f(item.TopLeft.Position.X, item.TopLeft.Position.Y);
        quad.source = fw::IntRect(static_cast<std::int32_t>(std::lround(left)), static_cast<std::int32_t>(std::lround(top)),
                                  sourceW, sourceH);
        quad.colour = item.TopLeft.Color;
        quad.scale = fw::Vec2f(sourceW > 0 ? (item.BottomRight.Position.X - item.TopLeft.Position.X) / static_cast<float>(sourceW) : 0.0f,
                               sourceH > 0 ? (item.BottomRight.Position.Y - item.TopLeft.Position.Y) / static_cast<float>(sourceH) : 0.0f);
        quad.flip = (tl.X > br.X ? fw::QuadFlip::MirrorX : 0) | (tl.Y > br.Y ? fw::QuadFlip::MirrorY : 0);
        quads.push_back(quad);
    }
    return quads;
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
    const std::vector<ReplayQuad> replay = ReplayOf(queued);
    // The replayed vertices against the frame's own: how many quads came out different.
    std::int32_t different = static_cast<std::int32_t>(queued.size() - replay.size());
    {
        batch->Begin();
        for (const ReplayQuad& q : replay) {
            batch->DrawAtPosition(q.texture, q.position, q.source, q.colour, 0.0f, fw::Vec2f(0.0f, 0.0f), q.scale,
                                  q.flip, 0.0f);
        }
        std::vector<fw::QuadBatchItem> again;
        ReadBack(*batch, again);
        batch->End();
        const auto near = [](const fw::PosColorUvVertex& a, const fw::PosColorUvVertex& b) {
            return std::abs(a.Position.X - b.Position.X) < 0.01f && std::abs(a.Position.Y - b.Position.Y) < 0.01f &&
                   std::abs(a.TextureCoordinate.X - b.TextureCoordinate.X) < 1e-4f &&
                   std::abs(a.TextureCoordinate.Y - b.TextureCoordinate.Y) < 1e-4f && a.Color == b.Color;
        };
        for (std::size_t i = 0; i < std::min(again.size(), queued.size()); ++i) {
            if (!near(again[i].TopLeft, queued[i].TopLeft) || !near(again[i].BottomRight, queued[i].BottomRight) ||
                !near(again[i].TopRight, queued[i].TopRight) || !near(again[i].BottomLeft, queued[i].BottomLeft)) {
                ++different;
            }
        }
    }
    fw::GlEntryPoints::glFinish();
    benchsupport::AgainstRaw(state, *batch, raw, clock, GoalOfRaw, [&](fw::QuadBatch& b) {
        if (side == BatchSide::HudDraw) {
            DrawFrame(b, floor);
        } else {
            for (const ReplayQuad& q : replay) {
                b.DrawAtPosition(q.texture, q.position, q.source, q.colour, 0.0f, fw::Vec2f(0.0f, 0.0f), q.scale,
                                 q.flip, 0.0f);
            }
        }
    });
    state.counters["replay_differs"] = static_cast<double>(different);
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        benchsupport::OnInterfaceLayer(device, services, {0, 2, 3}, [](fw::QuadBatch& batch) {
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
        });
        game::InputBindings::Instance().SetActiveDevice(nullptr);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

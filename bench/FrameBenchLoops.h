#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/CountedAllocations.h"
#include "bench/PairedRatio.h"
#include "bench/RawQuadDraw.h"
#include "bench/SampleBundleGl.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"

namespace benchsupport {

// The atlas set of the interface sheets.
inline constexpr std::int32_t InterfaceSet = 3;

// The two measurements of the interface frame benchmarks.
//
// QueuedFrames: one frame per iteration on the calling thread's CPU clock, the batch begun, the frame
// queued and its quads read back before End (no GL flush in the measured time), against the 1/60 s
// budget (goal: at most that share of it). Every row reports the quads queued, the glyphs listed and
// the heap allocations per frame (goal 0). warm draws the frame once before the measured ones, so
// that first-use costs stay out of them.
template <typename Warm, typename Frame>
void QueuedFrames(benchmark::State& state, fw::QuadBatch& batch, double goalShareOfBudget, Warm&& warm,
                  Frame&& frame) {
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    std::vector<fw::QuadBatchItem> queued;
    queued.reserve(4096);
    batch.Begin();
    warm(batch);
    batch.End();
    fw::GlEntryPoints::glFinish();
    double seconds = 0.0;
    std::int64_t quads = 0;
    std::int64_t glyphs = 0;
    std::int64_t allocated = 0;
    for (auto _ : state) {
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        PairedTimer timer(ClockKind::ThreadCpu);
        timer.Ours([&] {
            batch.Begin();
            frame(batch);
            ReadQueued(batch, queued);
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        seconds += timer.OursSeconds();
        quads += static_cast<std::int64_t>(queued.size());
        glyphs += static_cast<std::int64_t>(list.Count());
        // Drawn out of the measured time, and finished so that it takes nothing from the next frame.
        batch.End();
        fw::GlEntryPoints::glFinish();
    }
    list.Clear();
    ReportAgainstFrameBudget(state, seconds, goalShareOfBudget);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(quads) / frames;
    state.counters["glyphs"] = static_cast<double>(glyphs) / frames;
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

// AgainstRaw: the frame drawn through the batch, ended and finished, against the raw draw of its
// vertices, measured alternately inside each iteration on the given clock (goal: at most goalOfRaw
// times the raw draw's time). Reports the quads, the raw draw's draw calls and the batch side's
// allocations per frame.
template <typename Frame>
void AgainstRaw(benchmark::State& state, fw::QuadBatch& batch, const RawQuadDraw& raw, ClockKind clock,
                double goalOfRaw, Frame&& frame) {
    game::DrawCommandList& list = game::DrawCommandList::Instance();
    // The raw frame once before the measured ones, for its first-use costs.
    raw.Frame();
    fw::RenderDevice::ForgetArrayAttributes();
    PairedTimer timer(clock);
    std::int64_t allocated = 0;
    for (auto _ : state) {
        list.Clear();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        timer.Ours([&] {
            batch.Begin();
            frame(batch);
            batch.End();
            fw::GlEntryPoints::glFinish();
        });
        allocated += allocations.load(std::memory_order_relaxed) - before;
        timer.Anchor([&] { raw.Frame(); });
        // The pointers above went to GL behind the device's back: the batch sends its own again.
        fw::RenderDevice::ForgetArrayAttributes();
    }
    list.Clear();
    timer.Report(state, GoalKind::TimeAtMost, goalOfRaw);
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["quads"] = static_cast<double>(raw.vertices.size() / 4);
    state.counters["draws_raw"] = static_cast<double>(raw.runs.size());
    state.counters["allocs"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_goal"] = 0.0;
}

// The quads one frame queues into the batch, read back before its End; the frame is drawn with the
// glyph list cleared first and finished afterwards.
template <typename Frame>
std::vector<fw::QuadBatchItem> QueueOnce(fw::QuadBatch& batch, Frame&& frame) {
    std::vector<fw::QuadBatchItem> queued;
    game::DrawCommandList::Instance().Clear();
    batch.Begin();
    frame(batch);
    ReadQueued(batch, queued);
    batch.End();
    fw::GlEntryPoints::glFinish();
    return queued;
}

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

// The quads drawn from one of the sheets given; quads of other textures are left out.
inline std::vector<ReplayQuad> ReplayOf(const std::vector<fw::QuadBatchItem>& items,
                                        const std::vector<std::shared_ptr<fw::Texture2DObject>>& sheets) {
    std::vector<ReplayQuad> quads;
    for (const fw::QuadBatchItem& item : items) {
        const auto found = std::find_if(sheets.begin(), sheets.end(),
                                        [&](const auto& sheet) { return sheet && sheet.get() == item.Texture; });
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

// Queues the replayed quads through the batch's public draw.
inline void QueueReplay(fw::QuadBatch& batch, const std::vector<ReplayQuad>& replay) {
    for (const ReplayQuad& q : replay) {
        batch.DrawAtPosition(q.texture, q.position, q.source, q.colour, 0.0f, fw::Vec2f(0.0f, 0.0f), q.scale, q.flip,
                             0.0f);
    }
}

// How many of the frame's quads the replay does not give back as they were queued (left out, or
// with other vertices).
inline std::int32_t CountReplayDifferences(fw::QuadBatch& batch, const std::vector<fw::QuadBatchItem>& queued,
                                           const std::vector<ReplayQuad>& replay) {
    auto different = static_cast<std::int32_t>(queued.size() - replay.size());
    batch.Begin();
    QueueReplay(batch, replay);
    std::vector<fw::QuadBatchItem> again;
    ReadQueued(batch, again);
    batch.End();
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
    return different;
}

// The interface sheets (set 3) of these indexes, as loaded.
inline std::vector<std::shared_ptr<fw::Texture2DObject>> InterfaceSheets(std::initializer_list<std::int32_t> indexes) {
    std::vector<std::shared_ptr<fw::Texture2DObject>> sheets;
    for (const std::int32_t index : indexes) {
        sheets.push_back(game::SpriteAtlasCatalog::Instance().GetTexture(index, InterfaceSet));
    }
    return sheets;
}

// What the batch side of a row against the raw draw queues: the frame's quads replayed through the
// batch's public draw (the batch's own cost), or the frame's own draws (the whole drawn frame).
enum class BatchSide { Replay, Draw };

// AgainstRaw on one frame queued by frame (given a begun batch) from the sheets given: the raw draw
// and the replay built from that frame, then the side's frame measured against the raw draw. Adds
// how many quads the replay gives back different from the frame's own (replay_differs).
template <typename Frame>
void SideAgainstRaw(benchmark::State& state, fw::QuadBatch& batch,
                    const std::vector<std::shared_ptr<fw::Texture2DObject>>& sheets, BatchSide side, ClockKind clock,
                    double goalOfRaw, Frame&& frame) {
    const std::vector<fw::QuadBatchItem> queued = QueueOnce(batch, frame);
    const RawQuadDraw raw(queued);
    const std::vector<ReplayQuad> replay = ReplayOf(queued, sheets);
    const std::int32_t different = CountReplayDifferences(batch, queued, replay);
    fw::GlEntryPoints::glFinish();
    AgainstRaw(state, batch, raw, clock, goalOfRaw, [&](fw::QuadBatch& b) {
        if (side == BatchSide::Draw) {
            frame(b);
        } else {
            QueueReplay(b, replay);
        }
    });
    state.counters["replay_differs"] = static_cast<double>(different);
}

using QueuedFrameBench = void (*)(benchmark::State&, fw::QuadBatch*);
using VersusRawBench = void (*)(benchmark::State&, fw::QuadBatch*, BatchSide, ClockKind);

// The rows of one batch side against the raw draw: <prefix>/<name>-vs-raw-thread-cpu and -wall-clock.
struct SideRows {
    const char* name;
    BatchSide side;
};

// Registers <prefix>/queued-thread-cpu, then each side's rows against the raw draw in the order
// given, and runs them with the goal reporter.
inline void RunFrameRows(fw::QuadBatch& batch, const std::string& prefix, QueuedFrameBench queued,
                         VersusRawBench versus, std::initializer_list<SideRows> sides) {
    benchmark::RegisterBenchmark((prefix + "/queued-thread-cpu").c_str(), queued, &batch)
        ->Unit(benchmark::kMicrosecond);
    for (const SideRows& rows : sides) {
        for (const auto& [clockName, clock] :
             {std::pair{"thread-cpu", ClockKind::ThreadCpu}, std::pair{"wall-clock", ClockKind::Wall}}) {
            const std::string row = prefix + "/" + rows.name + "-vs-raw-" + clockName;
            benchmark::RegisterBenchmark(row.c_str(), versus, &batch, rows.side, clock)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

// The sample bundle's interface content (the fonts, the given sheets of set 3, language 0), then body
// (batch) with a 1024-quad batch and a bound 480x270 sprite layer, as the game draws its interface;
// the back buffer bound and the content unloaded afterwards.
template <typename Body>
void OnInterfaceLayer(const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services,
                      std::initializer_list<std::int32_t> sheets, Body&& body) {
    game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
    catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
    catalog.LoadFonts();
    for (const std::int32_t sheet : sheets) {
        catalog.EnsureTexture(sheet, InterfaceSet);
    }
    game::TextTables::Instance().LoadLanguage(0);
    {
        auto layer = std::make_shared<fw::OffscreenTarget2D>(device, 480, 270);
        device->BindTarget(layer);
        fw::QuadBatch batch(device, 1024);
        body(batch);
        device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
    }
    catalog.UnloadContent(true);
}

}  // namespace benchsupport

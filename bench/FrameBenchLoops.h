#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <cstdint>
#include <vector>

#include "bench/CountedAllocations.h"
#include "bench/PairedRatio.h"
#include "bench/RawQuadDraw.h"
#include "bench/SampleBundleGl.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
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

// The four effect layers full (4 x 350 live effects) updated for one fixed step and drawn into a
// sprite batch over the sample bundle's world sheet, against the 1/60 s frame budget: ratio = the
// frame's time on the main thread (its CPU time: the batch's own work and the GL calls it makes, not
// the rasteriser threads) over the budget. A worst-case room's whole update and draw has a quarter
// of a frame; the effects at their most take at most a fifth of that, 0.05 of the frame.
//
// Half the definitions loop forever, half live one pass of their frames; some fade, shrink, move and
// collide with the room's tiles, so the pass takes each path an effect can. Rings are topped up to
// full before each timed frame (spawning is not timed), and the run is the same each time: the
// shared random source is reseeded before the rings are first filled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/SampleBundleGl.h"
#include "bench/WorldBenchPieces.h"
#include "framework/base/BinaryReader.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/FrameGfxCounters.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

constexpr double GoalShareOfBudget = 0.05;
constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t WorldSheet = 0;
constexpr std::int32_t WorldSet = 3;
constexpr std::int32_t DefinitionCount = 8;

std::vector<game::Effect> Definitions() {
    std::vector<game::Effect> definitions;
    for (std::int32_t i = 0; i < DefinitionCount; ++i) {
        game::Effect d = testsupport::EffectRecordWriter::Simple(6, 0.05f + 0.01f * static_cast<float>(i), 16, 16);
        d.textureIndex = WorldSheet;
        d.originX = d.originY = 8.0f;
        d.frameSets.push_back(d.frameSets[0]);
        d.lifeIsAnimation = i % 2 == 1;
        d.velocityX = 20.0f * static_cast<float>(i % 3);
        d.velocityY = -15.0f * static_cast<float>(i % 4);
        d.rotationMode = i % 3;
        d.fadeOut = i % 4 == 0 ? 0.2f : 0.0f;
        d.shrinkOut = i % 4 == 1 ? 0.2f : 0.0f;
        d.growIn = i % 4 == 2 ? 0.1f : 0.0f;
        d.jitterX = d.jitterY = 3.0f;
        d.angleSpread = 0.5f;
        d.collidesWithRoom = i % 4 == 3;
        d.collisionRadius = 2.0f;
        definitions.push_back(std::move(d));
    }
    return definitions;
}

// A room with its outer wall and a few platforms, which the colliding effects meet.
game::Room WalledRoom() {
    game::Room room(2, 0, 0);
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            const bool wall = x < 2 || y < 2 || x >= game::Room::TileColumns - 2 || y >= game::Room::TileRows - 2;
            const bool platform = y % 8 == 7 && x % 10 < 5;
            room.SetTile(x, y, wall ? 32 : platform ? 16 : 0);
        }
    }
    return room;
}

void FillRings() {
    game::RandomSource& random = game::RandomSource::Instance();
    for (std::int32_t layer = 0; layer < 4; ++layer) {
        game::EffectPool& pool = game::EffectsManager::Instance().Layer(layer);
        while (pool.Count() < game::EffectPool::Capacity) {
            const fw::Vec2f at(16.0f + 304.0f * random.NextFloat(), 16.0f + 208.0f * random.NextFloat());
            pool.Spawn(random.NextBelow(DefinitionCount), at, 6.3f * random.NextFloat(), 0.0f, 0, random.NextBool(),
                       0);
        }
    }
}

void BM_FourFullRings(benchmark::State& state, fw::QuadBatch* batch, fw::RenderDevice* device) {
    if (!game::SpriteAtlasCatalog::Instance().GetTexture(WorldSheet, WorldSet)) {
        state.SkipWithError("the sample bundle's world sheet did not load: nothing would be drawn");
        return;
    }
    game::Room room = WalledRoom();
    game::EffectsManager& effects = game::EffectsManager::Instance();
    effects.ClearAll();
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(33);
    double seconds = 0.0;
    std::int64_t quads = 0;
    for (auto _ : state) {
        FillRings();
        const std::int64_t before = device->Counters().Sprites;
        seconds += benchsupport::ThreadSeconds([&] {
            for (std::int32_t layer = 0; layer < 4; ++layer) {
                effects.Layer(layer).Update(Step, &room);
            }
            batch->Begin();
            for (std::int32_t layer = 0; layer < 4; ++layer) {
                effects.Layer(layer).Draw(*batch, fw::Vec2f(72.0f, 15.0f));
            }
            batch->End();
            fw::GlEntryPoints::glFinish();
        });
        quads = device->Counters().Sprites - before;
    }
    effects.ClearAll();
    benchsupport::ReportAgainstFrameBudget(state, seconds, GoalShareOfBudget);
    // What the last frame drew: every effect that had started and not finished in its update.
    state.counters["quads"] = static_cast<double>(quads);
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::PlayerProfile::Instance().Level = 2;
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(Definitions());
        fw::BinaryReader reader(table);
        game::EffectDatabase::Instance().Read(reader);
        game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());
        catalog.EnsureTexture(WorldSheet, WorldSet);
        fw::QuadBatch batch(device, 1024);
        benchmark::RegisterBenchmark("EffectRings/4x350-update-and-draw", BM_FourFullRings, &batch, device.get())
            ->Unit(benchmark::kMicrosecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        catalog.UnloadContent(true);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

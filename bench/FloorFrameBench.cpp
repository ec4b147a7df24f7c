// A worst-case frame of a floor: both projectile rings full (700 shots), the four effect layers full
// (1400 effects), 400 pickups homing in on the player and 30 actors in the room, stepped once and
// drawn through the floor's world and interface passes over the sample bundle's sheets, against the
// 1/60 s frame budget: ratio = the frame's main-thread CPU time over the budget, at most 0.25 (a
// worst-case room's update and draw has a quarter of a frame). The same rows count what the frame
// asked of GL: the draw calls and the sprites, beside the batch's capacity of 1024 sprites. That
// capacity is the queue's starting size, not a flush point: the queue grows, and End draws one call per
// run of one texture of at most 5461 quads, so a pass whose sprites share a sheet is one draw however
// many sprites it holds.
//
// The rings are refilled untimed before each frame; the run is the same each time (the shared random
// source is reseeded before the first fill). The step is the floor's own per-frame update.
#include <benchmark/benchmark.h>

#include <cmath>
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
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

constexpr double GoalShareOfBudget = 0.25;
constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t Level = 2;
constexpr std::int32_t WorldSheet = 0;
constexpr std::int32_t WorldSet = 3;
constexpr std::int32_t DefinitionCount = 8;
constexpr std::int32_t TableSize = 256;
constexpr std::int32_t ActorCount = 30;
constexpr std::int32_t BatchCapacity = 1024;

// Eight kinds of effect, repeated through the numbers that the world's own effects use (pickups,
// doors and shots spawn theirs by number).
std::vector<game::Effect> Definitions() {
    std::vector<game::Effect> definitions;
    for (std::int32_t n = 0; n < TableSize; ++n) {
        const std::int32_t i = n % DefinitionCount;
        game::Effect d = testsupport::EffectRecordWriter::Simple(6, 0.05f + 0.01f * static_cast<float>(i), 16, 16);
        d.textureIndex = WorldSheet;
        d.originX = d.originY = 8.0f;
        d.lifeIsAnimation = false;
        d.velocityX = 20.0f * static_cast<float>(i % 3);
        d.velocityY = -15.0f * static_cast<float>(i % 4);
        d.rotationMode = i % 3;
        d.fadeOut = i % 4 == 0 ? 0.2f : 0.0f;
        d.collidesWithRoom = i % 4 == 3;
        d.collisionRadius = 2.0f;
        definitions.push_back(std::move(d));
    }
    return definitions;
}

// An actor that walks a small circle and draws one 32x32 piece of the world sheet.
class BenchActor : public game::TestRoomActor {
public:
    explicit BenchActor(float phase) : TestRoomActor(true), phase_(phase) {}
    void Update(game::Player&, game::Room&, float dt) override {
        phase_ += dt;
        position = centre_ + fw::Vec2f(std::cos(phase_) * 12.0f, std::sin(phase_) * 12.0f);
    }
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) override {
        const auto sheet = game::SpriteAtlasCatalog::Instance().GetTexture(WorldSheet, WorldSet);
        if (sheet) {
            batch.DrawToRectangle(sheet,
                                  fw::IntRect(static_cast<std::int32_t>(offset.X + position.X) - 16,
                                              static_cast<std::int32_t>(offset.Y + position.Y) - 16, 32, 32),
                                  fw::IntRect(0, 0, 32, 32), fw::PackedColor::White);
        }
    }
    fw::Vec2f centre_;

private:
    float phase_;
};

// The room's outer wall with a few platforms, which shots and colliding effects meet.
std::unique_ptr<game::Room> WalledRoom() {
    auto room = std::make_unique<game::Room>(Level, 0, 0);
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            const bool wall = x < 2 || y < 2 || x >= game::Room::TileColumns - 2 || y >= game::Room::TileRows - 2;
            const bool platform = y % 8 == 7 && x % 10 < 5;
            room->SetTile(x, y, wall ? 32 : platform ? 16 : 0);
        }
    }
    return room;
}

void Refill(const game::ProjectileTemplate& slow, const game::ProjectileTemplate& fast) {
    game::RandomSource& random = game::RandomSource::Instance();
    for (std::int32_t layer = 0; layer < 4; ++layer) {
        game::EffectPool& pool = game::EffectsManager::Instance().Layer(layer);
        while (pool.Count() < game::EffectPool::Capacity) {
            const fw::Vec2f at(16.0f + 304.0f * random.NextFloat(), 16.0f + 208.0f * random.NextFloat());
            pool.Spawn(random.NextBelow(DefinitionCount), at, 6.3f * random.NextFloat(), 0.0f, 0, random.NextBool(), 0);
        }
    }
    game::ProjectileManager& shots = game::ProjectileManager::Instance();
    for (game::ProjectilePool* pool : {&shots.playerPool, &shots.enemyPool}) {
        for (std::int32_t k = pool->Count(); k < game::ProjectilePool::Capacity; ++k) {
            const float a = 6.3f * random.NextFloat();
            const fw::Vec2f at(24.0f + 280.0f * random.NextFloat(), 24.0f + 190.0f * random.NextFloat());
            pool->Spawn(k % 2 == 0 ? fast : slow, nullptr, at, {std::cos(a), std::sin(a)}, false, k, 0, 0, false);
        }
    }
    game::PickupRing& pickups = game::PickupPool::Instance().Ring();
    while (pickups.Count() < game::PickupRing::Capacity) {
        pickups.Spawn(pickups.Count() % 5, {24.0f + 280.0f * random.NextFloat(), 200.0f}, {0.0f, -1.0f});
    }
}

// One frame: the floor's step (the host active, no input) and its two passes, timed on the main
// thread's CPU clock.
void BM_WorstCaseFloorFrame(benchmark::State& state, fw::QuadBatch* batch, fw::RenderDevice* device) {
    game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
    if (!catalog.GetTexture(WorldSheet, WorldSet) || !catalog.GetTexture(Level, 0)) {
        state.SkipWithError("the sample bundle's sheets did not load: nothing would be drawn");
        return;
    }
    game::Floor& floor = game::Floor::Instance();
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    const game::ProjectileTemplate slow = benchsupport::QuietBouncingShot(90.0f);
    const game::ProjectileTemplate fast = benchsupport::QuietBouncingShot(1500.0f);
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(38);
    double seconds = 0.0;
    std::int64_t draws = 0;
    std::int64_t sprites = 0;
    for (auto _ : state) {
        Refill(slow, fast);
        // The enemy shots hit the player now and then: the run goes on at full health, so every frame
        // runs the whole step.
        profile.Health = profile.MaxHealth;
        const fw::FrameGfxCounters before = device->Counters();
        seconds += benchsupport::ThreadSeconds([&] {
            floor.Update(Step, true);
            floor.Draw(*batch);
            floor.DrawUi(*batch);
            fw::GlEntryPoints::glFinish();
        });
        draws = device->Counters().Draws - before.Draws;
        sprites = device->Counters().Sprites - before.Sprites;
    }
    benchsupport::ReportAgainstFrameBudget(state, seconds, GoalShareOfBudget);
    // What the last frame asked of GL, beside the batch's starting capacity.
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["batch_capacity"] = BatchCapacity;
    state.counters["sprites_per_draw"] = draws > 0 ? static_cast<double>(sprites) / static_cast<double>(draws) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](const std::shared_ptr<fw::RenderDevice>& device, fw::ServiceRegistry& services) {
        game::PlayerProfile& profile = game::PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = 2;
        profile.BeginRun(false);
        profile.Level = Level;
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(Definitions());
        fw::BinaryReader reader(table);
        game::EffectDatabase::Instance().Read(reader);
        game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services, game::ContentNames::ContentRoot, device.get());

        game::Floor& floor = game::Floor::Instance();
        floor.rooms.emplace(1, 1);
        floor.rooms->At(0, 0) = WalledRoom();
        floor.mapCells.emplace(1, 1);
        floor.mapCells->At(0, 0) = game::Floor::CellVisited;
        floor.currentRoomX = floor.currentRoomY = 0;
        game::Room& room = *floor.CurrentRoom();
        room.LoadContent();
        game::Player::LoadSprites();
        catalog.EnsureTexture(2, WorldSet);
        game::Player player(168.0f, 104.0f);
        floor.SetPlayer(&player);
        game::ManagerS2& actors = game::ManagerS2::Instance();
        actors.BeginRoom(room, false);
        std::vector<std::shared_ptr<BenchActor>> crowd;
        for (std::int32_t k = 0; k < ActorCount; ++k) {
            auto actor = std::make_shared<BenchActor>(0.3f * static_cast<float>(k));
            actor->centre_ = {40.0f + static_cast<float>((k % 10) * 28), 50.0f + static_cast<float>((k / 10) * 60)};
            actor->SetPosition(actor->centre_);
            actors.AddActor(actor, &room, 0);
            crowd.push_back(std::move(actor));
        }
        floor.ready = true;

        fw::QuadBatch batch(device, BatchCapacity);
        benchmark::RegisterBenchmark("FloorFrame/worst-case-step-and-both-passes", BM_WorstCaseFloorFrame, &batch,
                                     device.get())
            ->Unit(benchmark::kMicrosecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        floor.ready = false;
        actors.ClearActors();
        actors.ClearMarkers();
        game::ProjectileManager::Instance().ClearAll();
        game::EffectsManager::Instance().ClearAll();
        game::PickupPool::Instance().CollectAll();
        floor.SetPlayer(nullptr);
        floor.rooms.reset();
        floor.mapCells.reset();
        catalog.UnloadContent(true);
    };
    return benchsupport::RunOnSampleBundle(argc, argv, STONEWAKE_BUNDLE_DIR, run);
}

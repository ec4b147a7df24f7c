// One fixed step of the actor manager with a room's full list of 30 regular actors, every one of them
// thrown by a hard knockback (about 17 swept sub-steps each), flocking with its neighbours of the same
// record and casting its sight ray to the player, against the 1/60 s frame budget. Each iteration
// puts the actors back at their start and knocks them again untimed, then times the manager's update.
// Goal: the step takes under 1 ms, so at least 16.7 such steps fit in one frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateB.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr std::int32_t ActorCount = 30;
// The goal: 1 ms of the 16.7 ms frame.
constexpr double GoalFramesPerFrame = (1.0 / 60.0) / 1e-3;

// Effect numbers the actors spawn (wall hits, smoke, sparks) exist as one-frame effects.
void LoadEffects() {
    std::vector<game::Effect> definitions;
    for (std::int32_t type = 0; type < 200; ++type) {
        definitions.push_back(testsupport::EffectRecordWriter::Simple(1, 0.1f));
    }
    const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
    fw::BinaryReader reader(table);
    game::EffectDatabase::Instance().Read(reader);
}

// A room with its outer wall and a few pillars that knocked actors run into.
game::Room PillarRoom() {
    game::Room room(2, 0, 0);
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            const bool wall = x < 2 || y < 2 || x >= game::Room::TileColumns - 2 || y >= game::Room::TileRows - 2;
            const bool pillar = x % 10 == 5 && y % 8 < 3;
            room.SetTile(x, y, wall || pillar ? 32 : 0);
        }
    }
    return room;
}

// A wandering 32-wide actor with a 16x16 body that keeps its distance from its own kind.
void MakePrototype(game::TemplateB& r) {
    for (const std::int32_t slot : {0, 2, 26}) {
        r.Animations->Frames[static_cast<std::size_t>(slot)] = {{0, 0, 32, 32}, {32, 0, 32, 32}};
        r.Animations->FrameTimes[static_cast<std::size_t>(slot)] = 0.1f;
    }
    r.RecordId = 0;
    r.BodyBox = game::CollisionBox(8.0f, 8.0f, 16.0f, 16.0f);
    r.HurtBox = r.BodyBox;
    r.BehaviourType = 4;
    r.FirstPhase = 1;
    r.WeaponIdA = -1;
    r.WeaponIdB = -1;
    r.SeparationRadius = 24.0f;
    r.CohesionRadius = 96.0f;
    r.StrongKnockbackSpeed = 1000.0f;
    r.KnockbackEasingFamily = 9;
    r.KnockbackEasingDirection = 1;
}

void BM_ThirtyKnockedActors(benchmark::State& state) {
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = 2;
    LoadEffects();
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(36);
    game::Room room = PillarRoom();
    game::Player player(168.0f, 120.0f);
    game::ManagerS2& manager = game::ManagerS2::Instance();
    manager.ClearActors();
    manager.ClearMarkers();
    manager.BeginRoom(room, false);

    game::TemplateB prototype;
    MakePrototype(prototype);
    std::vector<std::shared_ptr<game::TemplateB>> actors;
    std::vector<fw::Vec2f> starts;
    for (std::int32_t i = 0; i < ActorCount; ++i) {
        const fw::Vec2f at(40.0f + static_cast<float>(i % 10) * 26.0f, 40.0f + static_cast<float>(i / 10) * 60.0f);
        actors.push_back(game::TemplateB::Clone(prototype, true, at.X, at.Y));
        starts.push_back(at);
        manager.AddActor(actors.back(), &room, 1);
    }

    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        game::EffectsManager::Instance().ClearAll();
        for (std::size_t i = 0; i < actors.size(); ++i) {
            game::TemplateB& actor = *actors[i];
            const float angle = 0.7f * static_cast<float>(i);
            actor.Position = starts[i];
            actor.PreviousPosition = starts[i];
            actor.Health = actor.MaxHealth;
            actor.KnockbackDirection = {std::cos(angle), std::sin(angle)};
            actor.KnockbackSpeed = actor.StrongKnockbackSpeed;
            actor.KnockbackDuration = 0.25f;
            actor.KnockbackTimer = 0.25f;
            actor.EasedKnockback = true;
            actor.KnockbackBounced = false;
            actor.FlockClock = 0.0f;
        }
        timer.Ours([&] { manager.Update(room, player, Frame); });
        benchmark::DoNotOptimize(actors.front()->Position);
    }
    manager.ClearActors();
    game::EffectsManager::Instance().ClearAll();
    game::ProjectileManager::Instance().ClearAll();
    timer.ReportOfFrameBudget(state, GoalFramesPerFrame);
}
BENCHMARK(BM_ThirtyKnockedActors);

}  // namespace

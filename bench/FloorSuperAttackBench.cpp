// The player's heaviest combat frames on a floor, against the 1/60 s frame budget:
// - a super attack over 30 actors with three hit circles each, from the press to its last hit (the
//   full enemy ring cleared when the hits start, the aim cone tested on every hit): ratio = the mean
//   frame's main-thread CPU time (the player's update and the actors') over the budget, at most 0.05;
//   the worst frame of the attack is the counter worst_share;
// - a smash of radius 48 over the same 30 actors, every circle in its reach, with the enemy ring full
//   (350 shots, some of them in the smash): ratio = the strike's main-thread CPU time over the budget,
//   at most 0.02.
// The super attack and the strike are one short stretch of a frame whose whole step and draw have a
// quarter of the budget (the floor frame benchmark), hence the small goals.
//
// Everything a run changes (the meter, the ring, the player's recovery) is set again untimed before
// each run; the run is the same each time (the shared random source is reseeded once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/SampleBundleGl.h"
#include "bench/WorldBenchPieces.h"
#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/SightPoint.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

constexpr double SuperGoalShareOfBudget = 0.05;
constexpr double StrikeGoalShareOfBudget = 0.02;
constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t Level = 2;
constexpr std::int32_t ActorCount = 30;
constexpr std::int32_t CirclesPerActor = 3;
constexpr std::int32_t SuperHits = 30;
constexpr std::int32_t SuperOption = 7;
constexpr std::int32_t SuperConeOption = 13;
constexpr std::int32_t SuperRefillOption = 15;
constexpr std::int32_t BigSmashRunFlag = 33;
constexpr std::int32_t SmashKind = 2;
constexpr float SmashRadius = 48.0f;
constexpr std::int32_t FloorRow = 24;
constexpr float StandY = FloorRow * 8.0f - 8.0f;
constexpr std::int32_t FrameCap = 600;

// An actor in a ring around a point, struck through three hit circles around its centre; it takes
// every strike and every hit of the super attack, and counts the latter.
class CircleActor : public game::TestRoomActor {
public:
    explicit CircleActor(fw::Vec2f at) : TestRoomActor(true) {
        position = at;
        for (std::int32_t k = 0; k < CirclesPerActor; ++k) {
            circles_.push_back(std::make_unique<game::SightPoint>("circle", 0.0f, 0.0f, 6.0f, 0, k == 0));
            game::SightPoint& circle = *circles_.back();
            const float a = 2.1f * static_cast<float>(k);
            circle.WorldPosition = circle.PreviousWorldPosition = at + fw::Vec2f(std::cos(a), std::sin(a)) * 5.0f;
            circle.Active = true;
            pointers_.push_back(&circle);
        }
    }
    std::span<game::SightPoint* const> GetSightPoints() const override { return pointers_; }
    bool StrikeHit(std::int32_t, fw::Vec2f) override { return true; }
    bool LungeHit(std::int32_t, fw::Vec2f, fw::Vec2f, float, float) override { return true; }
    std::int32_t HeavyHit(std::int32_t, fw::Vec2f, fw::Vec2f, float) override { return 1; }
    bool LightHit(std::int32_t, fw::Vec2f) override { return true; }
    void OnSuperStart() override {}
    void TakeSuperHit() override { ++superHits; }
    void QueueSuperFinish(float) override {}

    std::int64_t superHits = 0;

private:
    std::vector<std::unique_ptr<game::SightPoint>> circles_;
    std::vector<game::SightPoint*> pointers_;
};

// A room with an outer wall and solid ground on FloorRow.
std::unique_ptr<game::Room> GroundedRoom() {
    auto room = std::make_unique<game::Room>(Level, 0, 0);
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            const bool wall = x < 2 || y < 2 || x >= game::Room::TileColumns - 2 || y >= FloorRow;
            room->SetTile(x, y, wall ? 32 : 0);
        }
    }
    return room;
}

// The enemy ring full: shots all over the room, the first twentieth of them around the point.
void FillEnemyRing(const game::ProjectileTemplate& shot, fw::Vec2f around) {
    game::RandomSource& random = game::RandomSource::Instance();
    game::ProjectilePool& pool = game::ProjectileManager::Instance().enemyPool;
    for (std::int32_t k = pool.Count(); k < game::ProjectilePool::Capacity; ++k) {
        const float a = 6.3f * random.NextFloat();
        const fw::Vec2f at = k % 20 == 0 ? around + fw::Vec2f(std::cos(a), std::sin(a)) * (40.0f * random.NextFloat())
                                         : fw::Vec2f(24.0f + 280.0f * random.NextFloat(), 24.0f + 160.0f * random.NextFloat());
        pool.Spawn(shot, nullptr, at, {std::cos(a), std::sin(a)}, false, k, 0, 0, false);
    }
}

std::int64_t SuperHitsTaken(const std::vector<std::shared_ptr<CircleActor>>& crowd) {
    std::int64_t hits = 0;
    for (const auto& actor : crowd) {
        hits += actor->superHits;
    }
    return hits;
}

// One super attack a run: the press, then an attack press every other frame until the last hit,
// each frame the player's update and the actors'.
void BM_SuperAttack(benchmark::State& state, const std::vector<std::shared_ptr<CircleActor>>* crowd) {
    game::Floor& floor = game::Floor::Instance();
    game::Room& room = *floor.CurrentRoom();
    game::Player& player = *floor.GetPlayer();
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    game::ManagerS2& actors = game::ManagerS2::Instance();
    const game::ProjectileTemplate shot = benchsupport::QuietBouncingShot(90.0f);
    const fw::Vec2f aim(1.0f, -0.2f);
    double seconds = 0.0;
    double worst = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        profile.SetSpecialMeter(100.0f);
        profile.SuperHitCount = SuperHits;
        profile.Health = profile.MaxHealth;
        player.superRecoverTimer = 0.0f;
        FillEnemyRing(shot, player.GetPosition());
        const std::int64_t hitsBefore = SuperHitsTaken(*crowd);
        for (std::int32_t f = 0; f < FrameCap && (f == 0 || player.IsSuperActive()); ++f) {
            game::Player::Actions actions;
            actions.super = f == 0;
            actions.attack = f % 2 == 1;
            const double frame = benchsupport::ThreadSeconds([&] {
                player.Update(Step, Step, {}, aim, {}, actions, room);
                actors.Update(room, player, Step);
            });
            seconds += frame;
            worst = std::max(worst, frame);
            ++frames;
        }
        if (SuperHitsTaken(*crowd) - hitsBefore != SuperHits) {
            state.SkipWithError("the super attack did not land all its hits");
            return;
        }
    }
    // The mean frame: the time over the frames, as the reporter divides by the runs.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    benchsupport::ReportAgainstFrameBudget(state, frames > 0 ? seconds * runs / static_cast<double>(frames) : 0.0,
                                           SuperGoalShareOfBudget);
    state.counters["frames_per_attack"] = static_cast<double>(frames) / runs;
    state.counters["worst_share"] = worst * 60.0;
}

// One smash a run over the full enemy ring and the 30 actors, all of their circles in reach.
void BM_SmashOverFullEnemyRing(benchmark::State& state, fw::Vec2f centre) {
    game::Floor& floor = game::Floor::Instance();
    game::Room& room = *floor.CurrentRoom();
    game::Player& player = *floor.GetPlayer();
    game::ProjectilePool& ring = game::ProjectileManager::Instance().enemyPool;
    const game::ProjectileTemplate shot = benchsupport::QuietBouncingShot(90.0f);
    double seconds = 0.0;
    std::int32_t id = 1 << 20;
    std::int64_t struck = 0;
    for (auto _ : state) {
        FillEnemyRing(shot, centre);
        ++id;
        seconds += benchsupport::ThreadSeconds([&] {
            struck += player.StrikeSweep(SmashKind, &room, id, centre, {1.0f, 0.0f}, SmashRadius, fw::Vec2f::Zero) ? 1 : 0;
        });
        if (ring.Count() == 0) {
            state.SkipWithError("the enemy ring did not fill");
            return;
        }
    }
    if (struck == 0) {
        state.SkipWithError("the smash struck nothing");
        return;
    }
    benchsupport::ReportAgainstFrameBudget(state, seconds, StrikeGoalShareOfBudget);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = 2;
    profile.BeginRun(false);
    profile.Level = Level;
    for (const std::int32_t option : {SuperOption, SuperConeOption, SuperRefillOption}) {
        profile.UnlockedOptions |= 1u << option;
        profile.EnabledOptions |= 1u << option;
    }
    profile.RunFlags |= std::uint64_t{1} << BigSmashRunFlag;
    // Plain effects for every number the strikes and the super attack spawn; no sounds.
    const std::vector<game::Effect> definitions(256, testsupport::EffectRecordWriter::Simple(6, 0.05f, 16, 16));
    const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
    fw::BinaryReader reader(table);
    game::EffectDatabase::Instance().Read(reader);
    game::EffectPool::SetSoundPlayer([](std::int32_t) {});
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(39);

    game::Player player(168.0f, StandY);
    game::Room& room = benchsupport::EnterOneRoomFloor(GroundedRoom(), player);
    game::ManagerS2& actors = game::ManagerS2::Instance();
    actors.BeginRoom(room, false);
    // The ring of actors around a point in front of the player, every circle inside a smash there.
    const fw::Vec2f strikeCentre = player.GetPosition() + fw::Vec2f(24.0f, -24.0f);
    std::vector<std::shared_ptr<CircleActor>> crowd;
    for (std::int32_t k = 0; k < ActorCount; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(ActorCount);
        const float r = 12.0f + 24.0f * static_cast<float>(k % 3) / 2.0f;
        auto actor = std::make_shared<CircleActor>(strikeCentre + fw::Vec2f(std::cos(a), std::sin(a)) * r);
        actors.AddActor(actor, &room, 0);
        crowd.push_back(std::move(actor));
    }
    game::Floor::Instance().ready = true;
    // Settle the player on the ground before timing anything.
    for (std::int32_t i = 0; i < 30; ++i) {
        player.Update(Step, Step, {}, {}, {}, {}, room);
    }

    benchmark::RegisterBenchmark("FloorSuperAttack/super-over-30-actors-with-hit-circles", BM_SuperAttack, &crowd)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FloorSuperAttack/smash-over-full-enemy-ring-and-30-actors",
                                 BM_SmashOverFullEnemyRing, strikeCentre)
        ->Unit(benchmark::kMicrosecond);
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    benchsupport::LeaveOneRoomFloor();
    game::EffectPool::SetSoundPlayer(nullptr);
    benchmark::Shutdown();
    return 0;
}

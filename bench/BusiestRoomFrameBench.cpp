// One frame of play in the busiest generated room, as the product runs it: the game started as the
// program starts it (see ProductRun.h) and played with the keyboard to the first floor; then, between
// two display refreshes, floors of levels 0, 2, 3, 5, 6 and 7 generated from seeds 1-8 by the floor's
// own start, and the room with the most actors and objects taken (its floor generated again from the
// same seed, the player sent there as the map's travel sends it). Once the fight there is on, the
// dialogue box is opened on the guide's longest line and kept open, the player kept alive, and
// every refresh measured: the host's tick (the floor's update, its world and interface passes, the
// HUD, the dialogue, the layered composition) and the present, each refresh one fixed step (the
// clock moves 1/60 s per refresh). Against the 1/60 s budget: ratio = the refresh's main-thread CPU
// time over the budget, at most 1 (the frame fits); the wall-clock share is reported beside it,
// with the room's actors, objects and the live actors on average.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/PairedRatio.h"
#include "bench/ProductRun.h"
#include "bench/SampleBundleGl.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/menus/DialogueBox.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"

namespace {

constexpr const char* Role = "busiest-room";
constexpr double GoalShareOfBudget = 1.0;
constexpr std::array<std::int32_t, 6> Levels = {0, 2, 3, 5, 6, 7};
constexpr std::uint32_t SeedCount = 8;
// Refreshes after arrival before the frames are measured (the first waves come in), and measured.
constexpr std::int32_t WarmFrames = 180;
constexpr std::int32_t MeasuredFrames = 600;
constexpr std::int32_t MaxTravelFrames = 2000;
// The longest of the guide's lines in the sample texts.
constexpr std::int32_t DialogueLine = 46;

double ThreadCpuSeconds() { return benchsupport::ClockSeconds(benchsupport::ClockKind::ThreadCpu); }
double WallSeconds() { return benchsupport::ClockSeconds(benchsupport::ClockKind::Wall); }

struct RoomChoice {
    std::int32_t level = -1;
    std::uint32_t seed = 0;
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t actors = -1;
    std::int32_t objects = 0;
};

std::int32_t ActorEntries(const game::Room& room) {
    return static_cast<std::int32_t>(room.spawnSlotsA.size() + room.spawnListA.size() + room.spawnListB.size() +
                                     room.spawnListC.size() + room.spawnListD.size());
}

std::int32_t ObjectCount(const game::Room& room) {
    std::int32_t count = 0;
    if (room.objects) {
        for (const auto& object : *room.objects) {
            count += object ? 1 : 0;
        }
    }
    return count;
}

// A new floor of the level from the seed, through the floor's own start.
void GenerateFloor(std::int32_t level, std::uint32_t seed) {
    game::PlayerProfile::Instance().GameMode = level;
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(seed);
    game::Floor::Instance().StartFloor();
}

RoomChoice FindBusiestRoom() {
    RoomChoice best;
    game::Floor& floor = game::Floor::Instance();
    for (const std::int32_t level : Levels) {
        for (std::uint32_t seed = 1; seed <= SeedCount; ++seed) {
            GenerateFloor(level, seed);
            const auto& rooms = *floor.Rooms();
            for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                    const game::Room* room = rooms.At(x, y).get();
                    if (room == nullptr || (x == floor.CurrentRoomX() && y == floor.CurrentRoomY())) {
                        continue;
                    }
                    const std::int32_t actors = ActorEntries(*room);
                    const std::int32_t objects = ObjectCount(*room);
                    if (actors + objects > best.actors + best.objects) {
                        best = {level, seed, x, y, actors, objects};
                    }
                }
            }
        }
    }
    return best;
}

// The exit the map's travel would take: a side whose door the room beyond has on the opposite wall.
std::int32_t ExitSideInto(const game::Room& target) {
    for (const std::int32_t side :
         {game::Floor::SideRight, game::Floor::SideLeft, game::Floor::SideUp, game::Floor::SideDown}) {
        const game::RoomDoor* door = target.DoorOnSide(game::Floor::OppositeSide(side));
        if (door != nullptr && door->Exists()) {
            return side;
        }
    }
    return game::Floor::SideRight;
}

// The child's script after the first floor: the search, the travel, the warm frames, the measured ones.
class BusiestRoomScript {
public:
    // Before each refresh; false ends the run.
    bool Step() {
        game::GameRoot* root = game::AppEntry::Game();
        game::Floor& floor = game::Floor::Instance();
        if (stage_ == Stage::Search) {
            // The task that started the floor may still be signalling its end.
            root->WaitForBackgroundTask();
            choice_ = FindBusiestRoom();
            if (choice_.level < 0) {
                return Fail("no generated room");
            }
            GenerateFloor(choice_.level, choice_.seed);
            clock_.StartFromSystemClock();
            root->SetClock(clock_);
            stage_ = Stage::Arrive;
        }
        clock_.Advance();
        game::PlayerProfile& profile = game::PlayerProfile::Instance();
        profile.Health = profile.MaxHealth;
        ++frame_;
        switch (stage_) {
        case Stage::Arrive:  // the new floor's arrival ends before a room can be left
            if (floor.transitionPhase == 0) {
                floor.targetRoomX = choice_.x;
                floor.targetRoomY = choice_.y;
                floor.StartRoomExit(ExitSideInto(*floor.Rooms()->At(choice_.x, choice_.y)), true);
                stage_ = Stage::Travel;
                frame_ = 0;
            } else if (frame_ > MaxTravelFrames) {
                return Fail("the new floor's arrival never ended");
            }
            return true;
        case Stage::Travel:
            if (floor.CurrentRoomX() == choice_.x && floor.CurrentRoomY() == choice_.y && floor.transitionPhase == 0) {
                stage_ = Stage::Warm;
                frame_ = 0;
            } else if (frame_ > MaxTravelFrames) {
                return Fail("the player never arrived in the busiest room");
            }
            return true;
        case Stage::Warm:
            if (frame_ >= WarmFrames) {
                stage_ = Stage::Measure;
                frame_ = 0;
            }
            KeepDialogueOpen();
            break;
        case Stage::Measure:
            if (frame_ <= MeasuredFrames) {
                cpu_ += ThreadCpuSeconds() - lastCpu_;
                wall_ += WallSeconds() - lastWall_;
                actors_ += game::ManagerS2::Instance().ActorCount();
            } else {
                benchsupport::ReportToParent(
                    "frames=" + std::to_string(MeasuredFrames) + " cpu=" + std::to_string(cpu_) +
                    " wall=" + std::to_string(wall_) + " level=" + std::to_string(choice_.level) +
                    " seed=" + std::to_string(choice_.seed) + " room_actors=" + std::to_string(choice_.actors) +
                    " room_objects=" + std::to_string(choice_.objects) +
                    " live_actors=" + std::to_string(static_cast<double>(actors_) / MeasuredFrames));
                reported_ = true;
                return false;
            }
            KeepDialogueOpen();
            break;
        default:
            break;
        }
        lastCpu_ = ThreadCpuSeconds();
        lastWall_ = WallSeconds();
        return true;
    }

    bool Reported() const noexcept { return reported_; }
    const std::string& Failure() const noexcept { return failure_; }

private:
    enum class Stage { Search, Arrive, Travel, Warm, Measure };

    static void KeepDialogueOpen() {
        game::DialogueBox& box = game::DialogueBox::Instance();
        if (box.IsIdle()) {
            box.ShowGuideLine(DialogueLine);
        }
    }

    bool Fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

    Stage stage_ = Stage::Search;
    RoomChoice choice_;
    benchsupport::RefreshStepClock clock_;
    std::int32_t frame_ = 0;
    double lastCpu_ = 0.0;
    double lastWall_ = 0.0;
    double cpu_ = 0.0;
    double wall_ = 0.0;
    std::int64_t actors_ = 0;
    bool reported_ = false;
    std::string failure_;
};

int BusiestRoomChild() {
    benchsupport::FirstFloorScript toFloor;
    BusiestRoomScript inRoom;
    bool atFloor = false;
    const int status = benchsupport::RunProduct([&] {
        if (!atFloor) {
            atFloor = toFloor.Step();
            if (!atFloor) {
                return !toFloor.Failed();
            }
        }
        return inRoom.Step();
    });
    if (!inRoom.Reported()) {
        benchsupport::ReportToParent(toFloor.Failed()            ? toFloor.Failure()
                                     : !inRoom.Failure().empty() ? inRoom.Failure()
                                                                 : "the run ended early");
    }
    return status;
}

void BM_BusiestRoomFrame(benchmark::State& state) {
    double cpu = 0.0;
    double wall = 0.0;
    double frames = 0.0;
    std::string line;
    for (auto _ : state) {
        benchsupport::ProductChild child(Role);
        line = child.ReadLine();
        const int status = child.Finish();
        const double measured = benchsupport::LineValue(line, "frames");
        if (measured <= 0.0 || status != 0) {
            state.SkipWithError(("no frames measured in the busiest room (" + line + ", exit status " +
                                 std::to_string(status) + ")")
                                    .c_str());
            return;
        }
        frames += measured;
        cpu += benchsupport::LineValue(line, "cpu");
        wall += benchsupport::LineValue(line, "wall");
    }
    // Reported per frame: ReportAgainstFrameBudget divides by the iterations.
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    benchsupport::ReportAgainstFrameBudget(state, cpu / frames * iterations, GoalShareOfBudget);
    state.counters["wall_of_budget"] = wall / frames * 60.0;
    for (const char* name : {"level", "seed", "room_actors", "room_objects", "live_actors"}) {
        state.counters[name] = benchsupport::LineValue(line, name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::ProductBenchMain(argc, argv, Role, BusiestRoomChild, [] {
        benchmark::RegisterBenchmark("BusiestRoomFrame/hud-floor-passes-dialogue-thread-cpu", BM_BusiestRoomFrame)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        return true;
    });
}

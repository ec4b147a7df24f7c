/*
 * Exercises how Room hands its listed actors to the shared manager, either directly or through
 * markers, and also its phase timer, encounter music index and device choice. A spawn list and its
 * actor list run in parallel, entry i describing actor i. Room picks entries by wave or by time,
 * and the tests read the outcome back from ManagerS2. The manager has limited places, so several
 * tests fill it first to see what Room does with an actor that is refused. Because the manager,
 * settings and floor are shared, each test has to leave them as it found them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/Player.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using Actors = std::vector<std::shared_ptr<TestRoomActor>>;

// A room whose spawn lists the test fills, with the actor manager emptied around each test.
class RoomWavesTest : public ::testing::Test {
protected:
    // The manager is emptied before as well as after a test, so its free places are known from the
    // start.
    void SetUp() override { Empty(); }
    void TearDown() override {
        Empty();
        // The setting lives in a singleton. Restoring it here covers the test that turns it on,
        // even if that test ends early.
        GameSettings::Instance().SetReduceFlashing(false);
    }
    // Actors and markers are separate lists with separate limits, so both are cleared. Tests also
    // call this midway to make room again after a refusal.
    static void Empty() {
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
    }
    static ManagerS2& Manager() { return ManagerS2::Instance(); }

    // One actor per (wave, alive) pair, appended to the list and its actors.
    static Actors Fill(Room::SpawnList& list, Room::ActorList& actors, const std::vector<std::pair<std::int32_t, bool>>& entries) {
        // The returned pointers share ownership with the room's list, so a test can still inspect
        // an actor after the room has emptied its slot.
        Actors made;
        for (const auto& [wave, alive] : entries) {
            RoomSpawnEntry entry;
            entry.wave = wave;
            // The size is read before the entry is added, so entries get x 10, 20, 30 and so on,
            // which lets a test tell from a position which entry was used.
            entry.x = 10.0f * static_cast<float>(list.size() + 1);
            entry.y = 20.0f;
            list.push_back(entry);
            made.push_back(std::make_shared<TestRoomActor>(alive));
            actors.push_back(made.back());
        }
        return made;
    }
    // The marked actors, in marker order.
    static std::vector<const RoomActor*> Marked() {
        // Raw pointers are enough for comparing identity; the test's own list keeps the actors
        // alive meanwhile.
        std::vector<const RoomActor*> marked;
        for (std::int32_t i = 0; i < Manager().MarkerCount(); ++i) {
            marked.push_back(Manager().MarkerAt(i).Actor().get());
        }
        return marked;
    }
    static std::vector<const RoomActor*> Listed() {
        std::vector<const RoomActor*> listed;
        for (const auto& actor : Manager().Actors()) {
            listed.push_back(actor.get());
        }
        return listed;
    }
    // Fills the manager's list with 30 actors of its own.
    void FillManager() {
        // With the list full, the next direct hand-over is refused. A failed ASSERT here ends only
        // this helper, not the calling test.
        for (std::int32_t i = 0; i < ManagerS2::MaxActors; ++i) {
            ASSERT_TRUE(Manager().AddActor(std::make_shared<TestRoomActor>(), &other, 0));
        }
    }

    Room room;
    // Stands in as the room of the filler actors, so they are not mistaken for actors of the room
    // under test.
    Room other;
};

// SpawnNextWave answers the number of the wave it released, or -1 when no wave from the asked one
// upwards has a living actor. Beaten actors inside a released wave are left behind.
TEST_F(RoomWavesTest, GroupAReleasesTheFirstWaveFromTheAskedOneThatStillHasALivingActor) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t first;
        bool immediate;
        std::int32_t expected;
        std::vector<std::size_t> released;
    };
    // Waves 0, 0, 1, 1, 3: wave 0 has one living actor, wave 1 none, wave 3 one.
    const std::vector<std::pair<std::int32_t, bool>> entries{{0, true}, {0, false}, {1, false}, {1, false}, {3, true}};
    // The last column holds positions in the entry list. Asking for wave 1 finds both of its
    // actors dead, so the search moves on to wave 3 and releases entry 4. A room of kind 8 refuses
    // the direct way and answers -1, but releases the same wave through markers.
    const std::vector<Case> cases{
        {"wave 0 through markers", 0, 0, false, 0, {0}},
        {"wave 0 straight in", 0, 0, true, 0, {0}},
        {"dead waves skipped", 0, 1, false, 3, {4}},
        {"above every wave", 0, 4, false, -1, {}},
        {"chest room never straight in", 8, 0, true, -1, {}},
        {"chest room through markers", 8, 0, false, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        // A new room for each case, so lists and held-back actors of the previous one cannot leak
        // in.
        room = Room();
        room.kind = static_cast<std::uint8_t>(c.kind);
        const Actors actors = Fill(room.spawnListA, room.actorsA, entries);

        EXPECT_EQ(room.SpawnNextWave(c.first, c.immediate, {5.0f, 6.0f}), c.expected);

        std::vector<const RoomActor*> expected;
        for (std::size_t i : c.released) {
            expected.push_back(actors[i].get());
        }
        EXPECT_EQ(c.immediate ? Listed() : Marked(), expected);
        // The path that was not chosen must stay empty; otherwise an actor could be in play and
        // waiting in a marker at once.
        EXPECT_TRUE((c.immediate ? Marked() : Listed()).empty());
        for (std::size_t i : c.released) {
            // Direct hand-over resets the actor at once, live and tied to this room. On the marker
            // path the test checks that the marker holds it.
            if (c.immediate) {
                EXPECT_TRUE(actors[i]->resetLive);
                EXPECT_EQ(actors[i]->resetRoom, &room);
            } else {
                EXPECT_EQ(Manager().MarkerAt(0).Actor(), actors[i]);
            }
        }
    }
}

// The same kind 8 that stops a direct release of group A has no effect on group B. Wave 0 is dead,
// so the call goes on to wave 2 and releases both of its actors, in list order.
TEST_F(RoomWavesTest, GroupBHasNoChestRoomRule) {
    room.kind = 8;
    const Actors actors = Fill(room.spawnListB, room.actorsB, {{0, false}, {2, true}, {2, true}});
    EXPECT_EQ(room.SpawnNextWaveB(0, true, {}), 2);
    EXPECT_EQ(Listed(), (std::vector<const RoomActor*>{actors[1].get(), actors[2].get()}));
    EXPECT_EQ(room.SpawnNextWaveB(3, true, {}), -1);
}

// A refused actor is remembered by the room, and held actors are served before any new wave. The
// caller asks for the wave after the last answer, so answering one below the asked wave makes it
// ask for the same wave again and none is skipped.
TEST_F(RoomWavesTest, ARefusedActorStaysWithTheRoomAndGoesOutFirstOnALaterPass) {
    const Actors actors = Fill(room.spawnListA, room.actorsA, {{0, true}, {1, true}});
    FillManager();
    EXPECT_EQ(room.SpawnNextWave(0, true, {}), 0);
    // The answer was 0 although nothing got in, so the return value does not show the refusal. The
    // untouched reset count does.
    EXPECT_EQ(actors[0]->resetCount, 0);

    // Refused again: the pass answers the wave below the one asked for, so it is asked for again.
    EXPECT_EQ(room.SpawnNextWave(1, true, {}), 0);
    EXPECT_EQ(actors[1]->resetCount, 0);

    Empty();
    // The held actor goes first, alone, and the wave after it waits for the next pass.
    EXPECT_EQ(room.SpawnNextWave(1, true, {}), 0);
    EXPECT_EQ(Listed(), (std::vector<const RoomActor*>{actors[0].get()}));
    // The same request as before. Now that nothing is held back, it releases wave 1.
    EXPECT_EQ(room.SpawnNextWave(1, true, {}), 1);
    EXPECT_EQ(Listed(), (std::vector<const RoomActor*>{actors[0].get(), actors[1].get()}));
}

// Covers two ways in which a held actor is dropped: it dies before there is space, or the caller
// starts again from wave 0.
TEST_F(RoomWavesTest, HeldActorsThatDiedOrAFreshStartAreForgotten) {
    const Actors actors = Fill(room.spawnListA, room.actorsA, {{0, true}, {1, true}});
    FillManager();
    EXPECT_EQ(room.SpawnNextWave(0, true, {}), 0);
    Empty();
    // The actor dies while it is being held, after its place in the manager has become free.
    actors[0]->alive = false;
    // The dead held actor is dropped; the pass still answers the wave below so wave 1 comes next.
    EXPECT_EQ(room.SpawnNextWave(1, false, {}), 0);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(room.SpawnNextWave(1, false, {}), 1);

    // Refused again, then the room starts over from wave 0: nothing is handed over twice.
    Empty();
    actors[0]->alive = true;
    FillManager();
    EXPECT_EQ(room.SpawnNextWave(0, true, {}), 0);
    Empty();
    // Asking for wave 0 clears the held actors first. The actor then goes out once, as a normal
    // member of its wave, and not a second time as a held one.
    EXPECT_EQ(room.SpawnNextWave(0, false, {}), 0);
    EXPECT_EQ(Marked(), (std::vector<const RoomActor*>{actors[0].get()}));
}

// One living member is enough to hold back the whole summon. Unlike the waves of A and B, group C
// brings beaten actors back: both wave 1 actors are dead when they are reset and marked.
TEST_F(RoomWavesTest, GroupCComesBackOnlyWhenNoneOfItIsAlive) {
    const Actors actors = Fill(room.spawnListC, room.actorsC, {{1, false}, {2, false}, {1, true}});
    room.SpawnGroupC(1, {7.0f, 8.0f});
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(actors[0]->resetCount, 0);

    actors[2]->alive = false;
    room.SpawnGroupC(1, {7.0f, 8.0f});
    EXPECT_EQ(Marked(), (std::vector<const RoomActor*>{actors[0].get(), actors[2].get()}));
    EXPECT_EQ(Manager().MarkerAt(0).Actor(), actors[0]);
    // The positions come from the spawn entries, 10 and 30 for entries 0 and 2, and not from the
    // point (7, 8) passed to the call.
    EXPECT_EQ(actors[0]->position, (fw::Vec2f{10.0f, 20.0f}));
    EXPECT_EQ(actors[2]->position, (fw::Vec2f{30.0f, 20.0f}));
    EXPECT_TRUE(actors[0]->resetLive);
    EXPECT_EQ(actors[0]->resetRoom, &room);
    EXPECT_EQ(actors[0]->resetKeep, 0);
    // The actor between them belongs to wave 2 and is not touched.
    EXPECT_EQ(actors[1]->resetCount, 0);
}

// The reset depends on getting a marker. Resetting first would leave a living actor that no marker
// or manager list holds, and it would keep the room from being cleared.
TEST_F(RoomWavesTest, AGroupCSummonWithoutAFreeMarkerStaysDormant) {
    const Actors actors = Fill(room.spawnListC, room.actorsC, {{0, false}});
    for (std::int32_t i = 0; i < ManagerS2::MaxMarkers; ++i) {
        ASSERT_TRUE(Manager().SpawnMarker(std::make_shared<TestRoomActor>(), {}));
    }
    room.SpawnGroupC(0, {});
    EXPECT_FALSE(actors[0]->resetLive);
    EXPECT_EQ(actors[0]->resetRoom, nullptr);
}

// SpawnGroupD takes a cursor into the list and the elapsed time, and answers the next cursor,
// which the caller passes back in. An entry is due when its time is at or below the given one, so
// 2.0 releases the entry at 2.0.
TEST_F(RoomWavesTest, GroupDReleasesTheEntriesWhoseTimeHasCome) {
    const Actors actors = Fill(room.spawnListD, room.actorsD, {{0, true}, {0, true}, {0, false}, {0, true}, {0, true}});
    const std::vector<float> times{1.0f, 5.0f, 2.0f, 2.0f, 9.0f};
    for (std::size_t i = 0; i < times.size(); ++i) {
        room.spawnListD[i].time = times[i];
    }
    EXPECT_EQ(room.SpawnGroupD(0, 0.5f, {}), 0);
    EXPECT_TRUE(Marked().empty());
    // Entry 1 is not due and entry 2 is dead: released 0 and 3, the cursor past 3.
    EXPECT_EQ(room.SpawnGroupD(0, 2.0f, {}), 4);
    // The cursor has moved past entry 1 as well, although its time of 5.0 has not come. Later
    // calls start at 4 and so begin behind it, which makes the order of times in the list
    // important.
    EXPECT_EQ(Marked(), (std::vector<const RoomActor*>{actors[0].get(), actors[3].get()}));
    EXPECT_EQ(room.SpawnGroupD(4, 8.0f, {}), 4);
    EXPECT_EQ(room.SpawnGroupD(4, 9.0f, {}), 5);
}

// One marker is free and two entries are due: entry 0 takes it and entry 1 is refused. The cursor
// stops at 1 instead of 2, so the next call starts with the refused entry.
TEST_F(RoomWavesTest, ARefusedTimedEntryIsAskedForAgain) {
    const Actors actors = Fill(room.spawnListD, room.actorsD, {{0, true}, {0, true}});
    for (std::int32_t i = 0; i < ManagerS2::MaxMarkers - 1; ++i) {
        ASSERT_TRUE(Manager().SpawnMarker(std::make_shared<TestRoomActor>(), {}));
    }
    EXPECT_EQ(room.SpawnGroupD(0, 1.0f, {}), 1);
    Empty();
    EXPECT_EQ(room.SpawnGroupD(1, 1.0f, {}), 2);
    EXPECT_EQ(Marked(), (std::vector<const RoomActor*>{actors[1].get()}));
}

TEST_F(RoomWavesTest, PhasesRunTwoStepsAndReturnToIdle) {
    struct Case {
        std::int32_t start;
        std::vector<std::int32_t> steps;
    };
    for (const Case& c : std::vector<Case>{{0, {1, -1}}, {2, {3, -1}}, {4, {5, -1}}, {5, {-1}}}) {
        SCOPED_TRACE(c.start);
        room.SetPhase(c.start);
        room.UpdatePhase(0.05f);
        EXPECT_EQ(room.phase, c.start);
        room.UpdatePhase(0.03f);
        EXPECT_EQ(room.phase, c.steps[0]);
        // The remainder is kept: 0.005 s in, 0.071 s more makes the next step.
        for (std::size_t i = 1; i < c.steps.size(); ++i) {
            room.UpdatePhase(0.071f);
            EXPECT_EQ(room.phase, c.steps[i]);
        }
        // Once idle, the phase stays at -1 however much time passes. SetPhase clears the timer, so
        // the next case does not inherit a remainder.
        room.UpdatePhase(1.0f);
        EXPECT_EQ(room.phase, -1);
    }
}

// With the setting on, SetPhase(2) is dropped completely, leaving both the running phase and its
// timer alone. Phases 4 and 0 are still accepted.
TEST_F(RoomWavesTest, ReducedFlashingIgnoresTheFlashPhaseOnly) {
    GameSettings::Instance().SetReduceFlashing(true);
    room.SetPhase(4);
    // A nonzero timer makes the difference visible: an ignored call keeps 0.05, an accepted one
    // sets it back to 0.
    room.phaseTimer = 0.05f;
    room.SetPhase(2);
    EXPECT_EQ(room.phase, 4);
    EXPECT_FLOAT_EQ(room.phaseTimer, 0.05f);
    room.SetPhase(0);
    EXPECT_EQ(room.phase, 0);
    EXPECT_EQ(room.phaseTimer, 0.0f);
}

// The index is taken from the first entry of group B's spawn list; later entries have no say. An
// empty list gives 0, so that case must be handled before the first entry is read.
TEST_F(RoomWavesTest, EncounterMusicIsGroupBsFirstIndex) {
    EXPECT_EQ(room.EncounterMusicIndex(), 0);
    room.spawnListB.push_back(RoomSpawnEntry{.group = 0, .index = 3});
    room.spawnListB.push_back(RoomSpawnEntry{.group = 0, .index = 5});
    EXPECT_EQ(room.EncounterMusicIndex(), 3);
}

// One call moves both devices from state 2 to 3 and restarts their timers and frames, so the two
// animations run together. It reaches the player through Floor, which is why a player has to be
// registered there first.
TEST_F(RoomWavesTest, TakingTheDeviceChoiceRestartsBothAnimationsAndFreesThePlayer) {
    Player player(0.0f, 0.0f);
    player.HideInDevice();
    Floor& floor = Floor::Instance();
    Player* const previous = floor.GetPlayer();
    floor.SetPlayer(&player);
    // Cleared beforehand so that the strength of 12.5 checked below comes from this one call.
    SmallSingletonD::Instance().Reset();
    room.deviceStateA = 2;
    room.deviceStateB = 2;
    room.deviceTimerA = room.deviceTimerB = 0.05f;
    room.deviceFrameA = room.deviceFrameB = 7;

    room.TriggerDeviceSecond();
    // The floor holds a plain pointer to a player that lives on this test's stack. The earlier one
    // is put back before the checks, so the pointer does not outlast the local player.
    floor.SetPlayer(previous);

    EXPECT_EQ(room.deviceStateA, 3);
    EXPECT_EQ(room.deviceStateB, 3);
    EXPECT_EQ(room.deviceTimerA + room.deviceTimerB, 0.0f);
    EXPECT_EQ(room.deviceFrameA + room.deviceFrameB, 0);
    EXPECT_FALSE(player.IsPortalActive());
    EXPECT_FLOAT_EQ(SmallSingletonD::Instance().GetStrength(0), 12.5f);
    SmallSingletonD::Instance().Reset();
}

}  // namespace
}  // namespace game

/*
 * Drives the manager with logging actors and checks list upkeep, discovery records, the steps that
 * follow a cleared room, featured actor queries, notifications and rewards. Most tests list
 * actors, set their flags, call Step and then read the log, the floor's clear counter or the
 * room's exit state. The counter rises on every step that finds the room clear, so tests compare
 * exact counts and reset it between cases. Floor, guide, profile and projectile manager are
 * singletons, and table-driven tests restore by hand what an earlier case changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tests/game/data/ManagerS2Fixture.h"

namespace game::managertest {
namespace {

using Log = std::vector<std::string>;

class ManagerS2Test : public ManagerFixture {
protected:
    // The player is made after the base has reset the profile and the manager, and is destroyed
    // before the base clears them.
    void SetUp() override {
        ManagerFixture::SetUp();
        player = std::make_unique<Player>(100.0f, 80.0f);
    }
    void TearDown() override {
        player.reset();
        ManagerFixture::TearDown();
    }
    // Runs one manager update with the fixture's room and player, at a sixtieth of a second unless
    // the test needs a certain time.
    void Step(float dt = 1.0f / 60.0f) { Manager().Update(room, *player, dt); }

    std::unique_ptr<Player> player;
};

// Fills the list to its limit of 30 and checks that one more actor is refused without side
// effects: no reset and no discovery entry. A null actor is refused too.
TEST_F(ManagerS2Test, AddingStartsTheActorAndTheListHoldsThirty) {
    std::vector<std::shared_ptr<LoggingActor>> listed;
    for (std::int32_t i = 0; i < ManagerS2::MaxActors; ++i) {
        listed.push_back(Make("a" + std::to_string(i)));
        ASSERT_TRUE(Manager().AddActor(listed.back(), &room, 7));
    }
    EXPECT_EQ(Manager().ActorCount(), 30);
    EXPECT_TRUE(listed[3]->resetLive);
    EXPECT_EQ(listed[3]->resetRoom, &room);
    EXPECT_EQ(listed[3]->resetKeep, 7);

    const auto extra = Make("extra");
    extra->recordId = 2;
    EXPECT_FALSE(Manager().AddActor(extra, &room, 1)) << "the caller keeps the refused actor";
    EXPECT_EQ(extra->resetCount, 0);
    EXPECT_EQ(PlayerProfile::Instance().DiscoveryGroup0[2], 0) << "a refused actor is not seen";
    EXPECT_EQ(Manager().ActorCount(), 30);
    EXPECT_FALSE(Manager().AddActor(nullptr, &room, 1));
}

TEST_F(ManagerS2Test, AddingRecordsTheActorAsSeen) {
    struct Case {
        const char* name;
        std::int32_t category;
        std::int32_t record;
        std::int32_t before;
        std::vector<std::int32_t> PlayerProfile::*array;
        std::int32_t after;
    };
    // The columns give category, record, state before, array to watch and state after. An unseen
    // entry goes from 0 to 1, while an entry at 2 keeps its value, so meeting an actor again does
    // not undo its defeat.
    const Case cases[] = {
        {"group 0", 0, 1, 0, &PlayerProfile::DiscoveryGroup0, 1},
        {"group 1", 1, 4, 0, &PlayerProfile::DiscoveryGroup1, 1},
        {"group 2", 2, 0, 0, &PlayerProfile::DiscoveryGroup2, 1},
        {"featured records", 4, 3, 0, &PlayerProfile::DiscoveryTemplates, 1},
        {"defeated stays defeated", 1, 2, 2, &PlayerProfile::DiscoveryGroup1, 2},
        {"record past the array", 0, DiscoverySize, 0, &PlayerProfile::DiscoveryGroup0, 0},
        {"negative record", 0, -1, 0, &PlayerProfile::DiscoveryGroup0, 0},
        {"category 3 has no array", 3, 1, 0, &PlayerProfile::DiscoveryGroup0, 0},
        {"category 5 has no array", 5, 1, 0, &PlayerProfile::DiscoveryTemplates, 0},
    };
    PlayerProfile& profile = PlayerProfile::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().ClearActors();
        // The case holds a pointer to a profile member, so this picks the array of that case, and
        // the reference makes the changes land in the profile.
        std::vector<std::int32_t>& states = profile.*c.array;
        states.assign(DiscoverySize, 0);
        // A record outside 0 to 4 has no entry to look at, so entry 1 is watched instead. For
        // record 5 or -1 the whole array must stay zero.
        const std::size_t probe = c.record >= 0 && c.record < DiscoverySize ? static_cast<std::size_t>(c.record) : 1u;
        states[probe] = c.before;
        const auto actor = Make("a");
        actor->category = c.category;
        actor->recordId = c.record;
        ASSERT_TRUE(Manager().AddActor(actor, &room, 0));
        std::vector<std::int32_t> expected(DiscoverySize, 0);
        expected[probe] = c.after;
        EXPECT_EQ(states, expected);
    }
}

// Removal does not keep the order: with b finished, the last actor d moves into slot 1, giving a,
// d, c. When a finishes next, c moves into slot 0, giving c, d. The updates run from the end of
// the list, and b still gets its update in the step in which it leaves.
TEST_F(ManagerS2Test, AFinishedActorLeavesByExchangeAfterEveryActorRan) {
    const auto actors = List({"a", "b", "c", "d"});
    actors[1]->finished = true;
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d", "c"})) << "the last actor takes the freed slot";
    EXPECT_EQ(log, (Log{"d update", "c update", "b update", "a update"})) << "last to first, each once";
    EXPECT_EQ(Manager().Actors().size(), 3u);

    log.clear();
    actors[0]->finished = true;
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "d"}));
}

TEST_F(ManagerS2Test, TheLastActorStandingIsToldWhenEveryOtherAliveActorMayBeIt) {
    struct Case {
        const char* name;
        std::vector<bool> candidate;
        std::vector<std::int32_t> category;
        std::vector<bool> alive;
        const char* told;
    };
    // Actor "x" (finished) leaves first; the remaining are a, b, c in slots 0..2 (x was last).
    const Case cases[] = {
        {"lowest slot wins", {true, true, true}, {0, 1, 0}, {true, true, true}, "a"},
        {"one refusal cancels", {true, false, true}, {0, 0, 0}, {true, true, true}, nullptr},
        {"a large actor cancels", {true, true, true}, {0, 2, 0}, {true, true, true}, nullptr},
        {"the dead do not count", {false, true, true}, {3, 1, 0}, {false, true, true}, "b"},
        {"nobody alive", {true, true, true}, {0, 0, 0}, {false, false, false}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().ClearActors();
        const auto actors = List({"a", "b", "c", "x"});
        for (std::size_t i = 0; i < 3; ++i) {
            actors[i]->candidate = c.candidate[i];
            actors[i]->category = c.category[i];
            actors[i]->alive = c.alive[i];
        }
        // The finished actor sits in the last slot, so its removal moves nobody and slots 0 to 2
        // still hold a, b and c.
        actors[3]->finished = true;
        Step();
        Log told;
        // The log also holds the updates of this step, so just the "last" calls are kept for the
        // comparison.
        for (const std::string& line : log) {
            if (line.ends_with(" last")) {
                told.push_back(line);
            }
        }
        // The name is turned into a string after the null check, because a std::string must not be
        // built from a null pointer.
        EXPECT_EQ(told, c.told ? Log{std::string(c.told) + " last"} : Log{});
    }
}

// In a room of kind 0 the minion blocks the clear while it lives, and it is not defeated on the
// manager's own account. Once it is dead the clear counts, although the featured actor is still
// alive.
TEST_F(ManagerS2Test, AClearedRoomWaitsForItsNonFeaturedActorsOutsideFeaturedRooms) {
    room.kind = 0;
    const auto actors = List({"boss", "minion"});
    actors[0]->featured = true;
    Step();
    EXPECT_EQ(Floor::Instance().roomClearedCount, 0) << "an alive regular actor keeps the fight going";
    EXPECT_TRUE(actors[1]->alive);
    EXPECT_EQ(log, (Log{"minion update", "boss update"}));

    actors[1]->alive = false;
    Step();
    EXPECT_EQ(Floor::Instance().roomClearedCount, 1);
}

// Kind 3 works the other way round: the first step defeats the regular actors itself and counts a
// clear, but the exit stays at 0. The second step, with the featured actor defeated, counts again
// and starts the exit.
TEST_F(ManagerS2Test, AFeaturedRoomDefeatsTheRestAndFinishesOnceTheFeaturedActorIsDefeated) {
    room.kind = 3;
    const auto actors = List({"boss", "minion", "other"});
    actors[0]->featured = true;
    Step();
    EXPECT_FALSE(actors[1]->alive);
    // The largest float as damage, so that the hit is enough whatever health an actor has.
    EXPECT_EQ(actors[1]->damage, std::numeric_limits<float>::max());
    EXPECT_EQ(actors[1]->damageKind, ManagerS2::DefeatDamageKind);
    EXPECT_EQ(actors[1]->damageSource, fw::Vec2f::Zero);
    EXPECT_EQ(actors[0]->damage, 0.0f) << "the featured actor is spared";
    EXPECT_EQ(Floor::Instance().roomClearedCount, 1);
    EXPECT_EQ(room.ExitState(), 0) << "the follow-up waits for the featured actor";

    actors[0]->defeated = true;
    Step();
    EXPECT_EQ(Floor::Instance().roomClearedCount, 2);
    EXPECT_EQ(room.ExitState(), 1) << "the room's exit starts";
}

// No actors are listed, so the room is clear apart from what a case adds. A guide or timer holds
// back the exit while the floor still counts the clear; a marker stops both. The plain case also
// has an unfinished guide, but in mode 2 that does not matter.
TEST_F(ManagerS2Test, TheFollowUpIsWithheldByTheGuideTheScreenTimersAndMarkers) {
    room.kind = 3;
    struct Case {
        const char* name;
        std::int32_t mode;
        bool guideFinished;
        float screenTimer;
        bool marker;
        std::int32_t clearedCalls;
        std::int32_t exitState;
    };
    const Case cases[] = {
        {"plain", 2, false, 0.0f, false, 1, 1},
        {"guide not finished", 4, false, 0.0f, false, 1, 0},
        {"guide finished", 4, true, 0.0f, false, 1, 1},
        {"a screen timer runs", 2, false, 0.5f, false, 1, 0},
        {"a marker is in use", 2, false, 0.0f, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().ClearMarkers();
        // The exit started by one case would otherwise be taken for the result of the next.
        room.exitState = 0;
        Floor::Instance().roomClearedCount = 0;
        Floor::Instance().lineTimerB = c.screenTimer;
        PlayerProfile::Instance().GameMode = c.mode;
        GuidePresenter::ResetForTests(c.guideFinished ? GuidePresenter::FinalState : 0);
        if (c.marker) {
            ASSERT_TRUE(Manager().SpawnMarker(Make("waiting"), fw::Vec2f::Zero));
        }
        Step();
        EXPECT_EQ(Floor::Instance().roomClearedCount, c.clearedCalls);
        EXPECT_EQ(room.ExitState(), c.exitState);
    }
}

TEST_F(ManagerS2Test, InTheIntroductionTheStartRoomsDoorOpensOnceTheGuideWaitsForTheFirstLesson) {
    // The guided level's start room: entered without a door, its door still locking as built.
    room.kind = 1;
    // The door has to exist before the checks below, which follow the pointer from DoorOnSide.
    room.SetRightDoorCell({20, 6});
    ASSERT_TRUE(room.DoorOnSide(Room::SideRight)->IsLocked());
    PlayerProfile::Instance().GameMode = 4;
    // The box is a singleton, so a line left open by an earlier test would carry over into this
    // one.
    DialogueBox::Instance().Close();
    // The opening line still shows: the door stays shut however long the room stays clear.
    GuidePresenter::ResetForTests(3);
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_EQ(room.DoorOnSide(Room::SideRight)->State(), RoomDoor::Locking);
    // The line is read: the guide waits for the player's try, and the door unlocks.
    GuidePresenter::Instance().Update(1.0f / 60.0f);
    ASSERT_EQ(GuidePresenter::Instance().GetState(), 4);
    ASSERT_TRUE(GuidePresenter::Instance().IsAwaitingAction());
    // A single step is enough once the guide waits, whereas thirty steps before that left the door
    // as it was.
    Step();
    EXPECT_EQ(room.DoorOnSide(Room::SideRight)->State(), RoomDoor::Unlocking);
}

// In mode 7 an active shot in the enemy pool keeps the exit at 0, except in layout 29. The floor's
// counter reaches 1 in each case, so the shots hold back just the follow-up.
TEST_F(ManagerS2Test, InTheLastStageTheFollowUpWaitsForTheActorsShotsExceptInOneLayout) {
    room.kind = 3;
    PlayerProfile::Instance().GameMode = 7;
    struct Case {
        const char* name;
        std::int32_t layout;
        bool shot;
        std::int32_t exitState;
    };
    const Case cases[] = {
        {"no shot", 5, false, 1},
        {"a shot flies", 5, true, 0},
        {"layout 29 ignores shots", 29, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shot from the case before would still be in the pool and hold back the exit again.
        ProjectileManager::Instance().ClearAll();
        room.exitState = 0;
        room.templateIndex = c.layout;
        if (c.shot) {
            ProjectileManager::Instance().enemyPool.Spawn(QuietProjectileTemplate(), nullptr, {10.0f, 10.0f},
                                                          {1.0f, 0.0f}, false, 0, 0, 0, false);
            ASSERT_TRUE(ProjectileManager::Instance().enemyPool.HasActive());
        }
        Step();
        EXPECT_EQ(Floor::Instance().roomClearedCount, 1) << "the floor hears of the clear either way";
        EXPECT_EQ(room.ExitState(), c.exitState);
        Floor::Instance().roomClearedCount = 0;
    }
    // The projectile manager outlives this test, so the last shot must not reach the next one.
    ProjectileManager::Instance().ClearAll();
}

// With chest state 0 the step leaves the floor's counter at 0, even though the room has no actors.
// With state 6 the same step counts the clear.
TEST_F(ManagerS2Test, AnExitRoomWithItsChestReadyOnlyRunsTheRoomsFollowUp) {
    room.kind = 8;
    room.featureCCell = {2, 2};
    room.chestState = 0;
    Step();
    EXPECT_EQ(Floor::Instance().roomClearedCount, 0) << "the floor's defeat steps do not run";

    room.chestState = 6;
    Step();
    EXPECT_EQ(Floor::Instance().roomClearedCount, 1);
}

TEST_F(ManagerS2Test, AnUnclearedRoomRunsNoEndSteps) {
    room.kind = 3;
    // This actor belongs to the room and not to the manager's list, yet it keeps the room from
    // being clear. Without it, a room of kind 3 would defeat the minion in this step.
    room.actorsA.push_back(std::make_shared<TestRoomActor>(true));
    const auto actors = List({"minion"});
    Step();
    EXPECT_TRUE(actors[0]->alive);
    EXPECT_EQ(Floor::Instance().roomClearedCount, 0);
}

// An empty list answers with neutral values: zeros, an empty name and the id -1. With several
// featured actors the one in the highest slot answers, here "second" in slot 2, and the plain
// actor behind it is passed over.
TEST_F(ManagerS2Test, FeaturedQueriesReadTheFeaturedActorNearestTheEnd) {
    EXPECT_EQ(Manager().GetFeaturedGauge(), 0.0f);
    EXPECT_EQ(Manager().GetFeaturedComboA(), 0.0f);
    EXPECT_EQ(Manager().GetFeaturedComboB(), 0.0f);
    EXPECT_EQ(Manager().GetFeaturedId(), -1);
    EXPECT_EQ(Manager().GetFeaturedName(), "");
    EXPECT_EQ(Manager().GetFeaturedNumber(), 0);

    const auto actors = List({"first", "plain", "second", "tail"});
    for (std::size_t i : {0u, 2u}) {
        actors[i]->featured = true;
        // Each field depends on the slot, so an answer from the wrong actor shows: slot 0 would
        // give 0.25, 1.5, -2, 10 and 100, slot 2 gives 0.75, 3.5, -4, 12 and 102.
        actors[i]->gauge = 0.25f * static_cast<float>(i + 1);
        actors[i]->comboA = 1.5f + static_cast<float>(i);
        actors[i]->comboB = -2.0f - static_cast<float>(i);
        actors[i]->recordId = static_cast<std::int32_t>(i) + 10;
        actors[i]->number = static_cast<std::int32_t>(i) + 100;
    }
    EXPECT_EQ(Manager().GetFeaturedGauge(), 0.75f);
    EXPECT_EQ(Manager().GetFeaturedComboA(), 3.5f);
    EXPECT_EQ(Manager().GetFeaturedComboB(), -4.0f);
    EXPECT_EQ(Manager().GetFeaturedId(), 12);
    EXPECT_EQ(Manager().GetFeaturedName(), "second");
    EXPECT_EQ(Manager().GetFeaturedNumber(), 102);
}

// An empty list counts as clear. A dead actor no longer matters even while it is still listed, but
// a marker does, because its actor has yet to arrive.
TEST_F(ManagerS2Test, OnlyFeaturedActorsLeftIsClearOfNonFeatured) {
    EXPECT_TRUE(Manager().IsClearOfNonFeatured());
    const auto actors = List({"boss", "minion"});
    actors[0]->featured = true;
    EXPECT_FALSE(Manager().IsClearOfNonFeatured());
    actors[1]->alive = false;
    EXPECT_TRUE(Manager().IsClearOfNonFeatured()) << "featured actors are ignored";
    ASSERT_TRUE(Manager().SpawnMarker(Make("coming"), fw::Vec2f::Zero));
    EXPECT_FALSE(Manager().IsClearOfNonFeatured()) << "a marker still brings an actor";
}

TEST_F(ManagerS2Test, NotificationsAndSoundsReachTheListInTheirOrder) {
    const auto actors = List({"a", "b", "c"});
    // The dead actor shows which calls skip it: the hit does, while the notice, the sound calls
    // and even the defeat still reach it. The notice and the final clearing run first to last, the
    // other calls last to first.
    actors[1]->alive = false;
    Manager().NotifyPlayerHit();
    EXPECT_EQ(log, (Log{"c hit", "a hit"})) << "alive actors, last to first";
    log.clear();
    Manager().NotifyPlayerNotice();
    EXPECT_EQ(log, (Log{"a notice", "b notice", "c notice"}));
    log.clear();
    Manager().StopAllSounds();
    EXPECT_EQ(log, (Log{"c stop", "b stop", "a stop"}));
    log.clear();
    Manager().ValidateSoundHandles();
    EXPECT_EQ(log, (Log{"c validate", "b validate", "a validate"}));
    log.clear();
    Manager().DefeatNonFeatured();
    EXPECT_EQ(log, (Log{"c damage", "b damage", "a damage"}));
    log.clear();
    Manager().ClearActors();
    EXPECT_EQ(log, (Log{"a stop", "b stop", "c stop"}));
    EXPECT_EQ(Manager().ActorCount(), 0);
    EXPECT_TRUE(Manager().Actors().empty());
}

// Unlike ClearActors, BeginRoom sends no "stop", so sounds have to be stopped beforehand where
// that matters.
TEST_F(ManagerS2Test, BeginningARoomForgetsActorsAndMarkersWithoutCallingThem) {
    const auto actors = List({"a", "b"});
    const auto waiting = Make("waiting");
    ASSERT_TRUE(Manager().SpawnMarker(waiting, fw::Vec2f::Zero));
    // Moves the fight clock off zero, so that the zero after BeginRoom is a real reset. The marker
    // has not yet delivered its actor, as its reset count of 0 shows below.
    Step(0.5f);
    log.clear();
    Manager().BeginRoom(room, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(waiting->resetCount, 0);
    EXPECT_EQ(Manager().ActorCount(), 0);
    EXPECT_EQ(Manager().MarkerCount(), 0);
    EXPECT_EQ(Manager().FightClock(), 0.0f);
    EXPECT_EQ(Manager().WaveCursorD(), 0);
    EXPECT_EQ(Manager().WaveCursorA(), -1) << "a room without waves";
    EXPECT_EQ(Manager().WaveCursorB(), -1);
}

TEST_F(ManagerS2Test, RewardsAddCurrencyAndUpgradeCurrencyForWhatWasNotDefeated) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 3;
    profile.Currency = 100;
    profile.UpgradeCurrency = 10;
    const auto actors = List({"boss", "large", "small", "beaten"});
    actors[0]->featured = true;
    actors[0]->reward = 50;
    actors[1]->category = 2;
    actors[1]->reward = 5;
    actors[2]->category = 1;
    actors[2]->reward = 1;
    actors[3]->category = 2;
    actors[3]->defeated = true;
    actors[3]->reward = 4;
    Manager().CollectActorRewards();
    // Rewards count for defeated actors as well: 100 + 50 + 5 + 1 + 4 = 160.
    EXPECT_EQ(profile.Currency, 160);
    // The table is indexed by the game mode, here 3, for the undefeated featured actor. The other
    // undefeated actors add one between them, and the defeated large actor adds nothing.
    EXPECT_EQ(profile.UpgradeCurrency, 10 + ConstantTables::Instance().GetSmallTableE()[3] + 1);

    // Collecting does not take actors off the list, so the next call pays the same rewards again.
    // 99990 + 60 would be 100050, so the sum is cut to the limit.
    profile.Currency = 99990;
    profile.UpgradeCurrency = 99999;
    Manager().CollectActorRewards();
    EXPECT_EQ(profile.Currency, PlayerProfile::CurrencyLimit);
    EXPECT_EQ(profile.UpgradeCurrency, PlayerProfile::CurrencyLimit);

    profile.GameMode = 9;
    profile.UpgradeCurrency = 0;
    Manager().CollectActorRewards();
    EXPECT_EQ(profile.UpgradeCurrency, 1) << "a mode outside the stage table earns the featured actor nothing";
}

// The fixture's room has no waves, so a step in the guided mode must leave the guide in state 24
// and not move it on.
TEST_F(ManagerS2Test, TheGuideHearsOfNoWaveOnceTheRoomHasNoneLeft) {
    PlayerProfile::Instance().GameMode = 4;
    GuidePresenter::ResetForTests(24);
    Step();
    EXPECT_EQ(GuidePresenter::Instance().GetState(), 24) << "wave cursor A is -1 after BeginRoom";
}

// Both steps and their sum are exact in binary, so the float can be compared without a tolerance.
TEST_F(ManagerS2Test, TheFightClockRunsEveryStep) {
    Step(0.25f);
    Step(0.5f);
    EXPECT_EQ(Manager().FightClock(), 0.75f);
}

}  // namespace
}  // namespace game::managertest

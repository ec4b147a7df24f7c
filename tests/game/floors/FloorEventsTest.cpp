/*
 * Tests how a floor reacts when a run ends, a room is cleared, the map is revealed or the player
 * arrives. Each test sets fields of the fixture's floor, profile and settings by hand, calls the
 * event methods and reads the same shared objects back. UseGrid lays out the rooms, and a test
 * that needs a fresh floor for another case calls it again first. The random reveal runs from
 * fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/world/ProjectileManager.h"
#include "tests/game/floors/FloorPlayFixture.h"

namespace game::floortest {
namespace {

using FloorEventsTest = FloorPlayTest;

TEST_F(FloorEventsTest, GameOverEndsTheRunAndOnlyTheLastLevelsCompleteIt) {
    struct Case {
        std::int32_t level;
        bool optionRun;
        std::int32_t state;
    };
    // Level 6 completes the run only outside an option run, while level 7 completes it either way.
    // So {6, true} stays at state 0 and keeps the streak of 4, and {7, true} reaches state 6 and
    // drops the streak to 0.
    for (const Case& c : {Case{3, false, 0}, Case{2, false, 0}, Case{6, false, 6}, Case{6, true, 0},
                          Case{7, false, 6}, Case{7, true, 6}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " option run " << c.optionRun);
        UseGrid(1, 1);
        profile.GameMode = c.level;
        profile.SelectionsActive = c.optionRun;
        profile.OptionSelection0 = 1;
        profile.StreakCount = 4;
        profile.AchievementBlockA = profile.AchievementBlockB = false;
        floor.EnterGameOver();
        EXPECT_TRUE(floor.HasRunEnded());
        EXPECT_EQ(floor.GetFloorState(), c.state);
        EXPECT_EQ(floor.IsRunOver(), c.state == 6);
        EXPECT_EQ(profile.StreakCount, c.state == 6 ? 0 : 4);
        EXPECT_EQ(profile.AchievementBlockA && profile.AchievementBlockB, c.state == 6);
    }
}

TEST_F(FloorEventsTest, ExploredFractionCountsSeenAndVisitedRoomsOnTheMap) {
    UseGrid(2, 2);
    floor.rooms->At(1, 1).reset();
    struct Case {
        std::int32_t a, b, c;
        float fraction;
    };
    // Cells of (0, 0), (1, 0) and (0, 1); (1, 1) holds no room and never counts.
    for (const Case& k : {Case{3, 3, 3, 1.0f}, Case{3, 2, 1, 2.0f / 3.0f}, Case{1, 1, 1, 0.0f}, Case{3, 0, 1, 0.5f},
                          Case{0, 0, 0, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << k.a << k.b << k.c);
        floor.mapCells->At(0, 0) = k.a;
        floor.mapCells->At(1, 0) = k.b;
        floor.mapCells->At(0, 1) = k.c;
        // The cell without a room gets the visited value: if it counted, {1, 1, 1} would give 0.25
        // instead of 0.
        floor.mapCells->At(1, 1) = 3;
        // A cell of 2 or 3 counts as explored, 1 counts only in the total, and 0 leaves the room
        // out of both: {3, 0, 1} is one of two, 0.5. With {0, 0, 0} the total is zero and the
        // result is 0, not a division by zero.
        EXPECT_FLOAT_EQ(floor.ExploredFraction(), k.fraction);
    }
}

TEST_F(FloorEventsTest, DistanceToUnclearedRoomWalksOnlyThroughClearedRooms) {
    // A row of four rooms joined left to right; room 3 still fights.
    UseGrid(4, 1);
    for (std::int32_t x = 0; x < 4; ++x) {
        RoomAt(x, 0).SetDoors(0, false);
    }
    for (std::int32_t x = 0; x < 3; ++x) {
        RoomAt(x, 0).SetRightDoorCell({20, 6});
        RoomAt(x + 1, 0).SetLeftDoorCell({0, 6});
    }
    AddLiveActor(RoomAt(3, 0));
    // The walk starts at room 0 and passes two more cleared rooms, so the fourth room is 3 steps
    // away.
    floor.ComputeDistanceToUnclearedRoom();
    EXPECT_EQ(floor.unclearedDistance, 3);

    AddLiveActor(RoomAt(1, 0));
    floor.ComputeDistanceToUnclearedRoom();
    EXPECT_EQ(floor.unclearedDistance, 1) << "an uncleared room is not walked through";

    RoomAt(1, 0).actorsA.clear();
    RoomAt(3, 0).actorsA.clear();
    // With nothing left to clear, the distance is the largest 32-bit value, so adding a step to it
    // would overflow.
    floor.ComputeDistanceToUnclearedRoom();
    EXPECT_EQ(floor.unclearedDistance, std::numeric_limits<std::int32_t>::max());
}

TEST_F(FloorEventsTest, ClearingATargetRoomBreaksASealOnce) {
    Current().SetKind(2);
    floor.targetRoomCount = 1;
    floor.OnRoomCleared();
    EXPECT_TRUE(floor.roomDone);
    EXPECT_EQ(floor.targetRoomsDone, 1);
    EXPECT_FLOAT_EQ(floor.lineTimerA, 2.0f);
    EXPECT_EQ(profile.StreakCount, 1);
    // roomDone is already set, so this call skips the seal count and the streak; without that
    // guard targetRoomsDone would become 2.
    floor.OnRoomCleared();
    EXPECT_EQ(floor.targetRoomsDone, 1) << "later calls only start the exit indicator";
    EXPECT_TRUE(floor.exitIndicatorShown);
    EXPECT_EQ(profile.StreakCount, 1);
}

TEST_F(FloorEventsTest, FirstClearingStartsTheFightMusicFall) {
    floor.combatMusicLevel = 0.8f;
    floor.combatRiseTimer = 0.2f;
    floor.OnRoomCleared();
    EXPECT_EQ(floor.combatRiseTimer, 0.0f);
    // The fall time is twice the level, 0.8 * 2 = 1.6 seconds, so the level drops by 0.5 a second
    // and half a second takes it to 0.55.
    EXPECT_FLOAT_EQ(floor.combatFallTimer, 1.6f);
    EXPECT_TRUE(floor.UpdateMusicFade(0.5f));
    EXPECT_FLOAT_EQ(floor.combatMusicLevel, 0.55f);
    // Only 1.1 seconds of the fall remain, so this step overshoots: the level stops at 0 and the
    // call still returns true. The next call finds no fade left and returns false.
    EXPECT_TRUE(floor.UpdateMusicFade(2.0f));
    EXPECT_EQ(floor.combatMusicLevel, 0.0f);
    EXPECT_FALSE(floor.UpdateMusicFade(0.1f));
}

TEST_F(FloorEventsTest, AssistedPlainRoomRewardsHealthLost) {
    settings.SetDefeatAssist(1);
    struct Case {
        std::int32_t lost;
        bool always;
    };
    for (const Case& c : {Case{2, true}, Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.lost);
        UseGrid(1, 1);
        floor.healthAtRoomEntry = profile.Health + c.lost;
        floor.OnRoomCleared();
        const bool placed = Current().Objects() && !Current().Objects()->empty();
        EXPECT_EQ(placed, c.always);
    }
}

TEST_F(FloorEventsTest, MapRevealsMarkRoomsSeen) {
    UseGrid(3, 1);
    RoomAt(1, 0).SetKind(9);
    floor.mapCells->At(1, 0) = 0;
    RoomAt(2, 0).SetKind(2);
    floor.mapCells->At(0, 0) = 3;
    floor.RevealRoomsB();
    EXPECT_EQ(floor.mapCells->At(2, 0), 2);
    EXPECT_EQ(floor.mapCells->At(1, 0), 0);
    floor.RevealRoomsA();
    EXPECT_EQ(floor.mapCells->At(1, 0), 2) << "the hidden room shows";
    // Revealing raises unseen cells to 2 but must not lower a visited cell from 3.
    EXPECT_EQ(floor.mapCells->At(0, 0), 3);
}

TEST_F(FloorEventsTest, RandomRevealFallsBackToTheFirstUnseenRoomItFinds) {
    // With one unseen room in the far corner the fallback search always reaches it: its last column
    // is always walked, from a start row at or above the last.
    for (std::int32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource::Instance().Generator() = TinyMt32Generator(seed);
        UseGrid(3, 4);
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 4; ++y) {
                floor.mapCells->At(x, y) = 3;
            }
        }
        floor.mapCells->At(2, 3) = 1;
        floor.RevealRandomRooms();
        EXPECT_EQ(floor.mapCells->At(2, 3), 2);
    }
}

TEST_F(FloorEventsTest, FloorArrivalActsOncePerFloor) {
    floor.OnFloorArrival();
    EXPECT_TRUE(floor.floorIntroDone);
    EXPECT_TRUE(profile.SeenLine31()) << "the first-floor line is marked shown";

    // A new grid is a new floor, so the earlier arrival no longer blocks this one.
    UseGrid(1, 1);
    profile.GameMode = 1;
    floor.pausePromptRequested = true;
    floor.OnFloorArrival();
    EXPECT_TRUE(floor.IsPauseOpen());
    EXPECT_TRUE(floor.pauseConfirmShown) << "the base level opens the pause menu with its prompt";
    EXPECT_FALSE(floor.pausePromptRequested);
    EXPECT_EQ(floor.pauseBlinkFrame, 1);
    // Both flags go back to their values from before the arrival, so a repeated action would open
    // the menu again and show.
    floor.pauseOpen = false;
    floor.pausePromptRequested = true;
    floor.OnFloorArrival();
    EXPECT_FALSE(floor.IsPauseOpen()) << "later arrivals on the same floor do nothing";
}

TEST_F(FloorEventsTest, ScreenFlashHonoursReducedFlashing) {
    floor.StartScreenFlash(1);
    EXPECT_FLOAT_EQ(floor.flashTimer, 0.2f);
    EXPECT_EQ(floor.flashColour, 1);
    floor.flashTimer = 0.0f;
    settings.SetReduceFlashing(true);
    floor.StartScreenFlash(0);
    EXPECT_EQ(floor.flashTimer, 0.0f);
}

TEST_F(FloorEventsTest, FreePointsAreClearOfSolidTiles) {
    EXPECT_TRUE(floor.IsFreeInCurrentRoom(fw::Vec2f(168.0f, 120.0f)));
    // This tile lies under the tested point, with tiles of 8 units: 168 / 8 = 21 and 120 / 8 = 15.
    Current().SetTile(21, 15, 32);
    EXPECT_FALSE(floor.IsFreeInCurrentRoom(fw::Vec2f(168.0f, 120.0f)));
}

}  // namespace
}  // namespace game::floortest

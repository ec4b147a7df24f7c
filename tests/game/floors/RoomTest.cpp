/*
 * Exercises Room on its own: the tile and cell grids, the doors and their side mask, the rules for
 * when a room counts as cleared, and the tests for crossing or breaking a door. Room consults
 * shared singletons while doing this: IsCleared looks at the shots in ProjectileManager, and a
 * broken hidden door marks a neighbour on the Floor map. The fixture therefore rebuilds that
 * shared state around each test, and tests that loop over cases with side effects call Reset again
 * for each case. Rooms under test are local objects, separate from the ones placed in the floor
 * grid.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tests/support/game/RoomFixtures.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using Cell = fw::IntPoint2;

// The flag is what Room reads as living or beaten, so it alone decides whether the actor keeps a
// room from being cleared.
std::shared_ptr<TestRoomActor> Actor(bool alive) { return std::make_shared<TestRoomActor>(alive); }

using testsupport::FourDoorRoom;

// A live shot that will drop currency when it ends.
void CarryingShot(ProjectilePool& pool) {
    // Static, so the template outlives the shots spawned from it, even after this helper has
    // returned.
    static const ProjectileTemplate shot = QuietProjectileTemplate();
    pool.Spawn(shot, nullptr, {100.0f, 100.0f}, {1.0f, 0.0f}, false, 0, 1, 0, false);
}

// The shared pools start and end empty; the floor is a 3 x 3 grid of unseen rooms around the current
// room in its middle, so that a door giving way shows which neighbour the floor marked as seen.
class RoomFixture : public ::testing::Test {
protected:
    // Running Reset here as well as clearing in TearDown means a test does not depend on what
    // earlier tests left in the singletons.
    void SetUp() override { Reset(); }
    // Shots go first, then both floor grids are dropped, so later tests in the same process do not
    // find this fixture's 3 x 3 map.
    void TearDown() override {
        ProjectileManager::Instance().ClearAll();
        Floor& floor = Floor::Instance();
        floor.rooms.reset();
        floor.mapCells.reset();
    }

    // Static and repeatable: table-driven tests call it inside their loops, because a seen cell or
    // a live shot from one case would change the result of the next.
    static void Reset() {
        ProjectileManager::Instance().ClearAll();
        Floor& floor = Floor::Instance();
        // Emplacing replaces any earlier grid, which also discards the cells a previous case
        // marked as seen. Both grids must exist before the loop below writes to them.
        floor.rooms.emplace(3, 3);
        floor.mapCells.emplace(3, 3);
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                floor.rooms->At(x, y) = std::make_unique<Room>(0, 0, 0);
                floor.mapCells->At(x, y) = Floor::CellUnseen;
            }
        }
        // With the current room at (1, 1), the neighbours on all four sides have coordinates
        // between 0 and 2 and so lie inside the grid.
        floor.currentRoomX = floor.currentRoomY = 1;
    }

    // The door sides whose neighbour the floor now shows as seen.
    static std::vector<std::int32_t> RevealedSides() {
        const Floor& floor = Floor::Instance();
        std::vector<std::int32_t> sides;
        // Each row is a side followed by its neighbour's x and y around (1, 1). y grows downwards,
        // so the top neighbour is (1, 0) and the bottom one (1, 2). The result follows this row
        // order, not the order in which the doors gave way.
        const std::array<std::array<std::int32_t, 3>, 4> neighbours{
            {{Room::SideLeft, 0, 1}, {Room::SideRight, 2, 1}, {Room::SideTop, 1, 0}, {Room::SideBottom, 1, 2}}};
        for (const auto& [side, x, y] : neighbours) {
            if (floor.mapCells->At(x, y) == Floor::CellSeen) {
                sides.push_back(side);
            }
        }
        return sides;
    }
};

// The starting values double as markers for absence: -1 for a feature cell or the phase, 6 for a
// chest or device that the room does not have. A fresh room has nothing to fight and so already
// counts as cleared.
TEST_F(RoomFixture, ANewRoomHasEmptyCellsItsTileFillNoDoorsAndNoFeatures) {
    struct Case {
        std::int8_t fill;
        std::uint8_t tile;
    };
    // The fill is signed while a tile is unsigned. A fill of -3 is stored as 0 instead of wrapping
    // round to 253.
    for (const Case c : {Case{32, 32}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
        const Room room(3, 17, c.fill);
        EXPECT_EQ(room.Level(), 3);
        EXPECT_EQ(room.Variant(), 17);
        for (const std::uint8_t tile : room.TileGrid()) {
            ASSERT_EQ(tile, c.tile) << "fill " << int{c.fill};
        }
        // 42 columns by 30 rows of tiles.
        ASSERT_EQ(room.TileGrid().size(), 1260U);
        for (const std::int16_t cell : room.cellGrid) {
            ASSERT_EQ(cell, Room::EmptyCell);
        }
        EXPECT_EQ(room.OpenDoorMask(), 0);
        EXPECT_EQ(room.FeatureACellX(), -1);
        EXPECT_EQ(room.FeatureBCellY(), -1);
        EXPECT_FALSE(room.HasFeatureCellA());
        EXPECT_EQ(room.FeatureBKind(), 0);
        EXPECT_EQ(room.chestState, 6);
        EXPECT_EQ(room.deviceStateA, 6);
        EXPECT_EQ(room.phase, -1);
        EXPECT_EQ(room.backdropRow, 116);
        EXPECT_EQ(room.levelOneFrame, 3);
        EXPECT_EQ(room.exitDrawOffset, 56);
        EXPECT_TRUE(room.evenFrame);
        EXPECT_FALSE(room.AnyDoorLocked());
        EXPECT_EQ(room.SealedDoorSide(), 0);
        EXPECT_TRUE(room.IsCleared());
    }
}

// Tiles form a 42 x 30 grid and cells a 21 x 15 grid, so one cell covers 2 x 2 tiles. Both are
// stored row by row: the last tile is 29 * 42 + 41 = 1259 and the last cell 14 * 21 + 20 = 314.
TEST_F(RoomFixture, GridReadsAndWritesOutsideTheGridsAreIndexErrors) {
    Room room;
    room.SetTile(41, 29, 32);
    room.SetCell(20, 14, 7);
    EXPECT_EQ(room.TileAt(41, 29), 32);
    EXPECT_EQ(room.TileGrid()[1259], 32);
    EXPECT_EQ(room.CellAt(20, 14), 7);
    EXPECT_EQ(room.cellGrid[314], 7);
    // Each pair is one step outside on a single axis. Checking only the flat index would not be
    // enough: (42, 0) gives index 42, which is a valid place, the first tile of row 1. Reads and
    // writes both have to check x and y separately.
    for (const Cell at : {Cell{-1, 0}, Cell{0, -1}, Cell{42, 0}, Cell{0, 30}}) {
        EXPECT_THROW(static_cast<void>(room.TileAt(at.X, at.Y)), fw::IndexOutOfRangeError) << at.X << "," << at.Y;
        EXPECT_THROW(room.SetTile(at.X, at.Y, 1), fw::IndexOutOfRangeError);
    }
    // The same edges for the cell grid, where (21, 0) would otherwise land on the first cell of
    // row 1.
    for (const Cell at : {Cell{-1, 0}, Cell{0, -1}, Cell{21, 0}, Cell{0, 15}}) {
        EXPECT_THROW(static_cast<void>(room.CellAt(at.X, at.Y)), fw::IndexOutOfRangeError) << at.X << "," << at.Y;
        EXPECT_THROW(room.SetCell(at.X, at.Y, 1), fw::IndexOutOfRangeError);
    }
}

// The sides are single bits: left 1, right 2, top 4, bottom 8. The mask tells which doors exist,
// not which can be walked through, so a locked door still contributes its bit.
TEST_F(RoomFixture, TheOpenDoorMaskHoldsTheSidesOfTheDoorsThatExist) {
    struct Case {
        std::string name;
        std::function<void(Room&)> setUp;
        std::int32_t mask;
    };
    // From 15, losing the top door gives 15 - 4 = 11 and losing the left one 15 - 1 = 14. A door
    // can drop out in two ways: its cell becomes NoDoorCell, or its state becomes Absent.
    const std::vector<Case> cases = {
        {"four doors", [](Room&) {}, 15},
        {"top taken back to the no-door cell", [](Room& r) { r.SetTopDoorCell(RoomDoor::NoDoorCell); }, 11},
        {"left walled off (absent)", [](Room& r) { r.doorLeft.SetStateValue(RoomDoor::Absent); }, 14},
        {"bottom open, right locked", [](Room& r) { r.doorBottom.Open(true); }, 15},
        {"only the right door",
         [](Room& r) {
             r.SetTopDoorCell(RoomDoor::NoDoorCell);
             r.SetBottomDoorCell(RoomDoor::NoDoorCell);
             r.SetLeftDoorCell(RoomDoor::NoDoorCell);
         },
         2},
    };
    for (const Case& c : cases) {
        Room room = FourDoorRoom();
        c.setUp(room);
        EXPECT_EQ(room.OpenDoorMask(), c.mask) << c.name;
    }
}

// A door covers three cells along its wall. Removal accepts whichever of the three is named, not
// just the first, and afterwards the door's cell is NoDoorCell.
TEST_F(RoomFixture, DoorCellsAnswerInPixelsAndFreeTheirSpanWhenRemoved) {
    Room room = FourDoorRoom();
    // A cell is 16 pixels wide and high, so the right door at cell (20, 6) answers (320, 96) and
    // the bottom one at (9, 14) answers (144, 224).
    EXPECT_EQ(room.DoorCellPixels(Room::SideRight), (Cell{320, 96}));
    EXPECT_EQ(room.DoorCellPixels(Room::SideBottom), (Cell{144, 224}));
    // Sides are bits, so 3 would be left and right together and names no single door. The query
    // answers the no-door cell instead of failing.
    EXPECT_EQ(room.DoorCellPixels(3), RoomDoor::NoDoorCell);
    EXPECT_TRUE(room.AnyDoorOccupiesTile(0, 17));   // left door: tiles x 0-1, y 12-17
    EXPECT_TRUE(room.AnyDoorOccupiesTile(23, 29));  // bottom door: tiles x 18-23, y 28-29
    EXPECT_FALSE(room.AnyDoorOccupiesTile(2, 12));
    EXPECT_FALSE(room.AnyDoorOccupiesTile(24, 28));

    EXPECT_FALSE(room.RemoveDoorAtCell(1, 7));  // beside the left door
    EXPECT_FALSE(room.RemoveDoorAtCell(0, 9));  // below it
    EXPECT_TRUE(room.RemoveDoorAtCell(0, 8));   // its last cell
    EXPECT_EQ(room.LeftDoorCell(), RoomDoor::NoDoorCell);
    EXPECT_TRUE(room.RemoveDoorAtCell(11, 0));  // the top door's last cell
    EXPECT_EQ(room.TopDoorCell(), RoomDoor::NoDoorCell);
    // Right and bottom were not touched by the two removals, so the mask is 2 + 8 = 10.
    EXPECT_EQ(room.OpenDoorMask(), Room::SideRight | Room::SideBottom);
    // This was the first cell of the left door. With that door gone, a second removal finds
    // nothing there and reports false.
    EXPECT_FALSE(room.RemoveDoorAtCell(0, 6));
}

// In a room of kind 8, chest state 0 overrides every other check: living actors in two groups and
// a loaded enemy shot are all present, and the room still counts as cleared.
TEST_F(RoomFixture, ADormantChestClearsTheRoomEvenWithLiveActors) {
    Room room(0, 0, 0);
    room.kind = 8;
    room.chestState = 0;
    room.actorsA.push_back(Actor(true));
    room.actorsC.push_back(Actor(true));
    CarryingShot(ProjectileManager::Instance().enemyPool);
    EXPECT_TRUE(room.IsCleared());

    // Only the chest state changes here, so the actors and the shot that were ignored a moment ago
    // are what now hold the room back.
    room.chestState = 2;  // the chest released its fight
    EXPECT_FALSE(room.IsCleared());
}

// IsCleared looks at all four actor groups, IsGroupCClear at group C alone. Shots in either pool
// block both answers, which is why the two shot cases expect false twice while a living actor in
// A, B or D changes only the first.
TEST_F(RoomFixture, TheRoomIsClearOnlyWhenNoActorLivesAndNoShotCanStillDrop) {
    struct Case {
        std::string name;
        std::function<void(Room&)> setUp;
        bool cleared;
        bool groupCClear;
    };
    const std::vector<Case> cases = {
        {"no actors", [](Room&) {}, true, true},
        {"empty slots and beaten actors",
         [](Room& r) {
             // Lists may hold null slots as well as beaten actors. Neither counts as living, and a
             // null slot must be skipped before its actor is asked anything.
             r.actorsA = {nullptr, Actor(false)};
             r.actorsB = {Actor(false)};
             r.actorsC = {nullptr};
             r.actorsD = {Actor(false), nullptr};
         },
         true, true},
        {"group A alive",
         [](Room& r) {
             r.actorsA = {Actor(false), Actor(true)};
         },
         false, true},
        {"group B alive", [](Room& r) { r.actorsB = {Actor(true)}; }, false, true},
        {"group D alive",
         [](Room& r) {
             r.actorsD = {nullptr, Actor(true)};
         },
         false, true},
        {"group C alive", [](Room& r) { r.actorsC = {Actor(true)}; }, false, false},
        {"an enemy shot still carries a value",
         [](Room&) { CarryingShot(ProjectileManager::Instance().enemyPool); }, false, false},
        {"a player shot still carries a value",
         [](Room&) { CarryingShot(ProjectileManager::Instance().playerPool); }, false, false},
        {"no chest (state 6) does not hold the fight back",
         [](Room& r) {
             // State 6 must not be treated like the dormant state 0, or a living actor in a room
             // without a chest would be overlooked.
             r.chestState = 6;
             r.actorsA = {Actor(true)};
         },
         false, true},
    };
    for (const Case& c : cases) {
        // Needed before the set-up of each case: a shot left in a shared pool by the previous case
        // would keep this room from being cleared.
        Reset();
        Room room(0, 0, 0);
        c.setUp(room);
        EXPECT_EQ(room.IsCleared(), c.cleared) << c.name;
        EXPECT_EQ(room.IsGroupCClear(), c.groupCClear) << c.name;
    }
}

// One call unlocks at most one door, so a room with several locked doors needs several calls. A
// locked door is in state 1 and moves to state 6 when unlocked.
TEST_F(RoomFixture, OnClearedUnlocksOneLockedDoorPerCallInOrderTopBottomRightLeft) {
    Room room = FourDoorRoom();
    // The pointers list the doors in unlocking order, which differs from the order of their side
    // bits. They point into the local room, which has to stay in place while they are used.
    const std::array<const RoomDoor*, 4> order = {&room.doorTop, &room.doorBottom, &room.doorRight, &room.doorLeft};
    for (std::size_t call = 0; call < order.size(); ++call) {
        room.OnCleared();
        // Doors up to the current call are unlocked and later ones untouched. After call 1, for
        // example, top and bottom show 6 while right and left still show 1.
        for (std::size_t d = 0; d < order.size(); ++d) {
            EXPECT_EQ(order[d]->State(), d <= call ? 6 : 1) << "call " << call << ", door " << d;
        }
    }
    room.OnCleared();  // nothing left to unlock
    EXPECT_FALSE(room.AnyDoorLocked());
}

// Open and merely closed doors are passed over without using up the call. Here the top (state 3)
// and bottom (state 5) are skipped, so the first call reaches the right door and the second the
// left one.
TEST_F(RoomFixture, WithTwoLockedDoorsEachCallOfOnClearedUnlocksOnlyTheFirstStillLocked) {
    Room room = FourDoorRoom();
    room.doorTop.Open(true);
    room.doorBottom.SetState(false, true, room.TileGrid());  // closed, not locked
    room.doorRight.SetState(true, true, room.TileGrid());    // locked
    ASSERT_TRUE(room.AnyDoorLocked());

    // With no actor left in the room, OnActorRemoved goes on to unlock a door, just as a direct
    // call of OnCleared does.
    room.OnActorRemoved();
    EXPECT_EQ(room.doorRight.State(), 6);
    EXPECT_TRUE(room.doorLeft.IsLocked());
    EXPECT_EQ(room.doorBottom.State(), 5);
    EXPECT_EQ(room.doorTop.State(), 3);

    room.OnCleared();
    EXPECT_EQ(room.doorLeft.State(), 6);
    EXPECT_FALSE(room.AnyDoorLocked());
}

// For a room of kind 3, OnCleared chooses between three outcomes: start the exit sequence, arm a
// delayed end, or fall back to unlocking a door. The level decides first, and the template index
// matters only on level 7.
TEST_F(RoomFixture, OnClearedInTheRoomBehindTheSealEndsTheFloorInstead) {
    struct Case {
        std::string name;
        std::int32_t level;
        std::int32_t templateIndex;
        std::int32_t exitState;
        bool endArmed;
        std::int32_t unlockedDoors;
    };
    // Template 29 appears on two levels to separate the conditions: on level 0 it changes nothing
    // and the exit starts, on level 7 it turns the end delay into the ordinary unlocking of one
    // door.
    const std::vector<Case> cases = {
        {"level 2: the exit sequence starts", 2, 5, 1, false, 0},
        {"level 0, template 29: still the exit", 0, 29, 1, false, 0},
        {"level 7: the end delay is armed", 7, 5, 0, true, 0},
        {"level 7, template 29: a target room that unlocks a door", 7, 29, 0, false, 1},
    };
    for (const Case& c : cases) {
        Room room = FourDoorRoom();
        room.level = c.level;
        room.kind = 3;
        room.templateIndex = c.templateIndex;
        room.OnCleared();
        EXPECT_EQ(room.ExitState(), c.exitState) << c.name;
        EXPECT_EQ(room.pendingEndArmed, c.endArmed) << c.name;
        // Arming sets the delay to 2.0; in the other outcomes the timer stays at 0.
        EXPECT_EQ(room.pendingEndTimer, c.endArmed ? 2.0f : 0.0f) << c.name;
        std::int32_t unlocked = 0;
        for (const RoomDoor* door : {&room.doorTop, &room.doorBottom, &room.doorRight, &room.doorLeft}) {
            unlocked += door->State() == 6 ? 1 : 0;
        }
        EXPECT_EQ(unlocked, c.unlockedDoors) << c.name;
    }
}

// OnCleared may be called again while the ending is already under way. A repeated call must not
// put the delay back to 2.0 or send the exit sequence back to its first state, or the ending would
// keep being postponed.
TEST_F(RoomFixture, TheEndDelayIsArmedOnceAndTheExitSequenceStartsOnce) {
    Room room(7, 0, 0);
    room.kind = 3;
    room.OnCleared();
    room.pendingEndTimer = 0.5f;  // running down
    room.OnCleared();
    EXPECT_EQ(room.pendingEndTimer, 0.5f);

    Room exitRoom(1, 0, 0);
    exitRoom.kind = 3;
    exitRoom.OnCleared();
    // State and frame are moved on by hand to look like a sequence in progress, so a restart would
    // show up as state 1 or a changed frame.
    exitRoom.exitState = 2;
    exitRoom.exitFrame = 9;
    exitRoom.OnCleared();
    EXPECT_EQ(exitRoom.ExitState(), 2);
    EXPECT_EQ(exitRoom.exitFrame, 9);
}

// A hidden door is part of the wall until a strong enough hit of the right kind reaches it.
// Breaking it does two things: its three cells become empty, and the neighbour on that side is
// marked as seen on the floor map.
TEST_F(RoomFixture, ABrokenHiddenDoorFreesItsCellsAndRevealsTheRoomBeyond) {
    // The effect table has to be loaded before the first door breaks, because breaking one spawns
    // effects from it.
    testsupport::LoadPlainEffects(172);  // the door's sparkles and pieces
    struct Case {
        std::string name;
        std::int32_t side;
        Cell cell;
        std::array<Cell, 3> span;
    };
    const std::vector<Case> cases = {
        {"left", Room::SideLeft, {0, 6}, {Cell{0, 6}, Cell{0, 7}, Cell{0, 8}}},
        {"right", Room::SideRight, {20, 3}, {Cell{20, 3}, Cell{20, 4}, Cell{20, 5}}},
        {"top", Room::SideTop, {9, 0}, {Cell{9, 0}, Cell{10, 0}, Cell{11, 0}}},
        {"bottom", Room::SideBottom, {4, 14}, {Cell{4, 14}, Cell{5, 14}, Cell{6, 14}}},
    };
    for (const Case& c : cases) {
        Reset();
        Room room(0, 0, 0);
        room.cellGrid.fill(40);  // the wall blocks
        RoomDoor& door = *room.DoorOnSide(c.side);
        switch (c.side) {
            case Room::SideLeft: room.SetLeftDoorCell(c.cell); break;
            case Room::SideRight: room.SetRightDoorCell(c.cell); break;
            case Room::SideTop: room.SetTopDoorCell(c.cell); break;
            default: room.SetBottomDoorCell(c.cell); break;
        }
        // The door's cell is set before it is hidden, so the hits below have a place to be
        // measured against.
        door.MakeHidden();
        // The centre of the middle cell of the span. For the left door that is cell (0, 7), giving
        // 0 * 16 + 8 = 8 and 7 * 16 + 8 = 120.
        const float cx = static_cast<float>(c.span[1].X * 16 + 8);
        const float cy = static_cast<float>(c.span[1].Y * 16 + 8);

        // Two hits that each miss one condition: kind 1 at the exact centre, then kind 3 at 60
        // pixels away on both axes. Neither may reveal a neighbour, so kind and distance are both
        // required.
        room.HitDoors(1, cx, cy, 8.0f, 100.0f);                  // not a kind that breaks walls
        room.HitDoors(3, cx + 60.0f, cy + 60.0f, 8.0f, 100.0f);  // out of reach
        EXPECT_TRUE(RevealedSides().empty()) << c.name;

        room.HitDoors(3, cx, cy, 8.0f, 100.0f);
        EXPECT_EQ(RevealedSides(), std::vector<std::int32_t>{c.side}) << c.name;
        // Every cell is compared, so a door that cleared too much of the wall is caught as well as
        // one that cleared too little. The count of 3 confirms that the expected span really lies
        // within the grid; a wrong coordinate in the table would otherwise go unnoticed.
        std::int32_t freed = 0;
        for (std::int32_t y = 0; y < Room::CellRows; ++y) {
            for (std::int32_t x = 0; x < Room::CellColumns; ++x) {
                const bool inSpan = Cell{x, y} == c.span[0] || Cell{x, y} == c.span[1] || Cell{x, y} == c.span[2];
                EXPECT_EQ(room.CellAt(x, y), inSpan ? Room::EmptyCell : 40) << c.name << " " << x << "," << y;
                freed += inSpan ? 1 : 0;
            }
        }
        EXPECT_EQ(freed, 3) << c.name;
    }
    // The effect table is shared, so it is emptied again for the tests that follow.
    testsupport::LoadPlainEffects(0);
}

// An ordinary closed door reacts to a kind 1 hit, which leaves a hidden door alone, and it moves
// to state 0 without revealing a neighbour on the map.
TEST_F(RoomFixture, AStruckClosedDoorStartsOpening) {
    Room room = FourDoorRoom();
    room.SetDoors(0, false);                 // every door closes through its animation
    room.SetDoors(Room::SideBottom, false);  // the bottom one animates, the others shut at once
    ASSERT_EQ(room.doorTop.State(), 5);
    ASSERT_EQ(room.doorBottom.State(), 2);

    // The top door's box runs from (144, 0) to (192, 16), so the point (160, 4) lies inside it.
    // The left door is out of reach and stays in state 5.
    room.HitDoors(1, 160.0f, 4.0f, 6.0f, 1.0f);  // at the top door
    EXPECT_EQ(room.doorTop.State(), 0);
    EXPECT_EQ(room.doorLeft.State(), 5);
    EXPECT_TRUE(RevealedSides().empty());
}

// HasPendingObjects is true as soon as one source still has something to offer: an object, a
// device, a chest or an unrevealed spot. Each case sets up just one source, so a source that stops
// being checked fails its own case.
TEST_F(RoomFixture, PendingObjectsAreShownOrDueObjectsIdleDevicesDormantChestsAndUnrevealedSpots) {
    struct Case {
        std::string name;
        std::function<void(Room&)> setUp;
        bool pending;
    };
    // A shown object (state 1) is pending whatever its countdown, while a waiting one (state 0)
    // counts only while its countdown is above zero. The helper sets both values so the cases can
    // tell these apart.
    auto object = [](std::int32_t state, float countdown) {
        auto made = std::make_unique<InteractiveObject>(10, state, 0, false, 0.0f, 0.0f);
        made->countdown = countdown;
        return made;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Room&) {}, false},
        {"shown object",
         [&](Room& r) {
             r.objects.emplace();
             r.objects->push_back(object(1, 0.0f));
         },
         true},
        {"object still counting down",
         [&](Room& r) {
             r.objects.emplace();
             r.objects->push_back(object(0, 0.3f));
         },
         true},
        {"waiting object, no countdown, an empty slot",
         [&](Room& r) {
             // Null slots occur in object lists too and must be stepped over. Neither the waiting
             // object without a countdown nor the one in state 4 is pending.
             r.objects.emplace();
             r.objects->push_back(nullptr);
             r.objects->push_back(object(0, 0.0f));
             r.objects->push_back(object(4, 0.0f));
         },
         false},
        {"idle device", [](Room& r) { r.deviceStateA = 0; }, true},
        {"finished device", [](Room& r) { r.deviceStateA = 2; }, false},
        {"dormant chest", [](Room& r) { r.chestState = 0; }, true},
        {"open chest", [](Room& r) { r.chestState = 4; }, false},
        {"secret spot to reveal",
         [](Room& r) {
             // A secret spot needs both a cell and a nonzero kind to be pending. The two cases
             // that follow the next one leave out one of the pair each.
             r.SetFeatureBCell(3, 4);
             r.featureBKind = 2;
         },
         true},
        {"secret spot already revealed", [](Room& r) { r.SetFeatureBCell(3, 4); }, false},
        {"kind without a spot", [](Room& r) { r.featureBKind = 2; }, false},
    };
    for (const Case& c : cases) {
        Room room(0, 0, 0);
        c.setUp(room);
        EXPECT_EQ(room.HasPendingObjects(), c.pending) << c.name;
    }
}

// Only state 0 is moved on to 4. The second room shows that chest state 2, device state 1 and the
// absent device's 6 are left as they were.
TEST_F(RoomFixture, AMarkedCompletedRoomKeepsNoActorsAndFinishesItsChestAndDevices) {
    Room room(0, 0, 0);
    room.chestState = 0;
    room.deviceStateA = 0;
    room.deviceStateB = 0;
    room.actorsA = {Actor(true), Actor(true)};
    room.actorsC = {Actor(true)};
    room.actorsD = {Actor(true)};
    room.MarkCompleted();
    EXPECT_EQ(room.chestState, 4);
    EXPECT_EQ(room.deviceStateA, 4);
    EXPECT_EQ(room.deviceStateB, 4);
    // The lists keep their length and only their slots are emptied, so code that walks them
    // afterwards must expect null entries.
    EXPECT_EQ(room.actorsA, (Room::ActorList{nullptr, nullptr}));
    EXPECT_EQ(room.actorsC, (Room::ActorList{nullptr}));
    EXPECT_EQ(room.actorsD, (Room::ActorList{nullptr}));
    EXPECT_TRUE(room.IsCleared());

    Room untouched(0, 0, 0);
    untouched.chestState = 2;
    untouched.deviceStateA = 1;
    untouched.MarkCompleted();
    EXPECT_EQ(untouched.chestState, 2);
    EXPECT_EQ(untouched.deviceStateA, 1);
    EXPECT_EQ(untouched.deviceStateB, 6);
}

// Each actor adds ceil(effortCount / 3.75) - 1 to the count: 7.5 gives 2 - 1 = 1, and 8 gives 3 -
// 1 = 2. An actor with no hits gives -1 and so lowers the total. Null slots and group C add
// nothing.
TEST_F(RoomFixture, ClearEffortAddsGroupsADAndBToTheCallersTotals) {
    auto measured = [](float hits, std::int32_t value, float seconds) {
        auto actor = Actor(true);
        actor->effortCount = hits;
        actor->effortValue = value;
        actor->effortTime = seconds;
        return actor;
    };
    Room room(0, 0, 0);
    room.actorsA = {measured(7.5f, 10, 1.0f), nullptr};  // ceil(2) - 1 = 1
    room.actorsD = {measured(8.0f, 5, 2.0f)};            // ceil(2.13) - 1 = 2
    room.actorsB = {measured(0.0f, 1, 0.25f)};           // ceil(0) - 1 = -1
    room.actorsC = {measured(100.0f, 100, 100.0f)};      // not counted

    std::int32_t count = 4;
    float time = 1.0f;
    std::int32_t value = 3;
    // The three arguments are both input and output: the room adds to what the caller passes in,
    // so they must hold meaningful values before the call.
    room.EstimateClearEffort(count, time, value);
    // The count ends at 6, including the caller's 4. That full total also enters the time, which
    // becomes 4.25 + 6 * 0.5 = 7.25.
    EXPECT_EQ(count, 4 + 1 + 2 - 1);
    EXPECT_EQ(value, 3 + 10 + 5 + 1);
    // The time also grows by half a second for each count of the running total.
    EXPECT_FLOAT_EQ(time, 1.0f + 1.0f + 2.0f + 0.25f + 6 * 0.5f);
}

// A feature cell counts only when both coordinates are zero or more, so (0, 0) is a real cell
// while (5, -1) and (-1, 2) are not. Feature C also needs the chest to be in state 0.
TEST_F(RoomFixture, DeviceAndFeatureQueriesReadTheirStates) {
    Room room(0, 0, 0);
    room.deviceStateB = 1;
    EXPECT_TRUE(room.IsDeviceTriggered());
    room.deviceStateB = 3;
    EXPECT_TRUE(room.IsDeviceNotTriggered());

    room.featureCCell = {0, 0};
    room.chestState = 0;
    EXPECT_TRUE(room.IsFeatureCReady());
    room.featureCCell = {-1, 2};
    EXPECT_FALSE(room.IsFeatureCReady());

    room.SetFeatureACell(5, -1);
    EXPECT_FALSE(room.HasFeatureCellA());
    room.SetFeatureACell(5, 0);
    EXPECT_TRUE(room.HasFeatureCellA());
    room.ClearFeatureA();
    EXPECT_FALSE(room.HasFeatureCellA());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A crossing needs movement from the room side onto or past the inner edge, within the width of
// the pass area. Being outside already, or coming back in, is no crossing, so a point that stays
// beyond the edge does not trigger again on later steps.
TEST_F(RoomFixture, APointCrossesADoorOnlyWhenItEntersThePassAreaAcrossItsInnerEdge) {
    struct Case {
        std::string name;
        std::int32_t side;
        fw::Vec2f previous;
        fw::Vec2f current;
        bool crosses;
    };
    // Pass areas: left (-32, 88, 32x64), right (336, 88, 32x64), top (136, -32, 64x32), bottom (136, 240, 64x32).
    const std::vector<Case> cases = {
        {"left, crossing x 0", Room::SideLeft, {2.0f, 110.0f}, {-1.0f, 110.0f}, true},
        {"left, landing on the edge", Room::SideLeft, {2.0f, 110.0f}, {0.0f, 110.0f}, true},
        {"left, already through", Room::SideLeft, {-1.0f, 110.0f}, {-3.0f, 110.0f}, false},
        {"left, beside the doorway", Room::SideLeft, {2.0f, 160.0f}, {-1.0f, 160.0f}, false},
        {"left, moving back in", Room::SideLeft, {-1.0f, 110.0f}, {2.0f, 110.0f}, false},
        {"right, crossing x 336", Room::SideRight, {334.0f, 100.0f}, {337.0f, 100.0f}, true},
        {"right, above the doorway", Room::SideRight, {334.0f, 80.0f}, {337.0f, 80.0f}, false},
        {"top, crossing y 0", Room::SideTop, {150.0f, 2.0f}, {150.0f, -1.0f}, true},
        {"top, beside it", Room::SideTop, {130.0f, 2.0f}, {130.0f, -1.0f}, false},
        {"bottom, crossing y 240", Room::SideBottom, {150.0f, 238.0f}, {150.0f, 241.0f}, true},
        {"side 3 is no door", 3, {150.0f, 238.0f}, {150.0f, 241.0f}, false},
    };
    const Room room = FourDoorRoom();
    for (const Case& c : cases) {
        // The call takes the current point before the previous one, the reverse of the order in
        // the table. Swapping them would turn each way out into a way in.
        EXPECT_EQ(room.CrossesDoor(c.side, c.current, c.previous), c.crosses) << c.name;
    }

    // A door that does not exist has an empty pass area, even at the origin.
    const Room bare(0, 0, 0);
    // The movement would cross the left edge at x 0 if the missing door had an area at the origin.
    EXPECT_FALSE(bare.CrossesDoor(Room::SideLeft, {0.0f, 0.0f}, {2.0f, 0.0f}));
}

// The offset is measured along the wall from the door's first pixel: x for top and bottom (150 -
// 144 = 6), y for left and right (100 - 96 = 4). EntryPosition adds an offset of this kind to the
// door it places the player at. An unknown side gives 0.
TEST_F(RoomFixture, TheOffsetAlongADoorRunsFromItsFirstCell) {
    const Room room = FourDoorRoom();
    const Player player(150.0f, 100.0f);
    EXPECT_FLOAT_EQ(room.OffsetAlongDoor(Room::SideTop, player), 6.0f);
    EXPECT_FLOAT_EQ(room.OffsetAlongDoor(Room::SideBottom, player), 6.0f);
    EXPECT_FLOAT_EQ(room.OffsetAlongDoor(Room::SideLeft, player), 4.0f);
    EXPECT_FLOAT_EQ(room.OffsetAlongDoor(Room::SideRight, player), 4.0f);
    EXPECT_FLOAT_EQ(room.OffsetAlongDoor(5, player), 0.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Only the combination of level 4 and a finished guide makes AnyDoorLocked answer false here. The
// doors themselves stay locked in all three cases, so the answer is not a plain reading of their
// states.
TEST_F(RoomFixture, LockedDoorsDoNotCountOnTheGuideLevelOnceTheGuideIsDone) {
    struct Case {
        std::int32_t level;
        bool guideFinished;
        bool locked;
    };
    for (const Case c : {Case{4, false, true}, Case{4, true, false}, Case{3, true, true}}) {
        Room room = FourDoorRoom();
        room.level = c.level;
        GuidePresenter::Instance().finished = c.guideFinished;
        EXPECT_EQ(room.AnyDoorLocked(), c.locked) << c.level << " " << c.guideFinished;
    }
    // The presenter is shared, and a flag left at true would hide the locked doors of level 4
    // rooms in later tests.
    GuidePresenter::Instance().finished = false;
}

// The doors are sealed in the reverse of the search order, left, then right, then bottom, so each
// new seal has to take over from the one before. Sealing them in search order would give the same
// answer three times and prove nothing.
TEST_F(RoomFixture, TheSealedDoorIsTheFirstSealedOneInDoorOrder) {
    Room room = FourDoorRoom();
    room.doorLeft.SetSealed(true);
    EXPECT_EQ(room.SealedDoorSide(), Room::SideLeft);
    room.doorRight.SetSealed(true);
    EXPECT_EQ(room.SealedDoorSide(), Room::SideRight);
    room.doorBottom.SetSealed(true);
    EXPECT_EQ(room.SealedDoorSide(), Room::SideBottom);
}

}  // namespace
}  // namespace game

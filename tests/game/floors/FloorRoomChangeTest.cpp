/*
 * Checks how the floor takes the player from one room to another, through a door or by the map,
 * and how it filters input. The tests call single stages of the floor instead of its whole update.
 * A crossing found by UpdateDoorCrossings sets transitionPhase to 1 and picks a target;
 * UpdateRoomSwitch waits for the overlay, enters the target in phase 2 and returns to 0 when the
 * arrival time has run out. Floor, profile and overlay are singletons, so the fixture sets the
 * fields it relies on before each test. In the grid, x grows to the right and y downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "game/core/FloorOverlayPanel.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tests/support/game/RoomFixtures.h"

namespace game {
namespace {

// An option's index, not its mask: IsOptionActive takes the 1 itself, while UnlockOptions takes 1u
// << 1, which is 2.
constexpr std::int32_t MapTravelOption = 1;

// A 3 x 3 floor of four-door rooms, unseen on the map, with the player in the middle room on a
// level-2 run.
class FloorRoomChange : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.GameMode = 2;
        profile.MaxHealth = profile.Health = 5;
        floor.rooms.emplace(3, 3);
        floor.mapCells.emplace(3, 3);
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                Place(x, y, std::make_unique<Room>(testsupport::FourDoorRoom()));
            }
        }
        floor.currentRoomX = floor.currentRoomY = 1;
        // Has to follow the loop, because Place marks each cell it fills as unseen.
        floor.mapCells->At(1, 1) = Floor::CellVisited;
        floor.player = std::make_unique<Player>(168.0f, 104.0f);
        floor.transitionPhase = 0;
        floor.mapOpen = floor.mapTravel = false;
        floor.roomDone = false;
        // No cell has the index -1, so a valid target seen in a test was written by the floor or
        // by the test itself.
        floor.targetRoomX = floor.targetRoomY = -1;
        floor.exitSide = 0;
    }
    void TearDown() override {
        // The floor outlives the fixture, so its rooms, map and player are released here and not
        // by a destructor.
        floor.rooms.reset();
        floor.mapCells.reset();
        floor.player.reset();
        floor.transitionPhase = 0;
        floor.mapOpen = floor.mapTravel = false;
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 0;
    }

    // Takes over the room and destroys the one that was in the cell, so a reference from an
    // earlier At call for that cell is no longer valid. The map mark starts over as well, even for
    // a visited cell; a null room empties the cell.
    void Place(std::int32_t x, std::int32_t y, std::unique_ptr<Room> room) {
        floor.rooms->At(x, y) = std::move(room);
        // Asks the grid and not the parameter, which is empty after the move.
        floor.mapCells->At(x, y) = floor.rooms->At(x, y) ? Floor::CellUnseen : Floor::CellNone;
    }
    Room& At(std::int32_t x, std::int32_t y) { return *floor.rooms->At(x, y); }

    // Moves the player from a point beyond both inner edges of the doors on sides a and b (b may be
    // 0) to a point inside both pass areas, so that the step crosses both doors.
    void StepAcross(const Room& room, std::int32_t a, std::int32_t b) {
        // The player's end point is the centre of the area shared by both pass rectangles. With b
        // at 0 the second rectangle equals the first, and the point is simply the centre of that
        // door's area. Side a must have a door, and so must b unless it is 0.
        const fw::IntRect first = room.DoorOnSide(a)->PassRect();
        const fw::IntRect second = b != 0 ? room.DoorOnSide(b)->PassRect() : first;
        const float left = static_cast<float>(std::max(first.X, second.X));
        const float right = static_cast<float>(std::min(first.X + first.Width, second.X + second.Width));
        const float top = static_cast<float>(std::max(first.Y, second.Y));
        const float bottom = static_cast<float>(std::min(first.Y + first.Height, second.Y + second.Height));
        // Doors whose pass areas do not overlap, such as two on opposite walls, stop here before
        // the player is moved.
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        const fw::Vec2f now((left + right) / 2.0f, (top + bottom) / 2.0f);
        // Each side shifts one axis only, so a left and a bottom door together give a diagonal
        // step. For a left pass area at X 0 and 8 wide, the step would start at X 12, which is 4
        // beyond the inner edge.
        fw::Vec2f before = now;
        for (const std::int32_t side : {a, b}) {
            // For a side of 0 the rectangle of a stands in, so that no door is asked for side 0;
            // the switch then changes nothing.
            const fw::IntRect pass = room.DoorOnSide(side == 0 ? a : side)->PassRect();
            switch (side) {
                case Floor::SideLeft: before.X = static_cast<float>(pass.X + pass.Width) + 4.0f; break;
                case Floor::SideRight: before.X = static_cast<float>(pass.X) - 4.0f; break;
                case Floor::SideUp: before.Y = static_cast<float>(pass.Y + pass.Height) + 4.0f; break;
                case Floor::SideDown: before.Y = static_cast<float>(pass.Y) - 4.0f; break;
                default: break;
            }
        }
        // A crossing is judged from the pair of positions, so both have to be set.
        floor.player->position = now;
        floor.player->previousPosition = before;
    }

    Floor& floor = Floor::Instance();
};

TEST_F(FloorRoomChange, ACornerCrossingTakesTheLaterSideAndCrossingsDuringAChangeAreIgnored) {
    auto corner = std::make_unique<Room>(0, 0, 0);
    // These two cells put the doors close to the same corner, so that their pass areas overlap and
    // one step can cross both.
    corner->SetLeftDoorCell({0, 12});
    corner->SetBottomDoorCell({0, 14});
    Place(1, 1, std::move(corner));
    StepAcross(At(1, 1), Floor::SideLeft, Floor::SideDown);
    // Proves that both doors really are crossed; otherwise the bottom door could win merely
    // because the left one was missed.
    ASSERT_TRUE(At(1, 1).CrossesDoor(Floor::SideLeft, floor.player->position, floor.player->previousPosition));
    ASSERT_TRUE(At(1, 1).CrossesDoor(Floor::SideDown, floor.player->position, floor.player->previousPosition));

    floor.UpdateDoorCrossings();
    EXPECT_EQ(floor.transitionPhase, 1);
    EXPECT_EQ(floor.exitSide, Floor::SideDown) << "the bottom door comes after the left one";
    EXPECT_EQ(floor.targetRoomX, 1);
    EXPECT_EQ(floor.targetRoomY, 2);
    EXPECT_FALSE(floor.enteredFromMap);

    // Phase 1 still holds from the first crossing. On its own, this step to the left would lead to
    // (0, 1).
    StepAcross(At(1, 1), Floor::SideLeft, 0);
    floor.UpdateDoorCrossings();
    EXPECT_EQ(floor.exitSide, Floor::SideDown);
    EXPECT_EQ(floor.targetRoomX, 1) << "the change under way keeps its target";
    EXPECT_EQ(floor.targetRoomY, 2);
}

TEST_F(FloorRoomChange, ADoorWithoutARoomBehindItLeadsNowhere) {
    // The middle room keeps its left door, so the crossing itself is real and only the room behind
    // it is missing.
    Place(0, 1, nullptr);
    StepAcross(At(1, 1), Floor::SideLeft, 0);
    floor.UpdateDoorCrossings();
    EXPECT_EQ(floor.transitionPhase, 0);

    // The right side alone would lead to (2, 1), which has a room. That the phase stays 0 shows
    // the preset target is the one being judged.
    floor.targetRoomX = 7;
    floor.targetRoomY = -3;
    floor.StartRoomExit(Floor::SideRight, true);
    EXPECT_EQ(floor.transitionPhase, 0) << "a target outside the grid";
}

TEST_F(FloorRoomChange, WithoutACrossingACalmPlayerAwayFromTheDoorsIsTheLastSafePosition) {
    // Equal positions mean no movement, so no door can be crossed in this step.
    floor.player->position = floor.player->previousPosition = {150.0f, 110.0f};
    floor.player->state = 0;
    floor.UpdateDoorCrossings();
    EXPECT_EQ(floor.lastSafePosition, fw::Vec2f(150.0f, 110.0f));

    // Differs from the stored point in both coordinates, so an unwanted update while in the air
    // would show.
    floor.player->position = {120.0f, 100.0f};
    floor.player->state = 2;  // in the air
    floor.UpdateDoorCrossings();
    EXPECT_EQ(floor.lastSafePosition, fw::Vec2f(150.0f, 110.0f));
}

// Leaving through the right door: the switch waits until the overlay has closed, then the room on
// the right is the current room, visited, its neighbours seen, and the arrival counts down.
TEST_F(FloorRoomChange, TheSwitchWaitsForTheClosedOverlayThenEntersAndArrives) {
    StepAcross(At(1, 1), Floor::SideRight, 0);
    floor.UpdateDoorCrossings();
    ASSERT_EQ(floor.transitionPhase, 1);

    FloorOverlayPanel& overlay = FloorOverlayPanel::Instance();
    // With no time passing, only the state of the overlay decides whether the switch happens.
    floor.UpdateRoomSwitch(0.0f);
    EXPECT_EQ(floor.currentRoomX, 1) << "the overlay has not closed yet";
    std::int32_t steps = 0;
    // The limit of 100 steps, 2 seconds of overlay time, turns an overlay that never closes into a
    // failed assertion instead of an endless loop.
    while (!overlay.IsClosedSettled() && steps < 100) {
        overlay.Update(0.02f);
        ++steps;
    }
    ASSERT_TRUE(overlay.IsClosedSettled());
    floor.UpdateRoomSwitch(0.0f);

    EXPECT_EQ(floor.currentRoomX, 2);
    EXPECT_EQ(floor.currentRoomY, 1);
    EXPECT_EQ(floor.transitionPhase, 2);
    EXPECT_EQ(floor.mapCells->At(2, 1), Floor::CellVisited);
    EXPECT_EQ(floor.mapCells->At(2, 0), Floor::CellSeen);
    EXPECT_EQ(floor.mapCells->At(2, 2), Floor::CellSeen);
    EXPECT_EQ(floor.mapCells->At(0, 1), Floor::CellUnseen) << "not a neighbour of the new room";
    EXPECT_EQ(floor.lastSafePosition, floor.player->GetPosition());
    EXPECT_TRUE(floor.exitIndicatorShown);
    const float arrival = floor.arrivalTimer;
    EXPECT_TRUE(arrival == 0.1f || arrival == 0.5f) << arrival;

    // Half the time leaves the arrival running: 0.5 drops to 0.25. The full time then takes it
    // past zero, which ends the change.
    floor.UpdateRoomSwitch(arrival / 2.0f);
    EXPECT_EQ(floor.transitionPhase, 2);
    floor.UpdateRoomSwitch(arrival);
    EXPECT_EQ(floor.transitionPhase, 0);
}

TEST_F(FloorRoomChange, EnteringPointsTheGuideAtTheFirstSealRoomAndKeepsUnseenHiddenRoomsOffTheMap) {
    // Two rooms of the same kind at equal distance from the middle, on opposite corners, so the
    // sign of the direction tells which one was chosen.
    At(2, 2).SetKind(2);
    At(0, 0).SetKind(2);
    At(1, 0).SetKind(9);
    // The room exists but has no mark, unlike an empty cell from Place, where the room is missing
    // too.
    floor.mapCells->At(1, 0) = Floor::CellNone;
    floor.mapCells->At(2, 2) = Floor::CellSeen;
    floor.mapCells->At(0, 0) = Floor::CellSeen;

    floor.EnterRoom(0);
    // Walked first index outer: (0, 0) comes before (2, 2).
    const float half = 1.0f / std::sqrt(2.0f);
    // From (1, 1) to (0, 0) the offset is (-1, -1); divided by its length, the square root of 2,
    // it gives about -0.707 on each axis. The other corner would give +0.707.
    EXPECT_NEAR(floor.guideDirection.X, -half, 1e-6f);
    EXPECT_NEAR(floor.guideDirection.Y, -half, 1e-6f);
    EXPECT_EQ(floor.mapCells->At(1, 0), Floor::CellNone) << "a hidden room stays off the map";
    EXPECT_EQ(floor.mapCells->At(0, 1), Floor::CellSeen);
    EXPECT_EQ(floor.mapCells->At(1, 1), Floor::CellVisited);
    EXPECT_EQ(floor.healthAtRoomEntry, 5);

    // Everything visited: no direction.
    for (std::int32_t x = 0; x < 3; ++x) {
        for (std::int32_t y = 0; y < 3; ++y) {
            floor.mapCells->At(x, y) = Floor::CellVisited;
        }
    }
    // The two rooms of kind 2 are still there, so it is their visited marks that leave the guide
    // without a direction.
    floor.EnterRoom(0);
    EXPECT_EQ(floor.guideDirection, fw::Vec2f::Zero);
}

// Map travel needs the option, another room than the current one, a level other than the guided
// one, and a done room (or a dormant chest).
TEST_F(FloorRoomChange, MapTravelIsOfferedOnlyWhereItMayRun) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Each check below breaks one condition while the others hold, so a refusal has a single
    // cause. What was changed is put back before the next check.
    floor.mapCursorX = 2;
    floor.mapCursorY = 1;
    floor.roomDone = true;
    EXPECT_FALSE(floor.CanTravelByMap()) << "option not bought";
    profile.UnlockOptions(1u << MapTravelOption);
    ASSERT_TRUE(profile.IsOptionActive(MapTravelOption));
    EXPECT_TRUE(floor.CanTravelByMap());
    floor.roomDone = false;
    EXPECT_FALSE(floor.CanTravelByMap()) << "the fight is not done";
    floor.roomDone = true;
    floor.mapCursorX = 1;
    EXPECT_FALSE(floor.CanTravelByMap()) << "the current room";
    floor.mapCursorX = 2;
    profile.GameMode = 4;
    EXPECT_FALSE(floor.CanTravelByMap()) << "the guided level";
}

TEST_F(FloorRoomChange, MapTravelEntersThroughAFittingDoorAndIsDroppedWhenOnlyTheSealedDoorFits) {
    // The left door is this room's only one, so sealing it leaves no way in from the map.
    auto sealedOnly = std::make_unique<Room>(0, 0, 0);
    sealedOnly->SetLeftDoorCell({0, 6});
    sealedOnly->DoorOnSide(Floor::SideLeft)->SetSealed(true);
    Place(2, 1, std::move(sealedOnly));
    floor.mapOpen = floor.mapTravel = true;
    floor.targetRoomX = 2;
    floor.targetRoomY = 1;

    // The request is used up even when it fails: mapTravel is cleared, but the map stays open and
    // no room change begins.
    floor.UpdateMapScreen();
    EXPECT_FALSE(floor.mapTravel);
    EXPECT_TRUE(floor.mapOpen) << "the map stays open";
    EXPECT_EQ(floor.transitionPhase, 0);

    At(2, 1).DoorOnSide(Floor::SideLeft)->SetSealed(false);
    // Asked for again because the failed attempt cleared it; the target (2, 1) and the open map
    // carry over.
    floor.mapTravel = true;
    floor.UpdateMapScreen();
    EXPECT_FALSE(floor.mapTravel);
    EXPECT_FALSE(floor.mapOpen);
    EXPECT_EQ(floor.transitionPhase, 1);
    // The exit side is the opposite of the door used to enter, as if the player had walked out to
    // the right.
    EXPECT_EQ(floor.exitSide, Floor::SideRight) << "entering through the left door";
    EXPECT_TRUE(floor.enteredFromMap);
    EXPECT_EQ(floor.exitDistance, 40.0f);
}

TEST_F(FloorRoomChange, TheMapCursorJumpsToTheNearestVisitedRoomInItsDirection) {
    floor.mapCells->At(2, 1) = Floor::CellSeen;
    floor.mapCells->At(1, 0) = Floor::CellVisited;
    floor.mapCursorX = floor.mapCursorY = 1;
    // Clearing the remembered keys makes the first true argument count as a new press. In the
    // calls below, the first argument is up and the last is right.
    floor.mapUpWasDown = floor.mapDownWasDown = floor.mapLeftWasDown = floor.mapRightWasDown = false;

    floor.MoveMapCursor(false, false, false, true);
    EXPECT_EQ(floor.mapCursorX, 1) << "seen but not visited";
    // A call with no key down releases the right key before up is pressed.
    floor.MoveMapCursor(false, false, false, false);
    floor.MoveMapCursor(true, false, false, false);
    EXPECT_EQ(floor.mapCursorX, 1);
    EXPECT_EQ(floor.mapCursorY, 0);
    floor.MoveMapCursor(true, false, false, false);
    EXPECT_EQ(floor.mapCursorY, 0) << "held, not pressed again";
}

TEST(FloorInput, AVectorThatIsNotFiniteIsStoredAsZero) {
    Floor& floor = Floor::Instance();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    floor.SetInputVector1({0.5f, -1.0f});
    EXPECT_EQ(floor.GetInputVector1(), fw::Vec2f(0.5f, -1.0f));
    // A NaN is not equal even to itself, so the comparison with zero would fail if it had been
    // stored.
    floor.SetInputVector1({nan, 0.0f});
    EXPECT_EQ(floor.GetInputVector1(), fw::Vec2f::Zero);
    // Guards against mixing the new value with the old one, since a sum that includes a NaN stays
    // NaN.
    floor.SetInputVector1({0.25f, 0.0f});
    EXPECT_EQ(floor.GetInputVector1(), fw::Vec2f(0.25f, 0.0f)) << "a NaN does not stick";
    floor.SetInputVector2({0.0f, inf});
    EXPECT_EQ(floor.GetInputVector2(), fw::Vec2f::Zero);
    floor.SetInputVector3({-inf, nan});
    EXPECT_EQ(floor.GetInputVector3(), fw::Vec2f::Zero);

    // With every action pressed first, a false read afterwards can only come from the clearing
    // call.
    for (std::int32_t k = 0; k < Floor::ActionCount; ++k) {
        floor.SetActionPressed(k, true);
    }
    // The argument decides about the map key alone: false clears action 6 but keeps 7, and true
    // clears 7 as well.
    floor.ClearGameplayInput(false);
    EXPECT_FALSE(floor.GetActionPressed(6));
    EXPECT_TRUE(floor.GetActionPressed(7)) << "the map key stays";
    floor.ClearGameplayInput(true);
    EXPECT_FALSE(floor.GetActionPressed(7));
    // This test has no fixture to tidy up after it, so it empties the singleton's vectors itself.
    floor.ClearInputVectors();
}

}  // namespace
}  // namespace game

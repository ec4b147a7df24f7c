/*
 * Checks what a room does when the player enters it and as time passes: doors shut or open, clocks
 * restart, and the exit, the devices and the features play through their frames. A test sets a
 * Room's fields directly, calls Enter, StartExitSequence, TriggerOnceEvent or RefreshDecor, or
 * just steps the room with Run, and reads the fields back. Frame counts are taken from the sprite
 * atlas, so the number of steps follows the length of the animations. The profile and the floor
 * are singletons, so a value left there would reach the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/SpriteAnimation.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tests/support/game/RoomFixtures.h"
#include "tests/support/game/RoomObjectPlacer.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using testsupport::FourDoorRoom;

// The shared pools and the actor manager start and end empty; the profile's level and options are
// put back.
class RoomEnterUpdateTest : public ::testing::Test {
protected:
    // Clearing on both sides means a test neither inherits actors nor passes them on. The profile
    // is put back only in TearDown, so a test that needs another GameMode sets it in its own body.
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        PlayerProfile::Instance().GameMode = 0;
        PlayerProfile::Instance().UnlockedOptions = 0;
        // One test gives the floor the address of a Player that lives in its own body, so the
        // pointer must not stay for the next test.
        Floor::Instance().SetPlayer(nullptr);
    }
    static void Reset() {
        ProjectileManager::Instance().ClearAll();
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
    }
    // Steps the room n times by dt (the phase clock gets the same time).
    static void Run(Room& room, std::int32_t n, float dt) {
        // A count of zero or less takes no step. The frame checks expect one frame per step, so
        // time is passed in many small steps and not in one large one.
        for (std::int32_t i = 0; i < n; ++i) {
            room.Update(0, 0, dt, dt);
        }
    }
    // The expected lists below use this order: top, bottom, right, left.
    static std::vector<std::int32_t> DoorStates(const Room& room) {
        return {room.doorTop.State(), room.doorBottom.State(), room.doorRight.State(), room.doorLeft.State()};
    }
};

TEST_F(RoomEnterUpdateTest, DoorsInTheHiddenMaskAreFoundAndFreeTheirCellsWhileAbsentDoorsStayAsTheyAre) {
    Room room(0, 0, 0);
    // One value in all cells makes any cell that Enter frees stand out.
    room.cellGrid.fill(40);
    room.SetLeftDoorCell({0, 6});
    room.doorLeft.MakeHidden();
    room.SetRightDoorCell({20, 6});
    room.doorRight.MakeHidden();
    // Top and bottom are absent; the right wall is not named in the mask.
    room.Enter(0, Room::SideLeft | Room::SideTop | Room::SideBottom, false);

    EXPECT_FALSE(room.doorLeft.IsHidden());
    EXPECT_TRUE(room.doorRight.IsHidden());
    for (std::int32_t y = 0; y < Room::CellRows; ++y) {
        for (std::int32_t x = 0; x < Room::CellColumns; ++x) {
            // The left door's cell (0, 6) stands for three cells down the wall, (0, 6) to (0, 8).
            // The right door stays hidden, so its cells at column 20 must still hold 40, like the
            // rest.
            const bool freed = x == 0 && y >= 6 && y <= 8;
            EXPECT_EQ(room.CellAt(x, y), freed ? Room::EmptyCell : 40) << x << "," << y;
        }
    }
}

TEST_F(RoomEnterUpdateTest, AnUnfinishedFightShutsTheDoorsAndAFinishedRoomOpensThem) {
    using D = RoomDoor;
    // A living actor makes the fight unfinished, and entry side 0 means the player came through no
    // door. Coming in from the left, only that door plays its locking run while the other three
    // are locked at once; with side 0 no door is singled out, so all four run.
    struct Case {
        std::string name;
        bool actorAlive;
        std::int32_t entrySide;
        std::vector<std::int32_t> states;  // top, bottom, right, left
    };
    const std::vector<Case> cases = {
        {"fight, in from the left: that door shuts behind", true, Room::SideLeft,
         {D::Locked, D::Locked, D::Locked, D::Locking}},
        {"fight, not through a door: every door shuts", true, 0, {D::Locking, D::Locking, D::Locking, D::Locking}},
        {"cleared, through a door: open at once", false, Room::SideTop, {D::Opened, D::Opened, D::Opened, D::Opened}},
        {"cleared, not through a door: closed doors open", false, 0, {D::Opening, D::Opening, D::Opening, D::Opening}},
    };
    for (const Case& c : cases) {
        Room room = FourDoorRoom();
        room.SetDoors(0, false);  // closing
        room.actorsA.push_back(std::make_shared<TestRoomActor>(c.actorAlive));
        room.Enter(c.entrySide, 0, false);
        EXPECT_EQ(DoorStates(room), c.states) << c.name;
    }
}

TEST_F(RoomEnterUpdateTest, EnteringRestartsTheRoomsClocksAndChoosesItsDrawOffsets) {
    struct Case {
        std::int32_t level;
        std::int32_t templateIndex;
        std::int32_t exitOffset;
        std::int32_t backdropRow;
    };
    // Level 6 with template 3 and level 7 with template 1 share the offsets 33 and 108; template 0
    // on levels 0 and 5 gives 56 and 116.
    for (const Case& c : {Case{0, 0, 56, 116}, Case{6, 3, 33, 108}, Case{7, 1, 33, 108}, Case{5, 0, 56, 116}}) {
        Room room(c.level, 0, 0);
        room.templateIndex = c.templateIndex;
        // The fields get values other than those Enter must leave, so a clock it failed to restart
        // would show.
        room.phase = 1;
        room.phaseTimer = 0.05f;
        room.pendingEndArmed = true;
        room.pendingEndTimer = 1.0f;
        room.rewardRemaining = 30;
        room.rewardCountdown = 2.0f;
        room.decorFrameC = 4;
        room.Enter(0, 0, false);
        EXPECT_EQ(room.ExitDrawOffset(), c.exitOffset) << c.level;
        EXPECT_EQ(room.BackdropRow(), c.backdropRow) << c.level;
        EXPECT_EQ(room.phase, -1);
        EXPECT_FALSE(room.pendingEndArmed);
        EXPECT_EQ(room.pendingEndTimer, 0.0f);
        EXPECT_EQ(room.rewardRemaining, 0);
        EXPECT_EQ(room.rewardCountdown, 0.0f);
        EXPECT_EQ(room.decorFrameC, 0);
    }
}

TEST_F(RoomEnterUpdateTest, TheExitWaitsThenAnimatesThenUnlocksOnlyTheFirstLockedDoor) {
    Room room = FourDoorRoom();
    room.SetDoors(0, true);
    // 20 steps of 0.1 s give the locking runs 2 s. The exit's last step looks for a locked door,
    // so the doors must be done first.
    Run(room, 20, 0.1f);  // the doors finish locking
    ASSERT_EQ(DoorStates(room), (std::vector<std::int32_t>{RoomDoor::Locked, RoomDoor::Locked, RoomDoor::Locked,
                                                           RoomDoor::Locked}));
    room.StartExitSequence();
    // Four steps make 2.0 s, short of the 2.5 s wait, and the fifth reaches it. 0.5 is exact in
    // binary, so no rounding blurs the limit.
    Run(room, 4, 0.5f);
    EXPECT_EQ(room.ExitState(), 1) << "waits 2.5 s";
    Run(room, 1, 0.5f);
    EXPECT_EQ(room.ExitState(), 2);
    EXPECT_EQ(room.exitFrame, 0);
    EXPECT_EQ(room.exitTimer, 0.0f) << "the step that ends the wait animates nothing";

    // With N frames, N - 1 steps of 0.08 s reach the last frame; one more ends the run, moves the
    // exit to state 3 and starts unlocking the top door alone.
    const auto frames = static_cast<std::int32_t>(SpriteAtlasCatalog::Instance().GetRoomFramesG()[2].size());
    Run(room, frames - 1, 0.08f);
    EXPECT_EQ(room.ExitState(), 2);
    EXPECT_EQ(room.exitFrame, frames - 1);
    Run(room, 1, 0.08f);
    EXPECT_EQ(room.ExitState(), 3);
    EXPECT_EQ(DoorStates(room), (std::vector<std::int32_t>{RoomDoor::Unlocking, RoomDoor::Locked, RoomDoor::Locked,
                                                           RoomDoor::Locked}));
}

TEST_F(RoomEnterUpdateTest, TheSeatsEventStartsTheDeviceOnceAndTheDeviceTakesThePlayer) {
    Player player(168.0f, 104.0f);
    Floor::Instance().SetPlayer(&player);
    Room room(0, 0, 0);
    room.kind = 6;
    // The devices rest in state 0 with a leftover frame 3, so the event must set the frame back as
    // well as start the run.
    room.deviceStateA = room.deviceStateB = 0;
    room.deviceFrameA = room.deviceFrameB = 3;
    room.TriggerOnceEvent();
    EXPECT_EQ(room.deviceStateA, 1);
    EXPECT_EQ(room.deviceStateB, 1);
    EXPECT_EQ(room.deviceFrameB, 0);
    // Two steps bring device B to frame 2; a second trigger that restarted it would show 0.
    Run(room, 2, 0.08f);
    room.TriggerOnceEvent();  // already running: nothing restarts
    EXPECT_EQ(room.deviceFrameB, 2);

    // This step reaches frame 3, one short of the frame that takes the player.
    Run(room, 1, 0.08f);
    EXPECT_FALSE(player.IsPortalActive());
    Run(room, 1, 0.08f);
    EXPECT_EQ(room.deviceFrameB, 4);
    EXPECT_TRUE(player.IsPortalActive()) << "the device takes the player at its fifth frame";

    // Both runs end in their finished states.
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    // The two runs may differ in length, so the longer one is used; the steps already taken only
    // add to it.
    const auto longest =
        static_cast<std::int32_t>(std::max(atlas.GetRoomFramesA()[1].size(), atlas.GetRoomFramesB()[1].size()));
    Run(room, longest, 0.08f);
    EXPECT_EQ(room.deviceStateA, 2);
    EXPECT_EQ(room.deviceStateB, 2);
}

TEST_F(RoomEnterUpdateTest, FeatureAnimationsRunTheirListsAndTheSecretSpotRestsBetweenRuns) {
    PlayerProfile::Instance().GameMode = 2;
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    Room room(2, 0, 0);
    room.SetFeatureBCell(4, 20);
    room.chestState = 1;
    room.featureCCell = {8, 10};

    const auto spotFrames = static_cast<std::int32_t>(atlas.GetThemeFramesA()[2][0].size());
    const auto chestFrames = static_cast<std::int32_t>(atlas.GetThemeFramesC()[2][1].size());
    ASSERT_GT(spotFrames, 0);
    ASSERT_GT(chestFrames, 0);
    // One step passes one frame, so N steps run past the last frame, move the chest from state 1
    // to 2 and set its frame to 0.
    Run(room, chestFrames, 0.05f);
    EXPECT_EQ(room.chestState, 2) << "the chest's appearing run ends";
    EXPECT_EQ(room.chestFrame, 0);

    // A second room keeps the steps spent on the chest from counting for the spot.
    Room spot(2, 0, 0);
    spot.SetFeatureBCell(4, 20);
    spot.featureBKind = 2;  // a spot that holds something shows entry 0
    // The spot still shows its last frame here. The next step wraps it to frame 0 and draws a rest
    // of at least 1 s and under 5 s.
    Run(spot, spotFrames - 1, 0.05f);
    EXPECT_EQ(spot.featureBDelay, 0.0f);
    Run(spot, 1, 0.05f);
    EXPECT_EQ(spot.featureBFrame, 0);
    EXPECT_GE(spot.featureBDelay, 1.0f);
    EXPECT_LT(spot.featureBDelay, 5.0f);
    const float delay = spot.featureBDelay;
    // Resting takes the whole step, so no frame passes. The rest was at least 1 s, so half a
    // second cannot use it up.
    Run(spot, 1, 0.5f);
    EXPECT_FLOAT_EQ(spot.featureBDelay, delay - 0.5f) << "the spot rests";
    EXPECT_EQ(spot.featureBFrame, 0);
}

TEST_F(RoomEnterUpdateTest, TheBaseLevelsDecorationsFollowTheBoughtOptions) {
    const ConstantTables& tables = ConstantTables::Instance();
    const fw::IntPoint2 first = tables.GetOptionNodePositions()[0];
    const fw::IntPoint2 second = tables.GetOptionNodePositions()[1];
    Room room(1, 0, 0);
    // Two objects of one column and two rows, standing on the decoration cells (their bottom cells).
    const auto a = testsupport::PlaceRoomObject(room, first.X, first.Y - 1, testsupport::PlainRoomObject(1, 2));
    const auto b = testsupport::PlaceRoomObject(room, second.X, second.Y - 1, testsupport::PlainRoomObject(1, 2));
    // Switched off beforehand, so the refresh has to switch it on. The other object must go off,
    // because only the first option's mask is set.
    a->SetEnabled(false);
    PlayerProfile::Instance().UnlockedOptions = tables.GetOptionNodeMasks()[0];

    room.RefreshDecor();
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());

    PlayerProfile::Instance().UnlockedOptions = 0;
    room.Enter(0, 0, false);  // the base level refreshes on entry
    EXPECT_FALSE(a->IsEnabled());
}

}  // namespace
}  // namespace game

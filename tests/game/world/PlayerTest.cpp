/*
 * Checks what a Player takes over when it is built, what ResetState keeps or clears on a room
 * change, and how the player settles on the ground. The constructor reads the shared profile and
 * writes back to it, so a test must fill in the profile before it builds the player. The room
 * tests then set fields directly, call ResetState with a position, a room and an entry side, and
 * read the fields again. RoomWithSolidRows supplies rooms in which the distance to the ground is
 * known.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PlayerFixture.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ModifierRegistry.h"
#include "game/world/Weapon.h"

namespace game::playertest {
namespace {

constexpr std::int32_t Columns = CollisionBox::Columns;

// A room of the level whose tiles are empty but for solid rows.
Room RoomWithSolidRows(std::int32_t templateIndex, std::vector<std::int32_t> rows) {
    Room room(1, 0, 0);
    room.templateIndex = templateIndex;
    for (const std::int32_t row : rows) {
        for (std::int32_t c = 0; c < Columns; ++c) {
            // The grid is flat and stored row by row, so row 2 starts at index 2 * Columns.
            // Nothing here checks that a row lies inside the grid; callers must pass valid ones.
            room.TileGrid()[static_cast<std::size_t>(c + Columns * row)] = 32;
        }
    }
    return room;
}

TEST_F(PlayerTest, TheConstructorCarriesTheRunOn) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool savedRun;
        bool newRun;
        std::int32_t charges;
        float gauge;
    };
    // A run that goes on keeps its charges and its gauge (under this player's ceiling: 2 of 6 charges
    // missing allow a full interval of 1), although the floor holds no player yet.
    const Case cases[] = {
        {"first stage", 0, false, true, 6, 0.0f},  {"base level", 1, false, true, 6, 0.0f},
        {"guided level", 4, false, true, 0, 0.0f}, {"later stage", 2, false, false, 4, 0.5f},
        {"saved run", 3, true, false, 5, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetServices();
        testsupport::LoadItemWeapons({.count = 6, .amount = 2, .interval = 1.0f});
        profile.GameMode = c.level;
        // Values of a run in progress, which only the later stage keeps. The new runs get full
        // health, an empty gauge and 6 or 0 charges, while the saved run takes 3, 5 and 0.25 from
        // its snapshot, figures that differ from these so that their source shows.
        profile.Health = 4;
        profile.Level = 4;
        profile.Gauge = 0.5f;
        if (c.savedRun) {
            profile.HasSavedRun = true;
            RunSnapshot& snapshot = profile.Snapshot;
            snapshot.RoomX = snapshot.RoomY = 0;
            // Grids of one by one are enough for the room at 0, 0 that the snapshot names.
            snapshot.CellLayerA.emplace(1, 1);
            snapshot.CellLayerB.emplace(1, 1);
            snapshot.CellFlags.emplace(1, 1);
            snapshot.CellLayerC.emplace(1, 1);
            snapshot.CellContents.emplace(1, 1);
            snapshot.Health = 3;
            snapshot.MaxHealth = 10;
            snapshot.GameMode = c.level;
            snapshot.Level = 5;
            snapshot.Gauge = 0.25f;
            // The cases without a snapshot end with index 16 too, so one expectation below serves
            // them all.
            snapshot.SlotKind = 16;
        }
        ModifierRegistry::Instance().SetTimer(2.0f);

        // Built last, since the constructor takes health, charges and gauge from the profile and
        // snapshot prepared above.
        const Player player(50.0f, 60.0f);

        EXPECT_EQ(player.GetPosition(), fw::Vec2f(50.0f, 60.0f));
        EXPECT_EQ(player.ItemIndex(), 16);
        EXPECT_EQ(profile.Health, c.newRun ? profile.MaxHealth : (c.savedRun ? 3 : 4));
        EXPECT_EQ(profile.Level, c.charges);
        EXPECT_EQ(profile.Gauge, c.gauge);
        EXPECT_EQ(UiManager::Instance().Hud.ShownHealth, profile.Health);
        EXPECT_EQ(ModifierRegistry::Instance().GetRemainingFloorFactor(), 1.0f);
    }
}

TEST_F(PlayerTest, ANewPlayerStandsReadyWithItsTables) {
    const Player player(100.0f, 80.0f);
    EXPECT_EQ(player.GetPreviousPosition(), player.GetPosition());
    // The orb starts 8 units to the right of the player and 8 above: (100 + 8, 80 - 8).
    EXPECT_EQ(player.orbPosition, fw::Vec2f(108.0f, 72.0f));
    EXPECT_EQ(player.GetHitbox().Radius(), 5.0f);
    EXPECT_TRUE(player.IsStandingIdle());
    EXPECT_FALSE(player.IsHitFlashRunning());
    EXPECT_EQ(player.muzzleFlashFrame, -1);
    EXPECT_EQ(player.weapon->TemplateId(), -1) << "no weapon records are loaded";

    EXPECT_FALSE(player.animationFrames[3].has_value()) << "no animation uses index 3";
    for (std::size_t i = 0; i < player.animationFrames.size(); ++i) {
        // Index 3 is the single gap in the table, so code that looks up a frame strip has to allow
        // for an empty entry there.
        EXPECT_EQ(player.animationFrames[i].has_value(), i != 3) << i;
    }
    EXPECT_EQ(*player.animationFrames[20], MakeStrip(8, 32, 32, 1296, 96));
    EXPECT_EQ(*player.animationFrames[16], MakeStrip(2, 32, 32, 0, 400));
    EXPECT_EQ(player.orbFrames[15], fw::IntRect(432, 192, 16, 16));
    // Frames 15 and 16 lie on either side of a row break. Frame 15 is at x = 192 + 15 * 16 = 432,
    // and frame 16 goes back to x = 192, one row of 16 lower.
    EXPECT_EQ(player.orbFrames[16], fw::IntRect(192, 208, 16, 16));
    EXPECT_EQ(player.muzzleFlashFrames[11], fw::IntRect(2016, 656, 16, 64));
    EXPECT_EQ(player.muzzleFlashFrames[19], fw::IntRect(1952, 720, 16, 16));
    EXPECT_EQ(player.portalFrames[14], fw::IntRect(672, 800, 48, 48));
    EXPECT_EQ(player.orbIdleFrames[13], fw::IntRect(1072, 1520, 48, 32));
}

// A downward dash that crosses a top door runs on to the ground at the dash's speed (80 units per
// 0.1 s), at least one full dash long.
TEST_F(PlayerTest, ADownwardDashCarriesIntoTheRoomBelow) {
    struct Case {
        const char* name;
        fw::Vec2f at;
        std::int32_t side;
        float directionY;
        float distance;
        float duration;
    };
    // Row 0 under a box whose bottom is at -6 is 30 away; row 23 under a box whose bottom is at 12 is
    // 200 away.
    const Case cases[] = {
        {"short fall", {100.0f, -14.0f}, 4, 1.0f, 80.0f, 0.1f},
        {"long fall", {100.0f, 4.0f}, 4, 1.0f, 200.0f, 0.25f},
        {"side door", {100.0f, 4.0f}, 1, 1.0f, 50.0f, 0.3f},
        {"slanted dash", {100.0f, 4.0f}, 4, 0.9f, 50.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The short fall starts above the room at y = -14 and meets row 0; the other cases use row
        // 23.
        Room room = RoomWithSolidRows(0, {c.at.Y < 0.0f ? 0 : 23});
        Player player(0.0f, 0.0f);
        player.dashTimer = 0.3f;
        player.dashDuration = 0.3f;
        player.dashDistance = 50.0f;
        // The carry needs a dash straight down. At 0.9 the slanted case enters by the same side 4
        // and keeps its 50 units and 0.3 seconds.
        player.dashDirection = {0.0f, c.directionY};

        player.ResetState(c.at, &room, c.side);

        // The speed is 80 / 0.1 = 800 units a second. The fall of 30 is raised to the minimum of
        // 80, which takes 0.1 seconds; the fall of 200 takes 200 / 800 = 0.25. Timer and duration
        // get the same value, so the carried dash starts from its beginning.
        EXPECT_EQ(player.dashDistance, c.distance);
        EXPECT_FLOAT_EQ(player.dashDuration, c.duration);
        EXPECT_FLOAT_EQ(player.dashTimer, c.duration);
    }

    // Without a room nothing is carried.
    Player player(0.0f, 0.0f);
    player.dashTimer = 0.3f;
    player.dashDirection = {0.0f, 1.0f};
    player.ResetState({100.0f, 4.0f}, nullptr, 4);
    // This player's distance was not set by the test, so 80 is the one it was built with.
    EXPECT_EQ(player.dashDistance, 80.0f);
    EXPECT_EQ(player.dashTimer, 0.3f);
}

TEST_F(PlayerTest, ARoomChangeEndsTheWallHoldAndClearsTheRoomState) {
    Room room = RoomWithSolidRows(0, {29});
    Player player(0.0f, 0.0f);
    // State 3 is the wall hold. Both fields are set, because a room change has to take the
    // previous state out of the hold as well.
    player.state = player.previousState = 3;
    player.wallSide = -1.0f;
    player.facing = 1;
    // These fields are given values other than their cleared ones, so that the checks below can
    // tell a reset from a field that was untouched.
    player.portalState = 2;
    player.zoneUpgrade = player.zoneStandSpot = player.verticalExit = true;
    player.nearInteractive = true;
    player.hazardTimer = player.doorBreakTimer = player.liftBlend = 1.0f;
    player.liftDirection = {0.0f, 1.0f};

    player.ResetState({30.0f, 40.0f}, &room, 2);

    EXPECT_EQ(player.state, 2);
    EXPECT_EQ(player.previousState, 2);
    EXPECT_EQ(player.wallSide, 0.0f);
    EXPECT_EQ(player.GetPosition(), fw::Vec2f(30.0f, 40.0f));
    EXPECT_EQ(player.GetPreviousPosition(), fw::Vec2f(30.0f, 40.0f));
    // Facing 1 is left, so the orb is on the other side than for a new player: (30 - 8, 40 - 8).
    EXPECT_EQ(player.orbPosition, fw::Vec2f(22.0f, 32.0f)) << "the orb floats behind a player facing left";
    EXPECT_FALSE(player.IsPortalActive());
    EXPECT_FALSE(player.IsInZoneUpgrade());
    EXPECT_FALSE(player.IsInZoneStandSpot());
    EXPECT_FALSE(player.GetVerticalExit());
    EXPECT_EQ(player.hazardTimer, 0.0f);
    EXPECT_EQ(player.doorBreakTimer, 0.0f);
    EXPECT_EQ(player.liftBlend, 0.0f);
    EXPECT_EQ(player.liftDirection, fw::Vec2f::Zero);
    EXPECT_TRUE(player.IsNearInteractive()) << "left for the next update to decide";
    EXPECT_EQ(EffectsManager::Instance().Layer(1).Count(), 0) << "only the base level places the player";
}

TEST_F(PlayerTest, TheBaseLevelPlacesThePlayerOnTheGroundOrOnTheLift) {
    // The landing mark is effect 44, so the table needs 45 entries, 0 to 44.
    LoadEffects(45);
    // Column 21 is solid from row 25 down: its ground top is at 200.
    Room plain = RoomWithSolidRows(0, {25, 26, 27, 28, 29});
    // Same tiles as the plain room: the template index 2 alone makes it the lift room.
    Room lift = RoomWithSolidRows(2, {25, 26, 27, 28, 29});
    struct Case {
        const char* name;
        Room* room;
        std::int32_t side;
        fw::Vec2f expected;
        bool landed;
        bool lifted;
    };
    // Entering by the right door moves x from 350 to 336 and puts the player at y = 200 - 8 = 192.
    // A floor start in the plain room leaves the position alone, while the lift room puts the
    // player at (336, 20) whatever the side.
    const Case cases[] = {
        {"door at the right edge", &plain, 2, {336.0f, 192.0f}, true, false},
        {"floor start", &plain, 0, {350.0f, 100.0f}, false, false},
        {"lift room through a side", &lift, 2, {336.0f, 20.0f}, false, true},
        {"lift room at floor start", &lift, 0, {336.0f, 20.0f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsManager::Instance().ClearAll();
        profile.GameMode = 1;
        Player player(0.0f, 0.0f);
        // A new player starts out standing, so without this IsOnGround would be true even in the
        // cases that place nobody on the ground.
        player.state = player.previousState = 2;

        player.ResetState({350.0f, 100.0f}, c.room, c.side);

        EXPECT_EQ(player.GetPosition(), c.expected);
        EXPECT_EQ(player.IsOnGround(), c.landed);
        EXPECT_EQ(player.liftBlend, c.lifted ? 2.0f : 0.0f);
        EXPECT_EQ(player.liftDirection, c.lifted ? fw::Vec2f(0.0f, 1.0f) : fw::Vec2f::Zero);
        const EffectPool& layer = EffectsManager::Instance().Layer(1);
        // This has to be an ASSERT, because At(0) below needs an effect to be there.
        ASSERT_EQ(layer.Count(), c.landed ? 1 : 0);
        if (c.landed) {
            EXPECT_EQ(layer.At(0).definition, &EffectDatabase::Instance().Get(44));
            // The mark lies 4 units below the player's y of 192.
            EXPECT_EQ(layer.At(0).position, fw::Vec2f(336.0f, 196.0f));
        }
    }
}

TEST_F(PlayerTest, SettingOnTheGroundTruncatesAndDropsToTheFirstSolidRow) {
    const Room room = RoomWithSolidRows(0, {29});
    Player player(0.0f, 0.0f);
    player.position = {100.0f, 100.7f};
    player.ResolveRoomCollision(room.TileGrid());
    // Feet at 108 start in row 13; row 29 lies 8 x 16 + 24 = 152 below: 100 + 152 - 32.
    EXPECT_EQ(player.GetPosition(), fw::Vec2f(100.0f, 220.0f));
    // The orb moves along with the player and keeps its offset of 8 right and 8 up.
    EXPECT_EQ(player.orbPosition, fw::Vec2f(108.0f, 212.0f));

    // The feet are now at 228, in row 28, and row 29 lies 8 x 1 + 24 = 32 below. Taking off the
    // same 32 leaves nothing to move, so a repeated call is harmless.
    player.ResolveRoomCollision(room.TileGrid());
    EXPECT_EQ(player.GetPosition(), fw::Vec2f(100.0f, 220.0f)) << "a player on solid ground stays";
}

TEST_F(PlayerTest, NegativeCoordinatesClampToTheOrigin) {
    struct Case {
        fw::Vec2f from;
        fw::Vec2f to;
    };
    // The axes are clamped separately: an x of -3 becomes 0 while its y of 5 stays, and a point
    // with no negative part is left as it is.
    for (const Case& c :
         {Case{{-3.0f, 5.0f}, {0.0f, 5.0f}}, Case{{4.0f, -0.5f}, {4.0f, 0.0f}}, Case{{7.0f, 8.0f}, {7.0f, 8.0f}}}) {
        Player player(0.0f, 0.0f);
        player.position = c.from;
        player.ClampPositionToOrigin();
        EXPECT_EQ(player.GetPosition(), c.to);
    }
}

TEST_F(PlayerTest, LoopSoundsThatAreGoneBecomeEmpty) {
    Player player(0.0f, 0.0f);
    // No loop sound is started here. Validation comes first, and pausing and resuming must then
    // cope with the empty handles it leaves.
    player.ValidateSoundHandles();
    player.PauseLoopSounds();
    player.ResumeLoopSounds();
    EXPECT_EQ(player.loopSoundA, FmodEventInstanceHandle::Empty);
    EXPECT_EQ(player.loopSoundB, FmodEventInstanceHandle::Empty);
}

TEST_F(PlayerTest, TheSeatAndDeviceStates) {
    Player player(0.0f, 0.0f);
    player.HideInDevice();
    EXPECT_TRUE(player.IsPortalActive());
    player.ClearPortalState();
    EXPECT_FALSE(player.IsPortalActive());
    player.portalState = 3;
    // A room change ends the portal state even when no room is given.
    player.ResetState({0.0f, 0.0f}, nullptr, 0);
    EXPECT_FALSE(player.IsPortalActive());
}

}  // namespace
}  // namespace game::playertest

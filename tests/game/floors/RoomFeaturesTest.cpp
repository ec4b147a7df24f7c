/*
 * Checks the special features of a room: the secret spot (feature B), the landmark (feature A) and
 * the chest (feature C), with what they give out. Placing one is a search over the tiles, so those
 * tests cut a hollow into a solid room and look at the cell chosen. Giving goes through
 * RevealFeatureB, or through ActivateChest, OpenChest and DropReward, and ends in the room's
 * object list or the shared pickup ring. What is still due is read from the profile, which a test
 * has to set up before the call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PickupPool.h"
#include "tests/support/game/EffectWorldScope.h"
#include "tests/support/game/RoomObjectPlacer.h"

namespace game {
namespace {

// The profile on a level with a collectible still to find, the pickups and the objects' sounds
// quiet; everything is put back afterwards.
class RoomFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GameMode = 0;
        // Without this flag a plain room on level 0 gets no spot, and Reset has just put the
        // profile back to its defaults.
        profile.SetCollectiblesFlag();
        InteractiveObject::SetSoundPlayer([](std::int32_t) {});
    }
    void TearDown() override {
        // The sound player is static, so it has to be taken back for the tests that follow.
        InteractiveObject::SetSoundPlayer(nullptr);
        Reset();
    }
    static void Reset() {
        // An empty ring lets a test count pickups from zero.
        PickupPool::Instance().Ring().CollectAll();
        PlayerProfile::Instance().ResetToDefaults();
        Floor::Instance().combatStarted = false;
    }

    // A solid room with one empty area of 6 x height tiles whose top-left tile is (x, y); the row
    // below it is solid ground.
    static Room SolidRoomWithHollow(std::int32_t x, std::int32_t y, std::int32_t height) {
        // The tile value 32 fills the room and 0 is empty, so the hollow is the only place a
        // search can find. Its width is always 6 tiles; a height of 4 is enough for the secret
        // spot, while the landmark needs 6.
        Room room(0, 0, 32);
        for (std::int32_t dy = 0; dy < height; ++dy) {
            for (std::int32_t dx = 0; dx < 6; ++dx) {
                room.SetTile(x + dx, y + dy, 0);
            }
        }
        return room;
    }

    // Arrivals and the chest show effects of these types.
    testsupport::EffectWorldScope effects_{testsupport::EffectWorldScope::NumberedTypes(140)};

    // Keeps the ring's own order from At(0) on, because the reward test compares it with the order
    // in which the pieces are paid.
    static std::vector<std::int32_t> PickupKinds() {
        const PickupRing& ring = PickupPool::Instance().Ring();
        std::vector<std::int32_t> kinds;
        for (std::int32_t i = 0; i < ring.Count(); ++i) {
            kinds.push_back(ring.At(i).Kind());
        }
        return kinds;
    }
};

TEST_F(RoomFeaturesTest, OnTheBaseLevelEveryRoomHasItsSpotAtTheSamePlaceAndRevealingItDoesNothing) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 1;
    // On this level the spot's kind comes from this profile field; the plain rooms on other levels
    // get kind 1.
    profile.LevelOneSpotKind = 3;
    for (const std::uint8_t kind : {0, 1, 5}) {
        Room room(1, 0, 32);  // no empty area anywhere
        room.kind = kind;
        // A uint8_t would be streamed as a character, so it is turned into an int to print as a
        // number.
        EXPECT_TRUE(room.PlaceFeatureB()) << int{kind};
        EXPECT_EQ(room.FeatureBCellX(), 36);
        EXPECT_EQ(room.FeatureBCellY(), 22);
        EXPECT_EQ(room.FeatureBKind(), 3);
        room.RevealFeatureB(0.0f, -1.0f);
        EXPECT_EQ(room.FeatureBKind(), 3) << "the base level's spot stays as it is";
        EXPECT_FALSE(room.Objects().has_value());
    }
}

TEST_F(RoomFeaturesTest, TheSecretSpotTakesTheOnlyEmptyAreaAboveGroundUnlessADoorGapOrAHazardIsBeside) {
    struct Case {
        std::string name;
        std::optional<fw::IntPoint2> bottomDoor;
        bool hazard;
        bool placed;
    };
    // The hollow spans tiles 10..15 with its ground on row 24, which is the row of a door at cell row 12.
    const std::vector<Case> cases = {
        {"no door", std::nullopt, false, true},
        {"gap starting on the hollow's left tile", fw::IntPoint2{5, 12}, false, false},
        {"gap reaching the hollow's left tile", fw::IntPoint2{2, 12}, false, false},
        {"gap starting at the tile past the hollow", fw::IntPoint2{8, 12}, false, false},
        {"gap ending two tiles left of the hollow", fw::IntPoint2{1, 12}, false, true},
        {"door gap on another row", fw::IntPoint2{5, 13}, false, true},
        {"a hazard among the 3x3 cells", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        Room room = SolidRoomWithHollow(10, 20, 4);
        if (c.bottomDoor) {
            room.SetBottomDoorCell(*c.bottomDoor);
        }
        if (c.hazard) {
            SpriteAnimationDefinition trap = testsupport::PlainRoomObject(1, 1);
            // The first cue frame is what turns the plain object into a hazard for this test.
            trap.cueFirstFrame = 0;
            // Tile (10, 20) is cell (5, 10), so the 3 x 3 cells run from (5, 10) to (7, 12). The
            // trap sits in their far corner, level with the ground.
            testsupport::PlaceRoomObject(room, 7, 12, trap);
        }
        // Starts without a cell, so that (10, 20) can only come from the search.
        room.SetFeatureBCell(-1, -1);
        ASSERT_EQ(room.PlaceFeatureB(), c.placed) << c.name;
        if (c.placed) {
            EXPECT_EQ(room.FeatureBCellX(), 10) << c.name;
            EXPECT_EQ(room.FeatureBCellY(), 20) << c.name;
            EXPECT_EQ(room.FeatureBKind(), 1) << c.name;
            // A new spot begins with a rest of 1 to 5 s before its animation runs.
            EXPECT_GE(room.featureBDelay, 1.0f);
            EXPECT_LE(room.featureBDelay, 5.0f);
        } else {
            EXPECT_EQ(room.FeatureBCellX(), -1) << c.name;
            EXPECT_EQ(room.FeatureBKind(), 0) << c.name;
        }
    }
}

TEST_F(RoomFeaturesTest, NoSpotWhereTheLevelHasNothingLeftToHideOrTheRoomIsNotPlain) {
    struct Case {
        std::string name;
        std::int32_t level;
        std::uint8_t kind;
        std::uint32_t collectibles;
        bool secrets;
    };
    // 0x842 is bits 1, 6 and 11, the three collectibles of level 2. The start room is refused for
    // its kind, although its level still has collectibles to find.
    const std::vector<Case> cases = {
        {"all three bits of level 2 found", 2, 0, 0x842, true},
        {"a level without collectibles", 4, 0, 0, true},
        {"the secrets not shown yet", 0, 0, 0, false},
        {"a start room", 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        // SetUp has already set the collectibles flag and one case needs it off, so each case
        // starts again from the defaults.
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GameMode = c.level;
        profile.CollectibleBits = c.collectibles;
        if (c.secrets) {
            profile.SetCollectiblesFlag();
        }
        Room room = SolidRoomWithHollow(10, 20, 4);
        room.kind = c.kind;
        room.SetFeatureBCell(10, 20);  // even a spot already placed goes
        room.featureBKind = 1;
        EXPECT_FALSE(room.PlaceFeatureB()) << c.name;
        EXPECT_EQ(room.FeatureBCellX(), -1) << c.name;
        EXPECT_EQ(room.FeatureBKind(), 0) << c.name;
    }
    // Two of level 2's bits found: the third is still due.
    PlayerProfile::Instance().GameMode = 2;
    // 0x840 is 0x842 without bit 1, so one collectible of level 2 is still missing.
    PlayerProfile::Instance().CollectibleBits = 0x840;
    PlayerProfile::Instance().SetCollectiblesFlag();
    Room room = SolidRoomWithHollow(10, 20, 4);
    EXPECT_TRUE(room.PlaceFeatureB());
}

TEST_F(RoomFeaturesTest, TheLandmarkNeedsASixBySixAreaInAPlainRoom) {
    // Four rows are enough for the secret spot, but not for the landmark.
    Room tooLow = SolidRoomWithHollow(20, 10, 4);
    EXPECT_FALSE(tooLow.PlaceFeatureA());
    EXPECT_FALSE(tooLow.HasFeatureCellA());

    Room room = SolidRoomWithHollow(20, 10, 6);
    ASSERT_TRUE(room.PlaceFeatureA());
    EXPECT_EQ(room.FeatureACellX(), 20);
    EXPECT_EQ(room.FeatureACellY(), 10);

    // The cell found above is still set, so refusing the room also has to clear it.
    room.kind = 2;
    EXPECT_FALSE(room.PlaceFeatureA());
    EXPECT_FALSE(room.HasFeatureCellA());
}

TEST_F(RoomFeaturesTest, RevealingTheSpotDropsTheFirstSecretAndTheDueCollectibleAfterTheObjectsThere) {
    struct Case {
        std::string name;
        bool secretFound;
        std::uint32_t collectibles;
        std::vector<std::int32_t> newKinds;
    };
    // 0x421 is bits 0, 5 and 10, the three collectibles of level 0. Kind 35 is the first secret's
    // object and kind 34 the collectible's; when both are due, 35 goes into the list first.
    const std::vector<Case> cases = {
        {"first secret and a collectible", false, 0, {35, 34}},
        {"first secret, collectibles complete", false, 0x421, {35}},
        {"collectible only", true, 0, {34}},
        {"nothing to give", true, 0x421, {}},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = 0;
        profile.SetCollectiblesFlag();
        profile.CollectibleBits = c.collectibles;
        if (c.secretFound) {
            profile.SetSecretFound();
        }
        Room room(0, 0, 0);
        room.SetFeatureBCell(10, 20);
        room.featureBKind = 1;
        // A frame in the middle of the run, so that the return to 0 can be seen.
        room.featureBFrame = 4;
        // One object is already there. The new ones must be added behind it, so that existing
        // indexes stay valid.
        room.objects.emplace();
        room.objects->push_back(std::make_unique<InteractiveObject>(7, InteractiveObject::PresentState, 0, false,
                                                                    50.0f, 60.0f));
        room.RevealFeatureB(0.0f, -1.0f);
        EXPECT_EQ(room.FeatureBKind(), 0) << c.name;
        EXPECT_EQ(room.featureBFrame, 0) << c.name;
        ASSERT_EQ(room.objects->size(), 1 + c.newKinds.size()) << c.name;
        EXPECT_EQ((*room.objects)[0]->Kind(), 7) << "the old object keeps its place";
        for (std::size_t i = 0; i < c.newKinds.size(); ++i) {
            const InteractiveObject& object = *(*room.objects)[i + 1];
            EXPECT_EQ(object.Kind(), c.newKinds[i]) << c.name;
            // The point fits 8 units to a tile: tile (10, 20) starts at (80, 160), and the middle
            // of a 6 x 4 tile area there is (80 + 24, 160 + 16).
            EXPECT_EQ(object.Position(), (fw::Vec2f{104.0f, 176.0f})) << c.name;
            // The direction passed in is (0, -1), so a speed of 100 gives -100, which is upwards.
            EXPECT_FLOAT_EQ(object.velocity.Y, -100.0f) << c.name;
            // Kind 35 starts 0.15 s late, even when it is the only new object; kind 34 starts at
            // once.
            EXPECT_FLOAT_EQ(object.countdown, c.newKinds[i] == 35 ? 0.15f : 0.0f) << c.name;
        }
        // The first reveal set the spot's kind to 0, so the second one finds nothing to give.
        room.RevealFeatureB(0.0f, -1.0f);
        EXPECT_EQ(room.objects->size(), 1 + c.newKinds.size()) << "a revealed spot gives once: " << c.name;
    }
}

TEST_F(RoomFeaturesTest, DroppingTheRewardPaysInTheLargestPiecesAndAlwaysAddsTwoOrThreeSmallOnes) {
    struct Case {
        std::string name;
        std::int32_t remaining;
        std::int32_t n;
        std::vector<std::int32_t> paid;  // kinds, before the small change
        std::int32_t left;
    };
    // A count of 0 pays all that remains. The cases show what a piece is worth: kind 0 pays 1,
    // kind 1 pays 2 and kind 4 pays 25, which leaves 10 for kind 3. So 38 is paid as 25, 10, 2 and
    // 1. The small pieces added at the end are not taken from the reward: 100 less 1 leaves 99,
    // however many of them fall.
    const std::vector<Case> cases = {
        {"nothing left", 0, 0, {}, 0},
        {"all of 38", 38, 0, {4, 3, 1, 0}, 0},
        {"two of 100", 100, 2, {1}, 98},
        {"one of 100", 100, 1, {0}, 99},
        {"fifty of 60", 60, 50, {4, 4}, 10},
    };
    for (const Case& c : cases) {
        PickupPool::Instance().Ring().CollectAll();
        Room room(0, 0, 0);
        room.featureCCell = {9, 5};
        room.rewardRemaining = c.remaining;
        room.DropReward(c.n);
        const std::vector<std::int32_t> kinds = PickupKinds();
        // This has to stop the test on failure, because the range built below reads paid.size()
        // entries and must not run past the end.
        ASSERT_GE(kinds.size(), c.paid.size() + 2) << c.name;
        ASSERT_LE(kinds.size(), c.paid.size() + 3) << c.name;
        EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(c.paid.size())),
                  c.paid)
            << c.name;
        for (std::size_t i = c.paid.size(); i < kinds.size(); ++i) {
            EXPECT_EQ(kinds[i], 0) << c.name;
        }
        for (std::int32_t i = 0; i < PickupPool::Instance().Ring().Count(); ++i) {
            // The point fits a chest of 3 x 2 cells with 16 units to a cell: (9 + 1.5) * 16 = 168
            // and (5 + 1) * 16 = 96, the middle of the chest.
            EXPECT_EQ(PickupPool::Instance().Ring().At(i).LaunchOrigin(), (fw::Vec2f{168.0f, 96.0f})) << c.name;
        }
        EXPECT_EQ(room.rewardRemaining, c.left) << c.name;
    }
}

TEST_F(RoomFeaturesTest, OpeningTheChestDropsItsWaitingObjectsOneByOneAndStartsTheReward) {
    Room room(0, 0, 0);
    room.kind = 8;
    room.featureCCell = {9, 5};
    room.chestState = 2;
    room.chestFrame = 3;
    room.objects.emplace();
    for (std::int32_t i = 0; i < 4; ++i) {
        // Objects 0, 1 and 3 are waiting and object 2 is already taken. With the null added after
        // the loop, OpenChest meets two sorts of entry it must pass over.
        room.objects->push_back(std::make_unique<InteractiveObject>(10 + i, i == 2 ? InteractiveObject::FinishedState
                                                                                  : InteractiveObject::WaitingState,
                                                                    0, true, 0.0f, 0.0f));
    }
    room.objects->push_back(nullptr);
    room.OpenChest();
    EXPECT_EQ(room.chestState, 3);
    EXPECT_EQ(room.chestFrame, 0);
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        const InteractiveObject& object = *(*room.objects)[i];
        EXPECT_EQ(object.Position(), (fw::Vec2f{168.0f, 96.0f})) << i;
        // The delay follows the place in the list, not the number launched: object 3 waits 0.45 s
        // although object 2 was passed over.
        EXPECT_FLOAT_EQ(object.countdown, 0.15f * static_cast<float>(i)) << i;
        // The bound fits a speed of 100: at 45 degrees from straight up, 70.7 of it still points
        // upwards.
        EXPECT_LT(object.velocity.Y, -70.0f) << "out of the top, within 45 degrees: " << i;
    }
    EXPECT_EQ((*room.objects)[2]->Position(), fw::Vec2f::Zero) << "a taken object stays where it is";
    // Read while the profile has its defaults, before the selections further down change what a
    // chest pays.
    const std::int32_t amount = ConstantTables::Instance().GetModeBaseAmount();
    EXPECT_EQ(room.rewardRemaining, amount);
    // When there is an amount to pay, the reward waits 0.75 s here; the chest without objects
    // below waits only 0.01 s for the same amount.
    EXPECT_FLOAT_EQ(room.rewardCountdown, amount > 0 ? 0.75f : 0.01f);

    // A chest without objects still pours its currency: the countdown has to run for the drops.
    Room bare(0, 0, 0);
    bare.featureCCell = {9, 5};
    bare.OpenChest();
    EXPECT_EQ(bare.rewardRemaining, amount);
    EXPECT_FLOAT_EQ(bare.rewardCountdown, 0.01f);

    // Nothing to pay out: a short countdown that still drops the small change.
    PlayerProfile::Instance().SelectionsActive = true;
    PlayerProfile::Instance().OptionSelection2 = 2;
    Room empty(0, 0, 0);
    empty.featureCCell = {9, 5};
    empty.OpenChest();
    EXPECT_EQ(empty.rewardRemaining, 0);
    EXPECT_FLOAT_EQ(empty.rewardCountdown, 0.01f);
}

TEST_F(RoomFeaturesTest, WakingTheChestLocksTheDoorsStartsTheFightAndShowsItsEffect) {
    Room room(0, 0, 0);
    room.kind = 8;
    room.featureCCell = {9, 5};
    room.chestState = 0;
    room.SetLeftDoorCell({0, 6});
    room.SetTopDoorCell({9, 0});
    // Both doors start open, so a locked door afterwards can only come from ActivateChest.
    room.doorLeft.Open(true);
    room.doorTop.Open(true);
    ASSERT_TRUE(room.IsCleared()) << "a dormant chest holds the fight back";
    room.ActivateChest();
    EXPECT_EQ(room.chestState, 1);
    EXPECT_TRUE(room.AnyDoorLocked());
    // SetUp set this to false, so it was ActivateChest that started the fight.
    EXPECT_TRUE(Floor::Instance().combatStarted);
    const EffectPool& world = EffectsManager::Instance().Layer(1);
    // Layer 1 holds just the chest's effect, which stands at the middle of the chest.
    ASSERT_EQ(world.Count(), 1);
    EXPECT_EQ(world.At(0).position, (fw::Vec2f{168.0f, 96.0f}));
}

}  // namespace
}  // namespace game

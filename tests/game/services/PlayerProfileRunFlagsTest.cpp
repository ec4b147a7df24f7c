/*
 * Tests what PlayerProfile::ApplyRunFlag does for single run flags: the numbering of grants, and
 * the effects on health, currency, pickups, floor, weapon and slots. Most tests set fields on a
 * profile, grant one flag and compare fields afterwards; some also read the HUD, the pickup ring
 * or the modifier registry. Those last are shared singletons, so the fixture resets what it
 * touches before and after each test, and tests that change other shared fields put them back
 * themselves. Reward rules read whichever profile was last given to ConstantTables, which matters
 * wherever a test builds a second profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "tests/support/game/ItemWeapons.h"

namespace game {
namespace {

// The one is 64 bits wide before the shift because flags go up to 44, beyond what an int can hold.
// The argument must stay within 0 to 63, or the shift is undefined.
constexpr std::uint64_t Flag(std::int32_t n) { return std::uint64_t{1} << n; }

// Empties the pickup ring without leaving its credit in the shared profile.
void EmptyPickups() {
    PlayerProfile& shared = PlayerProfile::Instance();
    const std::int32_t currency = shared.Currency;
    PickupPool::Instance().CollectAll();
    shared.Currency = currency;
}

// A profile in a run; the reward rules draw from a seeded source and read this profile.
class PlayerProfileRunFlags : public ::testing::Test {
protected:
    PlayerProfileRunFlags() {
        profile.MaxHealth = 10;
        profile.Health = 10;
        // The rule sources keep the addresses of the fixture's own members, so they hold only as
        // long as the fixture lives. The destructor has to replace them.
        ConstantTables::Instance().SetRuleSources({&profile, &random, nullptr, {}});
        EmptyPickups();
        UiManager::Instance().Hud.HighlightedSlot = -1;
    }
    ~PlayerProfileRunFlags() override {
        // A destructor body runs before the members are destroyed, so the rules let go of profile
        // and random while both still exist.
        ConstantTables::Instance().SetRuleSources({});
        testsupport::ClearItemWeapons();
        EmptyPickups();
        // The full-restore test hands Floor a Player that is local to the test body, so the
        // pointer must not be carried into the next test.
        Floor::Instance().SetPlayer(nullptr);
    }

    // Grants on the fixture's profile with no room grid and no floor map. Tests that need either,
    // or another profile, call ApplyRunFlag directly.
    void Grant(std::uint64_t mask, Player* with = nullptr, bool fromKind6Room = false) {
        profile.ApplyRunFlag(mask, nullptr, nullptr, with, fromKind6Room);
    }

    PlayerProfile profile;
    RandomSource random{1234};
    Player player{0.0f, 0.0f};
};

// Levels record the order of grants, with -1 for a flag not held. Flag 12 gets 0, flag 3 gets 1,
// and the second grant of 12 moves it to 2; flag 3 keeps its 1, so the numbers then have a gap at
// 0. After a clear the numbering starts at 0 again.
TEST_F(PlayerProfileRunFlags, GrantsAreNumberedInOrderAndAGrantAgainComesLast) {
    const std::vector<std::int32_t> none(45, -1);
    ASSERT_EQ(profile.GetRunFlagLevels(), none);

    Grant(Flag(12));
    Grant(Flag(3));
    Grant(Flag(12));

    std::vector<std::int32_t> expected = none;
    expected[12] = 2;
    expected[3] = 1;
    EXPECT_EQ(profile.GetRunFlagLevels(), expected);
    EXPECT_EQ(profile.GetRunFlags(), Flag(12) | Flag(3));
    EXPECT_TRUE(profile.HasRunFlag12());
    EXPECT_TRUE(profile.HasRunFlag3());
    EXPECT_FALSE(profile.HasRunFlag44());
    EXPECT_TRUE(profile.RunConditionB);

    profile.ClearRunFlags();
    EXPECT_EQ(profile.GetRunFlags(), 0u);
    EXPECT_EQ(profile.GetRunFlagLevels(), none);
    Grant(Flag(44));
    EXPECT_TRUE(profile.HasRunFlag44());
    EXPECT_EQ(profile.GetRunFlagLevels()[44], 0);
}

TEST_F(PlayerProfileRunFlags, MasksOutsideTheFortyFiveFlagsGrantNothing) {
    profile.CarriedRunFlag = Flag(40);
    // The last mask joins a valid bit with bit 45: one bit out of range rejects the whole mask, so
    // flag 2 is not granted either. A rejected mask also leaves RunConditionB and the carried flag
    // untouched.
    for (const std::uint64_t mask : {std::uint64_t{0}, Flag(45), Flag(63), Flag(45) | Flag(2)}) {
        Grant(mask);
        EXPECT_EQ(profile.GetRunFlags(), 0u) << mask;
        EXPECT_EQ(profile.GetRunFlagLevels(), std::vector<std::int32_t>(45, -1)) << mask;
        EXPECT_FALSE(profile.RunConditionB) << mask;
        EXPECT_EQ(profile.CarriedRunFlag, Flag(40)) << mask;
    }
}

// The last argument of the grant decides. With true the carried flag 40 survives the grant of flag
// 12; with false a grant of the unrelated flag 20 clears it.
TEST_F(PlayerProfileRunFlags, TheCarriedFlagIsKeptOnlyByGrantsInDeviceRooms) {
    profile.CarriedRunFlag = Flag(40);
    Grant(Flag(12), nullptr, true);
    EXPECT_EQ(profile.CarriedRunFlag, Flag(40));
    Grant(Flag(20), nullptr, false);
    EXPECT_EQ(profile.CarriedRunFlag, 0u);
}

TEST_F(PlayerProfileRunFlags, AGrantAfterRestoringAShortStoredOrderStaysWithinTheLevels) {
    // The stored list has two entries, yet flag 44 needs index 44. The list must therefore be back
    // at 45 entries by the time the level is written, and the new grant gets 2, the number after
    // the stored 0 and 1.
    profile.Snapshot.RunFlagLevels = {0, 1};
    profile.Snapshot.RunFlags = Flag(0) | Flag(1);
    profile.RestoreRunSnapshot();

    Grant(Flag(44));

    EXPECT_EQ(profile.GetRunFlagLevels().size(), 45u);
    EXPECT_EQ(profile.GetRunFlagLevels()[44], 2);
}

TEST_F(PlayerProfileRunFlags, HealthReductionsLowerTheMaximumToAtLeastOne) {
    struct Case {
        std::int32_t flag;
        std::int32_t maxHealth;
        std::int32_t health;
        std::int32_t expectedMax;
        std::int32_t expectedHealth;
    };
    // Flags 36 and 42 leave half the maximum, rounded up (7 to 4, 9 to 5), and flag 40 a third,
    // rounded up (7 to 3, 20 to 7). A maximum of 0 or -3 ends at 1. Health is only cut down to the
    // new maximum: 3 of 7 stays 3 of 4, and 0 stays 0.
    const Case cases[] = {
        {36, 7, 6, 4, 4},  {36, 7, 3, 4, 3},   {36, 1, 1, 1, 1},  {36, 0, 0, 1, 0}, {36, -3, 0, 1, 0},
        {40, 7, 7, 3, 3},  {40, 20, 20, 7, 7}, {42, 8, 2, 4, 2},  {42, 9, 9, 5, 5},
    };
    for (const Case& c : cases) {
        PlayerProfile p;
        p.MaxHealth = c.maxHealth;
        p.Health = c.health;
        // A value no case expects, so that a matching ShownHealth proves this grant updated the
        // HUD, even where health itself does not change.
        UiManager::Instance().SetShownHealth(-99);
        p.ApplyRunFlag(Flag(c.flag), nullptr, nullptr, nullptr, false);
        const std::string name = "flag " + std::to_string(c.flag) + " at " + std::to_string(c.maxHealth);
        EXPECT_EQ(p.MaxHealth, c.expectedMax) << name;
        EXPECT_EQ(p.Health, c.expectedHealth) << name;
        EXPECT_EQ(UiManager::Instance().Hud.ShownHealth, c.expectedHealth) << name;
    }
}

TEST_F(PlayerProfileRunFlags, AThirdMoreHealthStopsTheMaximumAtTwenty) {
    struct Case {
        std::int32_t maxHealth;
        std::int32_t health;
        std::int32_t expectedMax;
        std::int32_t expectedHealth;
    };
    // The gain is a third of the old maximum, rounded down, and health gets all of it even when
    // the maximum is capped. At 10 of 19 the gain is 6: the maximum stops at 20 instead of 25,
    // health becomes 16. With a maximum of 2 the gain is 0.
    for (const Case& c : {Case{19, 10, 20, 16}, Case{19, 19, 20, 20}, Case{9, 9, 12, 12}, Case{2, 1, 2, 1}}) {
        profile.MaxHealth = c.maxHealth;
        profile.Health = c.health;
        Grant(Flag(13));
        EXPECT_EQ(profile.MaxHealth, c.expectedMax) << c.maxHealth;
        EXPECT_EQ(profile.Health, c.expectedHealth) << c.maxHealth;
    }
}

TEST_F(PlayerProfileRunFlags, TreasureScattersATenthOfTheOptionCostsBelowThePlayer) {
    const ConstantTables& tables = ConstantTables::Instance();
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < 30; ++i) {
        total += tables.LookupBitValue(i);
    }
    // With a total below 20 the second case would also expect a single pickup or none, and the two
    // cases could not be told apart.
    ASSERT_GE(total / 10, 2) << "the balance data's options cost enough for several pickups";
    struct Case {
        std::uint32_t unlocked;
        std::int32_t pickups;
    };
    // Options 30 and 31 are not among the paid ones; with none bought one pickup still comes.
    for (const Case& c : {Case{0u, 1}, Case{0xFFFF'FFFFu, total / 10}}) {
        EmptyPickups();
        profile.UnlockedOptions = c.unlocked;
        player.position = fw::Vec2f(120.0f, 64.0f);
        // A copy of the shared generator, taken just before the grant, so that it yields the same
        // draws the launches will use. Those come from the shared source, not from the fixture's
        // seeded one.
        TinyMt32Generator replay = RandomSource::Instance().Generator();

        Grant(Flag(3), &player);

        const PickupRing& ring = PickupPool::Instance().Ring();
        ASSERT_EQ(ring.Count(), c.pickups) << c.unlocked;
        for (std::int32_t i = 0; i < ring.Count(); ++i) {
            const Pickup& pickup = ring.At(i);
            // The fan's angle, then the pickup's own launch factor and flight time.
            const float angle = replay.NextFloat() * -2.269f - 0.5236f;
            const float factor = 0.75f + 0.45f * replay.NextFloat();
            // The flight time is not compared, but its draw must be used up, or the angle of the
            // next pickup would be computed from the wrong number.
            replay.NextFloat();
            EXPECT_EQ(pickup.Kind(), 4);
            EXPECT_EQ(pickup.LaunchOrigin(), player.position);
            EXPECT_EQ(pickup.LaunchVector(), GeometryHelpers::RotateVector(fw::Vec2f(1.0f, 0.0f), angle) * factor);
            EXPECT_LT(pickup.LaunchVector().Y, 0.0f) << "every launch lies in the fan on one side";
        }
    }

    EmptyPickups();
    Grant(Flag(3), nullptr);
    EXPECT_EQ(PickupPool::Instance().Ring().Count(), 0) << "no player, no treasure";
}

TEST_F(PlayerProfileRunFlags, TheMapFlagShowsObjectRoomsNotYetSeen) {
    CellGrid<std::unique_ptr<Room>> rooms(4, 1);
    CellGrid<std::int32_t> map(4, 1);
    const std::uint8_t kinds[] = {5, 5, 0};
    const std::int32_t states[] = {1, 3, 1, 1};
    for (std::int32_t i = 0; i < 4; ++i) {
        // The fourth cell keeps its null room, and kinds has no fourth entry to read.
        if (i < 3) {
            rooms.At(i, 0) = std::make_unique<Room>();
            rooms.At(i, 0)->kind = kinds[i];
        }
        map.At(i, 0) = states[i];
    }

    // Only the first cell changes: it has a room of kind 5 and state 1, which becomes 2. The
    // second has the right kind, but its state 3 is left as it is rather than set back to 2.
    profile.ApplyRunFlag(Flag(5), &rooms, &map, nullptr, false);

    EXPECT_EQ(map.At(0, 0), 2);
    EXPECT_EQ(map.At(1, 0), 3);
    EXPECT_EQ(map.At(2, 0), 1) << "not an objects room";
    EXPECT_EQ(map.At(3, 0), 1) << "no room";
    // Before the first floor there is nothing to show, and the flag is still held.
    profile.ApplyRunFlag(Flag(5), nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(profile.HasRunFlag5());
}

TEST_F(PlayerProfileRunFlags, TheShortcutMovesAnEarlyRunToFloorIndexFiveAndClearsTheMeterPhases) {
    PlayerProfile& shared = PlayerProfile::Instance();
    const std::int32_t sharedNumber = shared.FloorNumber;
    const std::int32_t sharedCycle = shared.FloorCycle;
    struct Case {
        std::int32_t number;
        std::int32_t cycle;
        std::int32_t expectedNumber;
        std::int32_t expectedCycle;
    };
    // Positions compare by number first, then by cycle. 0/14 is therefore before 1/5 and moves up
    // to it although 14 is more than 5, while 1/7 and 2/0 are past it and stay.
    for (const Case& c : {Case{1, 2, 1, 5}, Case{0, 14, 1, 5}, Case{1, 4, 1, 5}, Case{1, 7, 1, 7}, Case{2, 0, 2, 0}}) {
        shared.FloorNumber = 1;
        shared.FloorCycle = 0;
        ModifierRegistry& registry = ModifierRegistry::Instance();
        registry.AdvanceFloors(1);
        // The phase must be nonzero here, or the zero expected after the grant would prove
        // nothing. It is cleared in the cases where the floor does not move as well.
        ASSERT_EQ(registry.GetLevelUpPhase(), 1);
        profile.FloorNumber = c.number;
        profile.FloorCycle = c.cycle;

        Grant(Flag(6));

        EXPECT_EQ(profile.FloorNumber, c.expectedNumber) << c.number << "/" << c.cycle;
        EXPECT_EQ(profile.FloorCycle, c.expectedCycle) << c.number << "/" << c.cycle;
        EXPECT_EQ(registry.GetLevelUpPhase(), 0);
        EXPECT_EQ(registry.GetCapPhase(), 0);
    }
    // The shared profile outlives this test, so its floor is put back for whatever runs next.
    shared.FloorNumber = sharedNumber;
    shared.FloorCycle = sharedCycle;
}

TEST_F(PlayerProfileRunFlags, AFullRestoreLoadsEveryShotAndLeavesTheGaugeEmpty) {
    testsupport::LoadItemWeapons({6, 2, 1.5f});
    Player withItem(0.0f, 0.0f);
    Floor::Instance().SetPlayer(&withItem);
    profile.Health = 3;
    profile.Level = 1;
    // Gauge and level start at values that differ from the expected ones, so the refill has to
    // write both.
    profile.Gauge = 0.5f;
    profile.SpecialMeter = 10.0f;

    Grant(Flag(14), &withItem);

    EXPECT_EQ(profile.Health, 10);
    EXPECT_EQ(profile.Level, 6);
    EXPECT_EQ(profile.Gauge, 0.0f) << "no room for a gauge once every shot is loaded";
    EXPECT_EQ(profile.SpecialMeter, 100.0f);

    // Without a player only health and the meter fill.
    PlayerProfile alone;
    alone.MaxHealth = 8;
    alone.Health = 1;
    alone.Level = 2;
    alone.Gauge = 0.25f;
    alone.ApplyRunFlag(Flag(14), nullptr, nullptr, nullptr, false);
    EXPECT_EQ(alone.Health, 8);
    EXPECT_EQ(alone.Level, 2);
    EXPECT_EQ(alone.Gauge, 0.25f);
    EXPECT_EQ(alone.SpecialMeter, 100.0f);
}

TEST_F(PlayerProfileRunFlags, CurrencyFlagsAddUncappedAndStartTheCurrencyNotice) {
    struct Case {
        std::int32_t flag;
        std::int32_t bonus;
        std::int32_t tally;
        std::int32_t currency;
        std::int32_t upgrade;
        std::int32_t expectedCurrency;
        std::int32_t expectedUpgrade;
    };
    // For flag 16 the bonus currency decides the amount: at 249 it adds 500, at 250 only 250. From
    // 99900 the sum goes on to 100400. Flag 39 pays 1000 for each point of RunTally2 and takes as
    // many from UpgradeCurrency, which may drop below zero: 2 - 3 = -1. A tally of 0 pays nothing
    // but still starts the notice.
    const Case cases[] = {
        {16, 249, 0, 100, 7, 600, 7},
        {16, 250, 0, 100, 7, 350, 7},
        {16, 0, 0, 99900, 7, 100400, 7},
        {39, 0, 3, 100, 2, 3100, -1},
        {39, 0, 0, 100, 2, 100, 2},
    };
    for (const Case& c : cases) {
        PlayerProfile p;
        p.BonusCurrency = c.bonus;
        p.RunTally2 = c.tally;
        p.Currency = c.currency;
        p.UpgradeCurrency = c.upgrade;
        // Reset for each case, since the HUD is shared and would still hold the 1 of the case
        // before.
        UiManager::Instance().Hud.BankingFrame = 0;
        p.ApplyRunFlag(Flag(c.flag), nullptr, nullptr, nullptr, false);
        EXPECT_EQ(p.Currency, c.expectedCurrency) << c.flag << " " << c.currency;
        EXPECT_EQ(p.UpgradeCurrency, c.expectedUpgrade) << c.flag << " " << c.currency;
        EXPECT_EQ(UiManager::Instance().Hud.BankingFrame, 1) << "the banking popup starts";
        EXPECT_TRUE(UiManager::Instance().Hud.BankingSkipFirst);
    }
}

TEST_F(PlayerProfileRunFlags, TheSlotFlagOpensTheFirstClosedSlotAndFillsTheFirstOpenOne) {
    struct Case {
        std::vector<std::int32_t> ids;
        // The slot that receives a new item (2-9, none held) and what the others hold after.
        std::int32_t filled;
        std::vector<std::int32_t> after;
    };
    // An id of 0 is a closed slot, 1 an open empty one, and 2 or more an item. The flag first
    // opens the first closed slot, then fills the first open one. In the first two cases that is
    // the same slot; in the third they differ. The -1 only marks the filled place and is not
    // compared.
    const Case cases[] = {
        {{0, 0, 0}, 0, {-1, 0, 0}},
        {{2, 0, 0}, 1, {2, -1, 0}},
        // The slot opened is the third; the open second slot takes the item.
        {{2, 1, 0}, 1, {2, -1, 1}},
    };
    for (const Case& c : cases) {
        profile.SetSlotKindAndIds(3, c.ids[0], c.ids[1], c.ids[2]);
        Grant(Flag(27));
        const std::vector<std::int32_t> ids = {profile.SlotId0, profile.SlotId1, profile.SlotId2};
        for (std::int32_t k = 0; k < 3; ++k) {
            const auto at = static_cast<std::size_t>(k);
            if (k == c.filled) {
                EXPECT_GE(ids[at], 2) << "a slot item, unlocked or not";
                EXPECT_LE(ids[at], 9);
                // In the cases that start with an item in the first slot, the new one must not be
                // a duplicate of it.
                EXPECT_NE(ids[at], c.ids[0]);
            } else {
                EXPECT_EQ(ids[at], c.after[at]) << k;
            }
        }
    }
}

TEST_F(PlayerProfileRunFlags, TheWeaponFlagsChangeTheItemOnlyWithAPlayer) {
    // The cast gives both list entries the type Player*, without which the braced list has no
    // common type. Health rises from 2 to 7 in both passes; weapon and slots change only in the
    // first.
    for (Player* with : {&player, static_cast<Player*>(nullptr)}) {
        PlayerProfile p;
        p.SetSlotKindAndIds(5, 4, 0, 0);
        p.MaxHealth = 10;
        p.Health = 2;

        p.ApplyRunFlag(Flag(41), nullptr, nullptr, with, false);

        EXPECT_EQ(p.Health, 7);
        const std::vector<std::int32_t> ids = {p.SlotId0, p.SlotId1, p.SlotId2};
        if (with != nullptr) {
            EXPECT_EQ(p.SlotKind, 16);
            EXPECT_EQ(ids, std::vector<std::int32_t>({0, 0, 0}));
            EXPECT_EQ(player.ItemIndex(), 16);
            EXPECT_EQ(UiManager::Instance().Hud.ShownLevel, 0) << "announced: the pips fill from zero";
        } else {
            EXPECT_EQ(p.SlotKind, 5);
            EXPECT_EQ(ids, std::vector<std::int32_t>({4, 0, 0}));
        }
    }
}

TEST_F(PlayerProfileRunFlags, TheTopWeaponFlagHalvesHealthAndRefillsTheFreeSlots) {
    // Weapon 1 goes up its family to 3 without a draw; none of the slot items is unlocked, so every
    // free slot of the three that weapon 3 gives is opened.
    profile.SecondaryFlags.fill(false);
    profile.SetSlotKindAndIds(1, 5, 0, 0);
    profile.MaxHealth = 10;
    profile.Health = 10;

    // The change of weapon drops item 5 from the first slot, so all three slots are free. With
    // nothing unlocked to put in them, each ends as 1, open and empty.
    Grant(Flag(42), &player);

    EXPECT_EQ(profile.MaxHealth, 5);
    EXPECT_EQ(profile.Health, 5);
    EXPECT_EQ(profile.SlotKind, 3);
    EXPECT_EQ(player.ItemIndex(), 3);
    EXPECT_EQ(std::vector<std::int32_t>({profile.SlotId0, profile.SlotId1, profile.SlotId2}),
              std::vector<std::int32_t>({1, 1, 1}));

    // Without a player the weapon and the slot items held stay; the free slots are still refilled,
    // here with an unlocked item.
    PlayerProfile alone;
    // Which items are unlocked is read through the rule sources, so they must point at this
    // profile. Otherwise the refill would see the fixture's profile, where nothing is unlocked,
    // and not find item 7.
    ConstantTables::Instance().SetRuleSources({&alone, &random, nullptr, {}});
    alone.SecondaryFlags.fill(false);
    alone.SecondaryFlags[7] = true;
    alone.SetSlotKindAndIds(1, 5, 0, 0);
    alone.MaxHealth = 10;
    alone.Health = 10;
    alone.ApplyRunFlag(Flag(42), nullptr, nullptr, nullptr, false);
    EXPECT_EQ(alone.SlotKind, 1);
    EXPECT_EQ(alone.SlotId0, 5);
    EXPECT_EQ(alone.SlotId1, 7);
    EXPECT_EQ(alone.SlotId2, 0) << "weapon 1 has but two slots, both taken now";
}

}  // namespace
}  // namespace game

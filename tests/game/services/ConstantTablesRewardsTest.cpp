#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

#include "framework/base/Errors.h"
#include "game/menus/GameSettings.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {
namespace {

constexpr std::int32_t Seed = 4242;
constexpr std::uint64_t Bit(std::int32_t n) { return std::uint64_t{1} << n; }

// The rules over a profile, settings, floor and seeded random source of the test's own. `twin` is a
// second generator with the same seed: a test draws from it what the rule should have drawn, then
// compares the next values of both, so the number and order of draws are checked as well as results.
struct RulesFixture : ::testing::Test {
    PlayerProfile profile;
    GameSettings settings;
    ConstantTables::FloorFacts floor;
    RandomSource random{Seed};
    RandomSource twin{Seed};
    ConstantTables tables{[] { return ConstantTables::ProfileFacts{}; }};

    RulesFixture() {
        tables.SetRuleSources({&profile, &random, &settings, [this] { return floor; }});
        profile.GameMode = 0;
    }

    void ActivateOption(std::int32_t n) {
        profile.UnlockedOptions |= 1u << n;
        profile.EnabledOptions |= 1u << n;
    }

    // True when the rule drew exactly what the twin drew since the last check.
    bool InStep() { return random.Next() == twin.Next(); }
};

TEST_F(RulesFixture, WeightedPicksTakeTheFirstEntryWhoseWeightCoversTheDraw) {
    const std::array<std::int32_t, 4> ids = {10, 11, 12, 13};
    for (int call = 0; call < 12; ++call) {
        // Two entries of weight 1 with a zero between and after: the draw of the total decides.
        const std::array<float, 4> weights = {1.0f, 0.0f, 1.0f, 0.0f};
        const float x = 2.0f * twin.NextFloat();
        EXPECT_EQ(tables.PickWeightedItem(ids, weights), x <= 1.0f ? 10 : 12);
        ASSERT_TRUE(InStep());
    }
}

TEST_F(RulesFixture, WeightedPicksWithoutAnyWeightFallBackAfterOneDraw) {
    const std::array<std::int32_t, 3> ids = {1, 2, 3};
    const std::array<float, 3> zero{};
    EXPECT_EQ(tables.PickWeightedItem(ids, zero), ConstantTables::FallbackItem);
    twin.NextFloat();
    EXPECT_TRUE(InStep());
    EXPECT_EQ(tables.PickWeightedWeapon(ids, zero), ConstantTables::FallbackWeapon);
    twin.NextFloat();
    EXPECT_TRUE(InStep());
    // The empty list draws too.
    EXPECT_EQ(tables.PickWeightedWeapon({}, {}), ConstantTables::FallbackWeapon);
    twin.NextFloat();
    EXPECT_TRUE(InStep());
    // Fewer weights than entries is the caller's fault.
    EXPECT_THROW(tables.PickWeightedItem(ids, std::span<const float>(zero).first(2)), fw::IndexOutOfRangeError);
}

TEST_F(RulesFixture, UpgradeChainsStepItemsAndWeapons) {
    struct Fixed {
        std::int32_t from, to;
    };
    const Fixed items[] = {{0, 1},  {1, 2},   {2, 2},   {3, 4},   {4, 42},  {5, 6},   {6, 42},  {7, 7},
                           {8, 9},  {9, 36},  {10, 11}, {11, 11}, {12, 13}, {14, 15}, {16, 17}, {20, 21},
                           {22, 23}, {24, 25}, {26, 26}, {27, 26}, {28, 26}, {30, 31}, {31, 31}, {51, 51},
                           {-1, -1}, {52, 52}};
    for (const Fixed& c : items) {
        EXPECT_EQ(tables.NextTypeInChain(c.from), c.to) << c.from;
    }
    const Fixed weapons[] = {{1, 3}, {2, 3}, {5, 7}, {10, 11}, {13, 15}, {18, 19}, {3, 3}, {19, 19}, {20, 20}, {-4, -4}};
    for (const Fixed& c : weapons) {
        EXPECT_EQ(tables.MapTypeGroup(c.from), c.to) << c.from;
    }
    // None of those tossed a coin.
    EXPECT_TRUE(InStep());

    // The branching steps toss one coin each: heads (at most 0.5) the first choice.
    struct Coin {
        std::int32_t from, heads, tails;
    };
    const Coin coins[] = {{15, 40, 37}, {17, 40, 41}, {21, 39, 38}, {23, 37, 38}, {25, 39, 41}};
    for (int round = 0; round < 3; ++round) {
        for (const Coin& c : coins) {
            EXPECT_EQ(tables.NextTypeInChain(c.from), twin.NextBool() ? c.heads : c.tails) << c.from;
        }
        for (const std::int32_t base : {0, 4, 8, 12, 16}) {
            EXPECT_EQ(tables.MapTypeGroup(base), twin.NextBool() ? base + 1 : base + 2) << base;
        }
    }
    EXPECT_TRUE(InStep());
}

TEST_F(RulesFixture, SelectionSixForcesTheFallbackItemOfTierZero) {
    profile.SelectionsActive = true;
    profile.OptionSelection6 = 2;
    for (const std::uint8_t context : {5, 13, 0, 2, 9}) {
        EXPECT_EQ(tables.ComputeRewardWeights(context, 0, {}, 0, ConstantTables::NoItem, ConstantTables::NoItem),
                  ConstantTables::FallbackItem);
    }
    EXPECT_TRUE(InStep());

    // With 1 a general context makes two independent tests, each on a coin; only then the plain list.
    profile.OptionSelection6 = 1;
    for (int call = 0; call < 16; ++call) {
        const std::int32_t result =
            tables.ComputeRewardWeights(0, 0, {}, 0, ConstantTables::NoItem, ConstantTables::NoItem);
        if (twin.NextFloat() <= 0.5f || twin.NextFloat() <= 0.5f) {
            EXPECT_EQ(result, ConstantTables::FallbackItem);
        } else {
            twin.NextFloat();
            EXPECT_TRUE(std::ranges::count(tables.RewardListG0, result) == 1) << result;
        }
        ASSERT_TRUE(InStep());
    }
}

TEST_F(RulesFixture, ChestRewardsOfTierOneWaitForTheMilestone) {
    EXPECT_EQ(tables.ComputeRewardWeights(5, 1, {}, 1, ConstantTables::NoItem, ConstantTables::NoItem),
              ConstantTables::FallbackItem);
    EXPECT_EQ(tables.ComputeRewardWeights(13, 3, {}, 1, ConstantTables::NoItem, ConstantTables::NoItem),
              ConstantTables::FallbackItem);
    EXPECT_TRUE(InStep());
}

// Candidates are left out by exclusions, options, placed objects and room kind; each case leaves the
// one item given as the only one with weight.
TEST_F(RulesFixture, ChestRewardsLeaveOutWhatTheRulesExclude) {
    profile.SetMilestoneFlagAndUnlockAchievement();
    // Tier 0 (0, 1, 2, 3, 42): 0 upgrades to A and 3 to B, 2 and 42 cannot be upgraded: only 1,
    // handed out upgraded to 2.
    EXPECT_EQ(tables.ComputeRoomReward(1, 4, false), 2);
    // Tier 1 (8, 12, 17, 23, 30, 36) without option 7: 12 and 17 are locked, 8 and 30 excluded, 36
    // cannot be upgraded.
    EXPECT_EQ(tables.ComputeRewardWeights(5, 1, {}, 0, 8, 30), 23);
    // Tier 2 (43-51): everything but 47 already lies in the room.
    const std::vector<std::int32_t> placed = {43, 44, 45, 46, 48, 49, 50, 51};
    EXPECT_EQ(tables.ComputeRewardWeights(5, 2, placed, 0, ConstantTables::NoItem, ConstantTables::NoItem), 47);
    // The room context drops the lower items of tier 0 and keeps 3 and 42.
    for (int call = 0; call < 8; ++call) {
        const std::int32_t result = tables.ComputeRewardWeights(13, 0, {}, 0, ConstantTables::NoItem, ConstantTables::NoItem);
        EXPECT_TRUE(result == 3 || result == 42) << result;
    }
    // A room of reward variant 2 draws in that context.
    floor.HasRoom = true;
    floor.RoomRewardVariant = 2;
    // There 0, 1 and 2 are dropped and 42 cannot be upgraded: 3 comes out, upgraded.
    EXPECT_EQ(tables.ComputeRoomReward(3, ConstantTables::NoItem, false), 4);
}

TEST_F(RulesFixture, EveryCandidateExcludedGivesTheFallbackAfterOneDraw) {
    const std::vector<std::int32_t> all(tables.RewardListT2.begin(), tables.RewardListT2.end());
    EXPECT_EQ(tables.ComputeRewardWeights(5, 2, all, 0, ConstantTables::NoItem, ConstantTables::NoItem),
              ConstantTables::FallbackItem);
    twin.NextFloat();
    EXPECT_TRUE(InStep());
}

TEST_F(RulesFixture, GeneralRewardsChooseTheirPathByTierAndSlots) {
    // Tier 1 draws two path numbers and takes the main list; placing all but 33 leaves 33.
    const std::vector<std::int32_t> allBut33 = {9, 14, 19, 24, 28, 38, 41};
    EXPECT_EQ(tables.ComputeRewardWeights(2, 1, allBut33, 0, ConstantTables::NoItem, ConstantTables::NoItem), 33);
    twin.NextFloat();
    twin.NextFloat();
    twin.NextFloat();
    EXPECT_TRUE(InStep());

    // Tier 2 with a closed slot falls back to the main list.
    profile.SlotId0 = 0;
    profile.SlotId1 = 1;
    profile.SlotId2 = 1;
    EXPECT_EQ(tables.ComputeRewardWeights(3, 2, allBut33, 0, ConstantTables::NoItem, ConstantTables::NoItem), 33);
    // With all three slots open it draws from the rare list, never 51.
    profile.SlotId0 = 1;
    for (int call = 0; call < 12; ++call) {
        const std::int32_t result = tables.ComputeRewardWeights(3, 2, {}, 0, ConstantTables::NoItem, ConstantTables::NoItem);
        EXPECT_TRUE(result >= 43 && result <= 50) << result;
    }
    // Context 9 applies the steps: the plain list 4-7 upgrades to 42, 6 or 7.
    for (int call = 0; call < 12; ++call) {
        const std::int32_t result = tables.ComputeRewardWeights(9, 0, {}, 1, ConstantTables::NoItem, ConstantTables::NoItem);
        EXPECT_TRUE(result == 42 || result == 6 || result == 7) << result;
    }
}

TEST_F(RulesFixture, TheMainListLocksItemsByContextOptionsAndMeter) {
    // Only 19 and 24 stay placeable; 19 needs option 2.
    const std::vector<std::int32_t> placed = {9, 14, 28, 33, 38, 41};
    for (int call = 0; call < 6; ++call) {
        EXPECT_EQ(tables.ComputeRewardWeights(2, 1, placed, 0, ConstantTables::NoItem, ConstantTables::NoItem), 24);
    }
    ActivateOption(2);
    std::set<std::int32_t> seen;
    for (int call = 0; call < 24; ++call) {
        seen.insert(tables.ComputeRewardWeights(2, 1, placed, 0, ConstantTables::NoItem, ConstantTables::NoItem));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{19, 24}));
}

TEST_F(RulesFixture, RunFlagTwentyMayUpgradeAGeneralReward) {
    profile.RunFlags = Bit(20);
    // Only 24 can come out; a third of the time it steps to 25, and then half the time on (coin 39/41).
    const std::vector<std::int32_t> placed = {9, 14, 19, 28, 33, 38, 41};
    for (int call = 0; call < 24; ++call) {
        const std::int32_t result = tables.ComputeRewardWeights(2, 1, placed, 0, ConstantTables::NoItem, ConstantTables::NoItem);
        twin.NextFloat();
        twin.NextFloat();
        twin.NextFloat();
        std::int32_t expected = 24;
        if (twin.NextFloat() <= 1.0f / 3.0f) {
            expected = 25;
            if (twin.NextFloat() <= 0.5f) {
                expected = twin.NextBool() ? 39 : 41;
            }
        }
        EXPECT_EQ(result, expected);
        ASSERT_TRUE(InStep());
    }
}

TEST_F(RulesFixture, WeaponRewardsWithoutAWeightRowFallBack) {
    for (const std::int32_t mode : {1, 4}) {
        profile.GameMode = mode;
        EXPECT_EQ(tables.SelectRewardEntry(5, ConstantTables::NoWeapon, ConstantTables::NoWeapon),
                  ConstantTables::FallbackWeapon);
        twin.NextFloat();
        // Context 9 steps the fallback up its family on a coin: 17 or 18.
        const std::int32_t stepped = tables.SelectRewardEntry(9, ConstantTables::NoWeapon, ConstantTables::NoWeapon);
        twin.NextFloat();
        EXPECT_EQ(stepped, twin.NextBool() ? 17 : 18);
        EXPECT_TRUE(InStep());
    }
}

TEST_F(RulesFixture, WeaponRewardsLeaveOutTheWeaponBelowTheHeldOne) {
    // Mode 0 weighs the five base weapons 0, 4, 8, 12, 16 only.
    profile.GameMode = 0;
    floor.HasPlayer = true;
    floor.WeaponTemplateId = tables.WeaponTemplateTable[5];
    // The held weapon's entry is 5, so weapon 4 is left out; 0 and 8 are excluded.
    for (int call = 0; call < 12; ++call) {
        const std::int32_t result = tables.SelectRewardEntry(5, 0, 8);
        EXPECT_TRUE(result == 12 || result == 16) << result;
    }
    // Other contexts ignore the exclusions but still leave out weapon 4.
    std::set<std::int32_t> seen;
    for (int call = 0; call < 40; ++call) {
        seen.insert(tables.SelectRewardEntry(2, 0, 8));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 8, 12, 16}));
    // Entry 0 (or no entry) leaves nothing out.
    floor.WeaponTemplateId = tables.WeaponTemplateTable[0];
    seen.clear();
    for (int call = 0; call < 60; ++call) {
        seen.insert(tables.SelectRewardEntry(2, 0, 8));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 4, 8, 12, 16}));
}

TEST_F(RulesFixture, WeaponUpgradesStepOnceOrTwice) {
    profile.GameMode = 0;
    for (int call = 0; call < 8; ++call) {
        const std::int32_t once = tables.PickWeaponUpgrade(ConstantTables::NoWeapon, ConstantTables::NoWeapon, false);
        EXPECT_TRUE(once % 4 == 1 || once % 4 == 2) << once;
        EXPECT_EQ(tables.PickWeaponUpgrade(ConstantTables::NoWeapon, ConstantTables::NoWeapon, true) % 4, 3);
    }
}

TEST_F(RulesFixture, SlotCountsFollowTheWeaponsPlaceInItsFamily) {
    const std::int32_t expected[] = {1, 2, 2, 3};
    for (std::int32_t w = 0; w < 20; ++w) {
        EXPECT_EQ(ConstantTables::GetSlotCount(w), expected[w % 4]) << w;
    }
    EXPECT_EQ(ConstantTables::GetSlotCount(20), 3);
    EXPECT_EQ(ConstantTables::GetSlotCount(21), 0);
    EXPECT_EQ(ConstantTables::GetSlotCount(-1), 0);
}

TEST_F(RulesFixture, PickSlotIdOpensOrRefusesSlotsWithoutDrawing) {
    struct Case {
        std::int32_t weapon, s1, s2, s3;
        bool force;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, 1},   // one slot, none used: an open slot
        {1, 5, 0, 0, false, 1},   // two slots, one used
        {3, 2, 3, 4, false, 0},   // three slots all used
        {0, 4, 0, 0, false, 0},   // more used than the weapon gives
        {0, 4, 0, 0, true, 0},
        {21, 0, 0, 0, false, 0},  // not a weapon: no slots
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.PickSlotId(c.weapon, c.s1, c.s2, c.s3, c.force, false), c.expected) << c.weapon;
    }
    EXPECT_TRUE(InStep());
}

TEST_F(RulesFixture, PickSlotIdTriesTheSlotItemsFromTwoPlacesAfterTheDraw) {
    // The try order for each draw g: g + 2 onwards, 2 after 9.
    const auto order = [](std::int32_t g) {
        std::vector<std::int32_t> ids;
        for (std::int32_t k = 0; k < 8; ++k) {
            ids.push_back(2 + (g + k) % 8);
        }
        return ids;
    };
    EXPECT_EQ(order(9), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 9, 2}));
    EXPECT_EQ(order(2), (std::vector<std::int32_t>{4, 5, 6, 7, 8, 9, 2, 3}));

    // Unlocked: 2, 3 and 9; 3 is already held.
    profile.SecondaryFlags.fill(false);
    profile.SecondaryFlags[2] = profile.SecondaryFlags[3] = profile.SecondaryFlags[9] = true;
    for (int call = 0; call < 16; ++call) {
        const std::int32_t g = twin.NextInRange(2, 10);
        std::int32_t expected = 1;
        for (const std::int32_t id : order(g)) {
            if (id != 3 && profile.SecondaryFlags[static_cast<std::size_t>(id)]) {
                expected = id;
                break;
            }
        }
        EXPECT_EQ(tables.PickSlotId(3, 3, 0, 0, false, false), expected) << "draw " << g;
        ASSERT_TRUE(InStep());
    }
    // Ignoring unlocks takes the first id not held; with all three slots used it still picks one.
    profile.SecondaryFlags.fill(false);
    for (int call = 0; call < 8; ++call) {
        const std::int32_t g = twin.NextInRange(2, 10);
        const std::vector<std::int32_t> ids = order(g);
        const auto first = std::find_if(ids.begin(), ids.end(), [](std::int32_t id) { return id < 5 || id > 7; });
        EXPECT_EQ(tables.PickSlotId(3, 5, 6, 7, false, true), *first) << "draw " << g;
        ASSERT_TRUE(InStep());
    }
    // Nothing unlocked: an empty slot.
    EXPECT_EQ(tables.PickSlotId(3, 0, 0, 0, false, false), 1);
    // Force draws even when one slot is left.
    profile.SecondaryFlags[6] = true;
    EXPECT_EQ(tables.PickSlotId(0, 0, 0, 0, true, false), 6);
}

TEST_F(RulesFixture, OffersCarryTheHeldFlagUnlessFresh) {
    profile.CarriedRunFlag = Bit(12);
    std::array<std::uint64_t, 4> offers = {7, 7, 7, 7};
    tables.FillAvailableOptions(offers, false, false);
    EXPECT_EQ(offers, (std::array<std::uint64_t, 4>{Bit(12), 0, 0, 0}));
    EXPECT_TRUE(InStep());
    tables.FillAvailableOptions(offers, false, true);
    EXPECT_EQ(std::ranges::count(offers, 0u), 1);
}

TEST_F(RulesFixture, OffersDrawDistinctFlagsFromTheGatedPool) {
    profile.Health = profile.MaxHealth = 10;
    std::array<std::uint64_t, 4> offers{};
    const std::uint64_t gated = Bit(6) | Bit(24) | Bit(19) | Bit(21) | Bit(22) | Bit(25) | Bit(31) | Bit(32) | Bit(34);
    profile.RunFlags = Bit(1) | Bit(2);
    for (int call = 0; call < 20; ++call) {
        tables.FillAvailableOptions(offers, false, true);
        EXPECT_EQ(offers[3], 0u);
        std::uint64_t all = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(std::popcount(offers[k]), 1);
            EXPECT_EQ(offers[k] & (gated | profile.RunFlags | ~tables.OfferPool), 0u) << k;
            all |= offers[k];
        }
        EXPECT_EQ(std::popcount(all), 3);
    }
    // Run flag 23 makes four offers.
    profile.RunFlags = Bit(23);
    tables.FillAvailableOptions(offers, false, true);
    EXPECT_EQ(std::ranges::count(offers, 0u), 0);
    // The final stage offers the flags of its own pool; option 11 lets 34 in.
    ActivateOption(26);
    ActivateOption(11);
    profile.GameMode = 7;
    profile.RunRandomPick = 7;
    for (int call = 0; call < 10; ++call) {
        tables.FillAvailableOptions(offers, false, true);
        for (const std::uint64_t offer : offers) {
            EXPECT_NE(offer & tables.FinalStageOfferPool, 0u);
        }
    }
}

TEST_F(RulesFixture, OffersRunDryWithoutDrawing) {
    profile.RunFlags = ~std::uint64_t{0};
    std::array<std::uint64_t, 4> offers = {1, 1, 1, 1};
    tables.FillAvailableOptions(offers, false, true);
    EXPECT_EQ(offers, (std::array<std::uint64_t, 4>{}));
    EXPECT_TRUE(InStep());
    // Fewer than the offers the run makes is the caller's fault.
    profile.RunFlags = 0;
    std::array<std::uint64_t, 2> tooFew{};
    EXPECT_THROW(tables.FillAvailableOptions(tooFew, false, true), fw::IndexOutOfRangeError);
}

// At half health or below, flag 14 is offered first with the restore chance; every other slot draws
// as usual.
TEST_F(RulesFixture, LowHealthFavoursTheRestoreFlag) {
    struct Case {
        std::int32_t health, maxHealth;
        float chance;
    };
    const Case cases[] = {
        {1, 20, 0.225f},
        {10, 20, 0.225f * (1.0f - 0.5f * 9.0f / 9.0f)},
        // A maximum of 2 leaves nothing to divide by: the full chance.
        {1, 2, 0.225f},
        {0, 1, 0.225f},
    };
    for (const Case& c : cases) {
        profile.Health = c.health;
        profile.MaxHealth = c.maxHealth;
        for (int call = 0; call < 10; ++call) {
            std::array<std::uint64_t, 3> offers{};
            tables.FillAvailableOptions(offers, false, true);
            std::uint64_t pool = tables.OfferPool & ~(Bit(6) | Bit(24) | Bit(19) | Bit(21) | Bit(22) | Bit(25) |
                                                     Bit(31) | Bit(32) | Bit(34));
            for (std::size_t k = 0; k < 3; ++k) {
                if ((pool & Bit(14)) != 0 && c.chance >= twin.NextFloat()) {
                    EXPECT_EQ(offers[k], Bit(14)) << c.health << "/" << c.maxHealth;
                    pool &= ~Bit(14);
                    continue;
                }
                std::int32_t r = twin.NextBelow(std::popcount(pool));
                std::uint64_t expected = 0;
                for (std::int32_t bit = 0; bit <= 44 && expected == 0; ++bit) {
                    if ((pool & Bit(bit)) != 0 && r-- == 0) {
                        expected = Bit(bit);
                    }
                }
                EXPECT_EQ(offers[k], expected) << c.health << "/" << c.maxHealth << " offer " << k;
                pool &= ~expected;
            }
            ASSERT_TRUE(InStep());
        }
    }
    // Above half health, or with the bias off, nothing is drawn for it.
    profile.Health = 11;
    profile.MaxHealth = 20;
    std::array<std::uint64_t, 3> offers{};
    tables.FillAvailableOptions(offers, false, true);
    profile.Health = 1;
    tables.FillAvailableOptions(offers, true, true);
    for (int draw = 0; draw < 6; ++draw) {
        twin.NextBelow(1);
    }
    EXPECT_TRUE(InStep());
}

TEST_F(RulesFixture, CollectiblesComeFromTheStagesOwnThree) {
    profile.GameMode = 7;
    EXPECT_EQ(tables.PickCollectibleIndex(), 0u);
    profile.GameMode = 0;
    profile.CollectibleBits = Bit(0) | Bit(5);
    EXPECT_EQ(tables.PickCollectibleIndex(), 1u << 10);
    profile.CollectibleBits |= 1u << 10;
    EXPECT_EQ(tables.PickCollectibleIndex(), 0u);
    twin.NextBelow(1);
    EXPECT_TRUE(InStep());
    profile.GameMode = 5;
    profile.CollectibleBits = 0;
    std::set<std::uint32_t> seen;
    for (int call = 0; call < 30; ++call) {
        seen.insert(tables.PickCollectibleIndex());
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{1u << 3, 1u << 8, 1u << 13}));
}

TEST_F(RulesFixture, TypeLimitsShrinkWithTheTemplatesFound) {
    profile.DiscoveryTemplates = {2, 2, 2, 2, 0};
    const std::int32_t allFound[] = {15, 19, 16, 17, 19, 18, 19, 21};
    for (std::int32_t stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(tables.ComputeTypeLimit(stage), allFound[stage]) << stage;
    }
    // Entries past the array count as not found.
    profile.DiscoveryTemplates = {2, 1};
    EXPECT_EQ(tables.ComputeTypeLimit(0), 18);
    profile.SelectionsActive = true;
    profile.OptionSelection4 = 1;
    EXPECT_EQ(tables.ComputeTypeLimit(5), 19);
    profile.OptionSelection4 = 2;
    EXPECT_EQ(tables.ComputeTypeLimit(5), 24);
    profile.OptionSelection4 = 0;
    EXPECT_EQ(tables.ComputeTypeLimit(5), 21);
}

TEST_F(RulesFixture, RoomCountsFollowDiscoveriesSettingsAndCounters) {
    struct Case {
        std::int32_t mode;
        std::vector<std::int32_t> found;
        bool assist, flagA, flagD;
        std::int32_t counter;
        std::int32_t n;
        std::int32_t amount, bonus;
    };
    const Case cases[] = {
        {0, {}, false, false, false, 0, 9, 0, 0},
        {0, {2}, false, false, false, 0, 9, 1, 0},
        {2, {0, 0, 2}, false, false, false, 0, 9, 2, 0},
        {3, {0, 0, 0, 2}, true, false, false, 0, 9, 2, 2},
        {6, {}, false, false, false, 0, 9, 3, 0},
        {7, {}, false, false, true, 0, 9, 0, 4},
        // Flag A reads the stage counter: 0 none, negative adds, positive keeps.
        {2, {0, 0, 2}, false, true, false, 0, 9, 0, 0},
        {2, {0, 0, 2}, false, true, false, -2, 9, 4, 6},
        {2, {0, 0, 2}, false, true, false, 3, 9, 2, 0},
        {2, {0, 0, 2}, false, true, true, -1, 9, 0, 3},
        {7, {}, false, true, false, 5, 9, 3, 0},
    };
    for (const Case& c : cases) {
        profile.GameMode = c.mode;
        profile.DiscoveryTemplates = c.found;
        profile.AssistActive = c.assist;
        profile.ModeRecord1 = c.counter;
        settings.SetScaledAmountAlt(c.flagA);
        settings.SetScaledAmountOff(c.flagD);
        EXPECT_EQ(tables.ComputeModeScaledAmount(c.n), c.amount) << c.mode << " counter " << c.counter;
        EXPECT_EQ(tables.ComputeModeBonus(c.n), c.bonus) << c.mode << " counter " << c.counter;
    }
    // The selections take over the amount and silence the settings.
    profile.GameMode = 2;
    profile.DiscoveryTemplates = {0, 0, 2};
    profile.SelectionsActive = true;
    profile.AssistActive = false;
    for (const auto& [selection, expected] : {std::pair{1, 4}, std::pair{2, 9}, std::pair{0, 2}}) {
        profile.OptionSelection1 = selection;
        EXPECT_EQ(tables.ComputeModeScaledAmount(9), expected) << selection;
    }
    EXPECT_EQ(tables.ComputeModeBonus(9), 0);
}

TEST_F(RulesFixture, ModeFactorsByStage) {
    const float a[] = {1.0f / 3, 1.0f / 3, 1.0f / 3, 0.5f, 1.0f / 3, 2.0f / 3, 0.75f, 1.0f / 3};
    const float b[] = {0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.7f, 0.8f, 0.5f};
    for (std::int32_t mode = 0; mode < 8; ++mode) {
        profile.GameMode = mode;
        EXPECT_EQ(tables.GetModeFactorA(), a[mode]) << mode;
        EXPECT_EQ(tables.GetModeFactorB(), b[mode]) << mode;
    }
}

// A fixed seed gives a fixed run of rewards, slots, offers and collectibles: the order of draws is
// part of the game, so any change to it shows here.
TEST_F(RulesFixture, AScriptedRunOfDrawsMatchesItsRecord) {
    profile.SetMilestoneFlagAndUnlockAchievement();
    profile.Health = 3;
    profile.MaxHealth = 10;
    profile.SlotId0 = profile.SlotId1 = profile.SlotId2 = 1;
    profile.SecondaryFlags.fill(true);
    ActivateOption(2);
    ActivateOption(7);
    profile.RunFlags = Bit(20);
    std::vector<std::int64_t> got;
    for (const std::int32_t mode : {0, 2, 3, 5, 6, 7}) {
        profile.GameMode = mode;
        got.push_back(tables.ComputeRewardWeights(5, 0, {}, 1, ConstantTables::NoItem, ConstantTables::NoItem));
        got.push_back(tables.ComputeRewardWeights(5, 1, {}, 2, ConstantTables::NoItem, ConstantTables::NoItem));
        got.push_back(tables.ComputeRewardWeights(2, 3, {}, 0, ConstantTables::NoItem, ConstantTables::NoItem));
        got.push_back(tables.ComputeRewardWeights(9, 2, {}, 1, ConstantTables::NoItem, ConstantTables::NoItem));
        got.push_back(tables.SelectRewardEntry(5, ConstantTables::NoWeapon, ConstantTables::NoWeapon));
        got.push_back(tables.SelectRewardEntry(3, ConstantTables::NoWeapon, ConstantTables::NoWeapon));
        got.push_back(tables.PickSlotId(3, 0, 0, 0, true, false));
        std::array<std::uint64_t, 3> offers{};
        tables.FillAvailableOptions(offers, false, true);
        for (const std::uint64_t offer : offers) {
            got.push_back(std::countr_zero(offer));
        }
        got.push_back(std::countr_zero(tables.PickCollectibleIndex()));
    }
    got.push_back(random.Next());
    // Per stage: four item rewards, two weapon rewards, a slot item, three offered flag numbers and a
    // collectible bit (32: none); then the generator's next value.
    const std::vector<std::int64_t> record = {
        1,  36, 6,  45, 0,  15, 2, 7,  14, 30, 10,  //
        1,  41, 42, 50, 16, 19, 2, 14, 2,  12, 6,   //
        4,  13, 49, 46, 10, 5,  6, 17, 14, 9,  12,  //
        4,  36, 33, 44, 1,  10, 6, 17, 3,  30, 13,  //
        2,  40, 4,  47, 15, 2,  2, 3,  12, 23, 14,  //
        1,  13, 44, 45, 13, 11, 4, 14, 5,  8,  32,  //
        131240170,
    };
    EXPECT_EQ(got, record);
}

// The singleton reads the player profile and the settings of the game.
TEST(ConstantTablesRules, TheInstanceReadsThePlayerProfile) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const PlayerProfile saved = profile;
    profile.SelectionsActive = false;
    profile.DiscoveryTemplates = {2, 2, 0, 0};
    EXPECT_EQ(ConstantTables::Instance().ComputeTypeLimit(3), 19);
    profile.GameMode = 5;
    EXPECT_EQ(ConstantTables::Instance().GetModeFactorA(), 2.0f / 3.0f);
    profile = saved;
}

}  // namespace
}  // namespace game

/*
 * Pins the answers of ConstantTables to fixed numbers: prices, tiers, levels, reward lists and the
 * option tree. The tables ask a callback for the profile facts, so a test changes the facts and
 * the next lookup follows them without rebuilding anything. Two tests go through the singleton
 * instead, which reads the shared PlayerProfile; they save it first and put it back at the end.
 * Lookups that need no profile are called as statics or over default facts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>

#include "framework/base/Errors.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

using Facts = ConstantTables::ProfileFacts;

// Tables over a profile the test sets.
struct TablesFixture : ::testing::Test {
    // Declared before the tables because members are built in order and the lambda reads this one
    // through the fixture. It is returned afresh at each request, so edits made after construction
    // count.
    Facts facts;
    ConstantTables tables{[this] { return facts; }};
};

TEST(ConstantTablesPrices, ScalePriceByStageFollowsTheStageFactors) {
    struct Case {
        std::int32_t price, mode, expected;
    };
    // Each result is cut to whole tens after scaling, and a result of 0 or less turns into 100.
    // With 1000 in mode 99 the product is 1399.99..., cut to 1399 and then to 1390; 8 gives 11.2
    // and so 10.
    const Case cases[] = {
        // 200 x 1.4 in double on the single-precision 1.4 is 279.99..., so 270.
        {200, 0, 270}, {200, 1, 270}, {200, 4, 270},
        // 200 x 1.8f truncates to 359; 359 x 1.4 is 502.
        {200, 2, 500}, {200, 3, 850}, {200, 5, 1370}, {200, 6, 2050}, {200, 7, 2670},
        // Nothing above 0 becomes 100: 0, 7 (9 loses its ones), negatives; other modes keep the price.
        {0, 0, 100}, {0, 2, 100}, {0, 7, 100}, {7, 0, 100}, {-50, 3, 100},
        {8, 0, 10}, {10, 0, 10}, {1000, 99, 1390},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstantTables::ScalePriceByStage(c.price, c.mode), c.expected) << c.price << " in " << c.mode;
    }
}

TEST_F(TablesFixture, PricesFollowTheProfilesMode) {
    facts.GameMode = 2;
    // The overload without a mode takes it from the facts, so 200 has to give what the static one
    // gives for mode 2, and for mode 7 below.
    EXPECT_EQ(tables.ScalePriceByStage(200), 500);
    facts.GameMode = 7;
    EXPECT_EQ(tables.ScalePriceByStage(200), 2670);
}

// The singleton reads the player profile's mode.
TEST(ConstantTablesPrices, TheInstanceReadsThePlayerProfile) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The profile is shared by the whole process. A failed EXPECT does not leave the function, so
    // the restore at the end is still reached.
    const std::int32_t saved = profile.GameMode;
    profile.GameMode = 7;
    EXPECT_EQ(ConstantTables::Instance().ScalePriceByStage(200), 2670);
    profile.GameMode = 1;
    EXPECT_EQ(ConstantTables::Instance().GetModeBaseAmount(), 0);
    profile.GameMode = saved;
}

// Selections, run flag 8 and health reach the singleton's lookups from the profile too.
TEST(ConstantTablesPrices, TheInstanceReadsSelectionsRunFlagsAndHealth) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Several fields change here, so the whole profile is copied instead of one value.
    const PlayerProfile saved = profile;
    profile.GameMode = 2;
    profile.SelectionsActive = false;
    profile.RunFlags = 0;
    // Taken with selections off and no run flags, as the undiscounted figures to compare with.
    const std::int32_t fullBase = ConstantTables::Instance().GetModeBaseAmount();
    const std::int32_t fullPrice = ConstantTables::Instance().LookupItemValue(10, false, 0);
    profile.SelectionsActive = true;
    profile.OptionSelection2 = 2;
    EXPECT_EQ(ConstantTables::Instance().GetModeBaseAmount(), 0);
    EXPECT_NE(fullBase, 0);
    profile.RunFlags = std::uint64_t{1} << 8;
    // Ten points missing at five per cent each is 50 per cent, just at the cap. Only a lower price
    // is asked for here; the exact rounding is checked on the fixture.
    profile.MaxHealth = 10;
    profile.Health = 0;
    EXPECT_LT(ConstantTables::Instance().LookupItemValue(10, false, 0), fullPrice);
    profile = saved;
}

TEST_F(TablesFixture, ItemValuesAddHalfThePriceForEachPurchase) {
    const std::int32_t id = 10;
    const std::int32_t base = ConstantTables::ScalePriceByStage(tables.ItemPriceTable[id], 0);
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), base);
    // One purchase adds half the base, with a half rounded up: 270 becomes (810 + 1) / 2 = 405.
    // Two purchases add a whole base, giving 540.
    EXPECT_EQ(tables.LookupItemValue(id, false, 1), (base * 3 + 1) / 2);
    EXPECT_EQ(tables.LookupItemValue(id, false, 2), base * 2);
    // The second cost grows by one per purchase, not by half of itself, and is not scaled by mode.
    EXPECT_EQ(tables.LookupItemValue(id, true, 4), tables.ItemSecondCostTable[id] + 4);
    // Weapons come from the weapon tables at id - 52.
    EXPECT_EQ(tables.LookupItemValue(52 + 3, false, 0), ConstantTables::ScalePriceByStage(tables.WeaponPriceTable[3], 0));
    // 71 is the last weapon, at 71 - 52 = 19. One id further, or a negative one, throws instead of
    // reading outside the tables.
    EXPECT_EQ(tables.LookupItemValue(71, true, 0), tables.WeaponSecondCostTable[19]);
    EXPECT_THROW(tables.LookupItemValue(72, false, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(tables.LookupItemValue(-1, true, 0), fw::IndexOutOfRangeError);
}

// Run flag 8: five per cent off per missing health point, at most half, rounded up.
TEST_F(TablesFixture, RunFlagEightDiscountsByMissingHealth) {
    const std::int32_t id = 44;
    // Read before the flag is set, so it is the price without discount.
    const std::int32_t full = tables.LookupItemValue(id, false, 0);
    facts.RunFlags = std::uint64_t{1} << 8;
    facts.MaxHealth = 20;
    facts.Health = 20;
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), full);
    facts.Health = 18;
    // Two points missing take off 10 per cent. Adding 9 before dividing by 10 rounds up in
    // integers; a full price of 270 gives 2439 / 10 = 243.
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), (full * 9 + 9) / 10);
    facts.Health = 1;
    // 19 missing points would be 95 per cent, so the cap of one half decides.
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), (full + 1) / 2);
    // Health below zero makes 50 points missing. Without the cap that would be 250 per cent off
    // and a negative price.
    facts.Health = -30;
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), (full + 1) / 2);
    // The second cost takes no discount.
    EXPECT_EQ(tables.LookupItemValue(id, true, 0), tables.ItemSecondCostTable[id]);
    // Every bit except 8 is set while health is still -30, which shows that no other flag brings
    // the discount.
    facts.RunFlags = ~(std::uint64_t{1} << 8);
    EXPECT_EQ(tables.LookupItemValue(id, false, 0), full);
}

TEST_F(TablesFixture, ModeBaseAmountFollowsTheOptionSelection) {
    const std::int32_t expected[] = {200, 0, 360, 610, 0, 970, 1400, 2100};
    // Starts one below and ends one above the table, where the amount has to be 0.
    for (std::int32_t mode = -1; mode <= 8; ++mode) {
        facts.GameMode = mode;
        const std::int32_t base = mode >= 0 && mode < 8 ? expected[mode] : 0;
        facts.SelectionsActive = false;
        // Selection 2 would make the amount 0, but it has no effect while selections are inactive.
        facts.OptionSelection2 = 2;
        EXPECT_EQ(tables.GetModeBaseAmount(), base) << mode;
        facts.SelectionsActive = true;
        EXPECT_EQ(tables.GetModeBaseAmount(), 0) << mode;
        facts.OptionSelection2 = 1;
        // Selection 1 halves the amount, for example 360 to 180 in mode 2, and selection 3 below
        // leaves it whole.
        EXPECT_EQ(tables.GetModeBaseAmount(), base / 2) << mode;
        facts.OptionSelection2 = 3;
        EXPECT_EQ(tables.GetModeBaseAmount(), base) << mode;
    }
}

TEST(ConstantTablesCatalogue, TiersLevelsAndModeCounts) {
    ConstantTables tables([] { return Facts{}; });
    // Ids on either side of the item range 0 to 51 fall into tier 3.
    EXPECT_EQ(ConstantTables::GetItemTier(-1), 3);
    EXPECT_EQ(ConstantTables::GetItemTier(52), 3);
    // 42 belongs to tier 0 although its neighbours 41 and 43 are in tiers 1 and 2, so the tier
    // cannot be told from ranges alone.
    EXPECT_EQ(ConstantTables::GetItemTier(42), 0);
    EXPECT_EQ(ConstantTables::GetItemTier(7), 0);
    EXPECT_EQ(ConstantTables::GetItemTier(8), 1);
    EXPECT_EQ(ConstantTables::GetItemTier(41), 1);
    EXPECT_EQ(ConstantTables::GetItemTier(43), 2);
    EXPECT_EQ(ConstantTables::GetItemTier(51), 2);
    // All twenty weapon ids share level 12, while their entries come from the weapon table at id -
    // 52.
    for (std::int32_t id = 52; id <= 71; ++id) {
        EXPECT_EQ(tables.LookupItemLevel(id), 12) << id;
        EXPECT_EQ(tables.LookupItemEntry(id), tables.WeaponEntryTable[static_cast<std::size_t>(id - 52)]);
    }
    EXPECT_EQ(tables.LookupItemLevel(5), tables.ItemLevelTable[5]);
    EXPECT_THROW(tables.LookupItemLevel(-1), fw::IndexOutOfRangeError);
    EXPECT_THROW(tables.LookupItemEntry(72), fw::IndexOutOfRangeError);
    const std::int32_t counts[] = {1, 1, 1, 2, 1, 2, 3, 1};
    for (std::int32_t mode = 0; mode < 8; ++mode) {
        EXPECT_EQ(ConstantTables::GetModeCount(mode), counts[mode]);
    }
    // A mode outside 0 to 7 counts as 1 and does not throw, unlike the item lookups above.
    EXPECT_EQ(ConstantTables::GetModeCount(-1), 1);
    EXPECT_EQ(ConstantTables::GetModeCount(8), 1);
}

// The reward lists hold items of their tier; the shared blocks are shared.
TEST(ConstantTablesCatalogue, ListsKeepTheirShapes) {
    const ConstantTables tables([] { return Facts{}; });
    for (const std::int32_t id : tables.RewardListT0) {
        EXPECT_EQ(ConstantTables::GetItemTier(id), 0) << id;
    }
    for (const std::int32_t id : tables.RewardListT1) {
        EXPECT_EQ(ConstantTables::GetItemTier(id), 1) << id;
    }
    for (const std::int32_t id : tables.RewardListT2) {
        EXPECT_EQ(ConstantTables::GetItemTier(id), 2) << id;
    }
    EXPECT_EQ(tables.RewardListG2, tables.RewardListT2);
    EXPECT_EQ(tables.WeightsG2, tables.WeightsT2);
    EXPECT_EQ(tables.WeaponListG, tables.WeaponListS);
    // A set drops duplicates, so a size of 20 means twenty different weapons in the list.
    EXPECT_EQ(std::set<std::int32_t>(tables.WeaponListS.begin(), tables.WeaponListS.end()).size(), 20u);
    EXPECT_EQ(tables.GetWeaponTemplateTable().size(), 21u);
    EXPECT_EQ(tables.Weights.size(), 20u);
    // Slots 1 and 4 have no weights, so a null pointer is a normal entry that a reader of these
    // tables has to expect.
    for (const std::size_t absent : {1u, 4u}) {
        EXPECT_EQ(tables.WeaponWeightsS[absent], nullptr);
        EXPECT_EQ(tables.WeaponWeightsG[absent], nullptr);
    }
    for (const std::size_t present : {0u, 2u, 3u, 5u, 6u, 7u}) {
        EXPECT_NE(tables.WeaponWeightsS[present], nullptr);
    }
    // Both slots point to the same weights, so a change to one would show in the other.
    EXPECT_EQ(tables.WeaponWeightsS[6], tables.WeaponWeightsS[7]);
    EXPECT_EQ(tables.GetSmallTableA().size(), 8u);
    EXPECT_EQ(tables.GetSmallTableB().size(), 7u);
    EXPECT_EQ(tables.GetSmallTableC().size(), 8u);
    EXPECT_EQ(tables.GetSmallTableD().size(), 8u);
    EXPECT_EQ(tables.GetSmallTableE().size(), 8u);
    EXPECT_EQ(tables.OfferPool, 0x3FFD7F3FEull);
    // The two pools share no bit: the highest one set above is 33, the lowest one here is 34.
    EXPECT_EQ(tables.FinalStageOfferPool, 0x1FFC00000000ull);
    for (const std::int32_t music : tables.GetEncounterMusicTable()) {
        // Entry plus one lies in 1 to 21, so the entries themselves lie in 0 to 20.
        EXPECT_GE(music + 1, 1);
        EXPECT_LE(music + 1, 21);
    }
}

TEST(ConstantTablesOptions, TreePositionsAndGroupMasks) {
    const ConstantTables tables([] { return Facts{}; });
    const fw::IntPoint2 positions[29] = {
        {6, 8},  {5, 8},  {3, 8},  {1, 8},  {14, 7}, {15, 7}, {16, 7}, {18, 7}, {7, 6},  {5, 6},
        {4, 6},  {2, 5},  {0, 5},  {13, 5}, {15, 5}, {16, 5}, {18, 5}, {20, 5}, {8, 3},  {7, 4},
        {5, 3},  {3, 3},  {12, 3}, {14, 2}, {16, 2}, {17, 3}, {9, 1},  {12, 1}, {8, 1},
    };
    // An ASSERT, because the loop below would index past the end of a shorter table.
    ASSERT_EQ(tables.GetOptionNodePositions().size(), 29u);
    for (std::size_t n = 0; n < 29; ++n) {
        EXPECT_EQ(tables.GetOptionNodePositions()[n], positions[n]) << n;
    }
    // One bit per node: 0-18, 20-28 and 30; bit 19 in none.
    std::uint32_t all = 0;
    for (const std::uint32_t mask : tables.GetOptionNodeMasks()) {
        EXPECT_EQ(std::popcount(mask), 1);
        // Compared before the mask is added, so a bit used by two nodes is caught at the second.
        EXPECT_EQ(all & mask, 0u);
        all |= mask;
    }
    EXPECT_EQ(all, 0x5FF7FFFFu);
    EXPECT_EQ(tables.GetOptionGroupMask(0), 0xFu);
    EXPECT_EQ(tables.GetOptionGroupMask(1), 0xF0u);
    EXPECT_EQ(tables.GetOptionGroupMask(2), 0x1F00u);
    EXPECT_EQ(tables.GetOptionGroupMask(3), 0x3E000u);
    // Nodes 18-21 hold bits 18, 20, 21, 22 (bit 19 is skipped).
    EXPECT_EQ(tables.GetOptionGroupMask(4), 0x740000u);
    // Nodes 22-25 hold bits 23 to 26, and the last group's three nodes hold 27, 28 and 30.
    EXPECT_EQ(tables.GetOptionGroupMask(5), 0x7800000u);
    EXPECT_EQ(tables.GetOptionGroupMask(6), 0x58000000u);
    std::uint32_t union7 = 0;
    for (std::int32_t g = 0; g < 7; ++g) {
        union7 |= tables.GetOptionGroupMask(g);
    }
    // With every group joined no node's bit is left over, so each node belongs to a group.
    EXPECT_EQ(union7, all);
    EXPECT_THROW(tables.GetOptionGroupMask(7), fw::IndexOutOfRangeError);
}

TEST(ConstantTablesOptions, FindOptionNodeAndBitValues) {
    const ConstantTables tables([] { return Facts{}; });
    EXPECT_EQ(tables.FindOptionNode(1u << 0), 0);
    EXPECT_EQ(tables.FindOptionNode(1u << 18), 18);
    // From here on the node index is behind the bit number, because no node holds bit 19.
    EXPECT_EQ(tables.FindOptionNode(1u << 20), 19);
    EXPECT_EQ(tables.FindOptionNode(1u << 30), 28);
    EXPECT_EQ(tables.FindOptionNode(1u << 19), -1);
    EXPECT_EQ(tables.FindOptionNode(1u << 31), -1);
    // Two bits of different nodes are in no single node; no bits at all are in the first.
    EXPECT_EQ(tables.FindOptionNode(0x3u), -1);
    EXPECT_EQ(tables.FindOptionNode(0u), 0);
    EXPECT_EQ(tables.LookupBitValue(20), tables.OptionNodeCosts[19]);
    // Only the low five bits of the number count: 52 becomes 20, and -34 in the next check becomes
    // 30.
    EXPECT_EQ(tables.LookupBitValue(20 + 32), tables.OptionNodeCosts[19]);
    EXPECT_EQ(tables.LookupBitValue(30 - 64), tables.OptionNodeCosts[28]);
    // A bit without a node costs 0; the -1 from the search must not be used as an index.
    EXPECT_EQ(tables.LookupBitValue(19), 0);
    EXPECT_EQ(tables.LookupBitValue(31), 0);
}

}  // namespace
}  // namespace game

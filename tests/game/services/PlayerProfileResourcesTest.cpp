/*
 * Checks the amounts a profile carries: currencies, health, guard, floor position, stat levels and
 * marks, and the factors computed from them. The setters are tested for the limits they hold and
 * for what they do on the way, such as healing, adding to running totals or granting achievements.
 * Several tests build up state step by step, so a later expectation can depend on the calls before
 * it. Run flags are switched on with Hold and switched off by writing RunFlags directly, and Held
 * lists the achievements granted so far.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RunProfileFixture.h"
#include "framework/base/Errors.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

using Achievements = std::vector<std::int32_t>;
using ResourcesTest = RunProfileTest;

TEST_F(ResourcesTest, CurrencyGainsHealUnderRunFlag40) {
    Hold(40);
    profile.MaxHealth = 7;
    profile.Health = 3;
    profile.SetCurrency(2500);
    // Each gain adds to the progress, and 1000 of it is turned into one health point per call:
    // 2500 leaves 1500. A further gain of 1 makes 1501, which pays for a second point and leaves
    // 501.
    EXPECT_EQ(profile.HealProgress, 1500);
    EXPECT_EQ(profile.Health, 4);
    profile.SetCurrency(2501);
    EXPECT_EQ(profile.HealProgress, 501);
    EXPECT_EQ(profile.Health, 5);

    // A loss never touches the progress, and full health stays full.
    profile.SetCurrency(100);
    EXPECT_EQ(profile.HealProgress, 501);
    profile.Health = 7;
    // The gain of 1000 lifts the progress to 1501 and 1000 is spent as usual, although health is
    // full and gains nothing.
    profile.SetCurrency(1100);
    EXPECT_EQ(profile.HealProgress, 501);
    EXPECT_EQ(profile.Health, 7);

    // The gain counts in full even past the currency cap; one point per call, the rest waits.
    profile.SetCurrency(150000);
    EXPECT_EQ(profile.Currency, 99999);
    // The gain is 150000 - 1100 = 148900. Added to 501 it makes 149401, and one point costs 1000.
    EXPECT_EQ(profile.HealProgress, 148401);

    // Without the flag a gain neither moves the progress nor heals, even with plenty of progress
    // stored.
    profile.RunFlags = 0;
    profile.Health = 2;
    profile.Currency = 0;
    profile.SetCurrency(5000);
    EXPECT_EQ(profile.HealProgress, 148401);
    EXPECT_EQ(profile.Health, 2);
}

// A cycle of 10 or more carries 10 into the floor number, once. The result is then held to floor
// 2, cycle 5, or with flag 6 to floor 3, cycle 0. So floor 1 with cycle 25 becomes 2 and 15, then
// 2 and 5. Arriving at floor 2 grants achievement 16 and arriving at floor 3 grants 17.
TEST_F(ResourcesTest, FloorCycleCarriesOnceUpToTheCap) {
    struct Case {
        const char* name;
        std::int32_t number;
        bool flag6;
        std::int32_t cycle;
        std::int32_t numberAfter;
        std::int32_t cycleAfter;
        Achievements granted;
    };
    const Case cases[] = {
        {"carry", 1, false, 12, 2, 2, {16}},           {"capped", 2, false, 17, 2, 5, {}},
        {"no carry", 1, false, 9, 1, 9, {}},           {"cap of 30", 2, true, 17, 3, 0, {17}},
        {"one carry only", 1, false, 25, 2, 5, {16}},  {"both at once", 1, true, 25, 3, 0, {16, 17}},
        {"exactly the cap", 1, false, 15, 2, 5, {16}},
    };
    for (const Case& c : cases) {
        profile.Achievements.fill(false);
        profile.RunFlags = c.flag6 ? std::uint64_t{1} << 6 : 0;
        // Setting the number directly grants nothing: the "capped" case starts on floor 2 and ends
        // with no achievement.
        profile.SetFloorNumber(c.number);
        profile.SetFloorCycle(c.cycle);
        EXPECT_EQ(profile.FloorNumber, c.numberAfter) << c.name;
        EXPECT_EQ(profile.FloorCycle, c.cycleAfter) << c.name;
        EXPECT_EQ(Held(), c.granted) << c.name;
    }
    // Uses the state left by the last case, floor 2 and cycle 5. The index counts from floor 1, so
    // it is 10 + 5, while the cap of 25 counts floor 2 as 20.
    EXPECT_EQ(profile.GetFloorIndex(), 15);
    EXPECT_EQ(profile.GetFloorCap(), 25);
    Hold(6);
    EXPECT_EQ(profile.GetFloorCap(), 30);
}

TEST_F(ResourcesTest, MaximumHealthHoldsAtTwentyAndUnlocksOnce) {
    profile.SetMaxHealth(25);
    EXPECT_EQ(profile.MaxHealth, 20);
    EXPECT_EQ(Held(), (Achievements{12}));
    profile.Achievements.fill(false);
    // The maximum is already 20, so setting it again is not a new arrival and grants nothing, even
    // though the achievement was cleared.
    profile.SetMaxHealth(20);
    EXPECT_EQ(Held(), Achievements{});
    // No lower limit here: the run-flag effects restore it themselves.
    profile.SetMaxHealth(-2);
    EXPECT_EQ(profile.MaxHealth, -2);
    profile.SetMaxHealth(19);
    EXPECT_EQ(Held(), Achievements{});
}

TEST_F(ResourcesTest, SettersKeepTheirLimits) {
    // The limit for health is the current maximum, so it has to be set first. GuardCapacity plays
    // the same part for the guard points below.
    profile.MaxHealth = 7;
    profile.SetHealth(9);
    EXPECT_EQ(profile.Health, 7);
    profile.SetHealth(-3);
    EXPECT_EQ(profile.Health, 0);
    profile.GuardCapacity = 3;
    profile.SetGuardPoints(5);
    EXPECT_EQ(profile.GuardPoints, 3);
    profile.SetGuardPoints(-1);
    EXPECT_EQ(profile.GuardPoints, 0);
    profile.SetUpgradeCurrency(123456);
    EXPECT_EQ(profile.UpgradeCurrency, 99999);
    profile.SetSpecialMeter(120.0f);
    EXPECT_EQ(profile.SpecialMeter, 100.0f);
    EXPECT_TRUE(profile.IsSpecialMeterFull());
    profile.SetSpecialMeter(99.5f);
    EXPECT_FALSE(profile.IsSpecialMeterFull());

    // Pairs a setter with the field it writes, so that one loop can test all seven stat levels.
    // The lambdas capture nothing and therefore convert to plain function pointers.
    struct Level {
        void (*set)(PlayerProfile&, std::int32_t);
        std::int32_t& (*field)(PlayerProfile&);
        std::int32_t limit;
    };
    const Level levels[] = {
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel0(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel0; }, 20},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel1(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel1; }, 5},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel2(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel2; }, 10},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel3(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel3; }, 20},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel4(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel4; }, 20},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel5(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel5; }, 20},
        {[](PlayerProfile& p, std::int32_t v) { p.SetStatLevel6(v); },
         [](PlayerProfile& p) -> std::int32_t& { return p.StatLevel6; }, 10},
    };
    for (const Level& level : levels) {
        // One above the limit must be cut back to it, and one below must be kept as given.
        level.set(profile, level.limit + 1);
        EXPECT_EQ(level.field(profile), level.limit);
        level.set(profile, level.limit - 1);
        EXPECT_EQ(level.field(profile), level.limit - 1);
    }
}

TEST_F(ResourcesTest, GainsCountTowardTheRunAndLifetimeTotals) {
    profile.SetBonusCurrency(100);
    profile.SetBonusCurrency(40);
    profile.SetBonusCurrency(250);
    EXPECT_EQ(profile.BonusCurrency, 250);
    // Only rises count: 100, nothing for the drop to 40, then 210 for the rise to 250, which makes
    // 310.
    EXPECT_EQ(profile.RunTally1, 310);
    EXPECT_EQ(profile.StatTotal1, 310u);
    profile.SetBonusCurrency(100500);
    EXPECT_EQ(profile.BonusCurrency, 99999);
    // The rise is measured before the cap is applied: 100500 - 250 = 100250, added to 310.
    EXPECT_EQ(profile.RunTally1, 100560);

    profile.SetUpgradePoints(30);
    profile.SetUpgradePoints(10);
    EXPECT_EQ(profile.UpgradePoints, 10);
    EXPECT_EQ(profile.RunTally2, 30);
    EXPECT_EQ(profile.StatTotal2, 30u);
}

TEST_F(ResourcesTest, FloorPositionScalesCurrencies) {
    profile.SetFloorNumber(2);
    profile.FloorCycle = 5;
    EXPECT_EQ(profile.GetFloorIndex(), 15);
    profile.Currency = 100;
    profile.UpgradeCurrency = 33;
    profile.ScaleCurrencyByFloor();
    profile.ScaleUpgradeCurrencyByFloor();
    // Index 15 gives a factor of 2.5 and the fraction is cut off, so 33 becomes 82 and not 82.5.
    EXPECT_EQ(profile.Currency, 250);
    EXPECT_EQ(profile.UpgradeCurrency, 82);
    // Not capped.
    profile.Currency = 99999;
    profile.ScaleCurrencyByFloor();
    EXPECT_EQ(profile.Currency, 249997);
    profile.Currency = 0;
    profile.ScaleCurrencyByFloor();
    EXPECT_EQ(profile.Currency, 0);
}

// At level 2 the stats bring both factors to 1.1, and each flag then adds to one or both of them.
// Flags 18 and 28 change only the attack, flags 26 and 43 only the shot. Flag 28 depends on the
// money held: 999 adds nothing, and the bonus is 0.5 at both 10999 and 11000.
TEST_F(ResourcesTest, AttackAndShotFactors) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> flags;
        std::int32_t health;
        std::int32_t held;
        float attack;
        float shot;
    };
    // Maximum health 10, stat levels 3 and 4 at 2, run counter 3, streak 4.
    const Case cases[] = {
        {"no flags", {}, 10, 0, 1.1f, 1.1f},
        {"flag 17, four missing", {17}, 6, 0, 1.1f + 0.2f, 1.1f + 0.2f},
        {"flag 18", {18}, 10, 0, 1.1f + 0.3f, 1.1f},
        {"flags 36 and 44", {36, 44}, 10, 0, 1.6f, 2.1f},
        {"flag 29 at full health", {29}, 10, 0, 1.6f, 1.6f},
        {"flag 29 below it", {29}, 9, 0, 1.1f, 1.1f},
        {"flag 30 at one", {30}, 1, 0, 1.6f, 1.6f},
        {"flag 28, 999", {28}, 10, 999, 1.1f, 1.1f},
        {"flag 28, 10999", {28}, 10, 10999, 1.1f + 0.5f, 1.1f},
        {"flag 28, 11000", {28}, 10, 11000, 1.6f, 1.1f},
        {"flag 26", {26}, 10, 0, 1.1f, 1.1f + 0.2f},
        {"flag 43", {43}, 10, 0, 1.1f, 0.6f},
    };
    for (const Case& c : cases) {
        // Hold adds to the flags already set, so those of the previous case have to be cleared.
        profile.RunFlags = 0;
        for (const std::int32_t flag : c.flags) {
            Hold(flag);
        }
        profile.MaxHealth = 10;
        profile.Health = c.health;
        profile.StatLevel3 = profile.StatLevel4 = 2;
        profile.RunCounterA = 3;
        profile.StreakCount = 4;
        // Split over both currencies, with the odd unit going to Currency: 999 becomes 499 and
        // 500. Flag 28 has to count the two together.
        profile.BonusCurrency = c.held / 2;
        profile.Currency = c.held - c.held / 2;
        EXPECT_FLOAT_EQ(profile.ComputeAttackFactor(), c.attack) << c.name;
        EXPECT_FLOAT_EQ(profile.ComputeShotFactor(), c.shot) << c.name;
    }

    // Flag 43 alone halves to 0.5 and never below 0.
    profile.RunFlags = 0;
    Hold(43);
    profile.Health = profile.MaxHealth = 7;
    profile.StatLevel4 = 0;
    EXPECT_EQ(profile.ComputeShotFactor(), 0.5f);
    // Each level is worth 0.05, so -20 takes the factor from 1 to 0. Flag 43 would then subtract
    // another 0.5, but the result stops at 0.
    profile.StatLevel4 = -20;
    EXPECT_EQ(profile.ComputeShotFactor(), 0.0f);
}

TEST_F(ResourcesTest, StepAndWoundFactors) {
    profile.StatLevel5 = 4;
    EXPECT_FLOAT_EQ(profile.ComputeStatLevel5Factor(), 1.2f);
    profile.StatLevel6 = 10;
    // Level 10 brings this factor down to 0.3 and level 0 leaves it at 1, so here a higher level
    // means a smaller factor.
    EXPECT_FLOAT_EQ(profile.ComputeStatLevel6Factor(), 0.3f);
    profile.StatLevel6 = 0;
    EXPECT_EQ(profile.ComputeStatLevel6Factor(), 1.0f);

    profile.MaxHealth = 20;
    profile.Health = 17;
    EXPECT_EQ(profile.ComputeWoundFactor(), 1.0f);
    Hold(8);
    // Each missing health point takes off 0.05, so 3 missing out of 20 give 0.85. With 19 missing
    // the sum would be 0.05, but the factor stops at 0.5.
    EXPECT_FLOAT_EQ(profile.ComputeWoundFactor(), 0.85f);
    profile.Health = 1;
    EXPECT_EQ(profile.ComputeWoundFactor(), 0.5f);
}

// There are 10 secondary flags and 42 achievements. An index past the end is ignored, but a
// negative one throws, so callers can't treat the two alike.
TEST_F(ResourcesTest, MarkingFlagsByIndex) {
    profile.MarkSecondaryFlag(9);
    EXPECT_TRUE(profile.IsSecondaryFlagSet(9));
    EXPECT_FALSE(profile.IsSecondaryFlagSet(8));
    // Past the end: ignored, and never set.
    profile.MarkSecondaryFlag(10);
    EXPECT_FALSE(profile.IsSecondaryFlagSet(10));
    EXPECT_THROW(profile.MarkSecondaryFlag(-1), fw::IndexOutOfRangeError);
    EXPECT_THROW((void)profile.IsSecondaryFlagSet(-1), fw::IndexOutOfRangeError);

    // 41 is the last valid entry and 42 is dropped without an error, so only 41 is listed
    // afterwards.
    profile.MarkAchievementEntry(41);
    profile.MarkAchievementEntry(42);
    EXPECT_EQ(Held(), (Achievements{41}));
    EXPECT_THROW(profile.MarkAchievementEntry(-1), fw::IndexOutOfRangeError);
}

}  // namespace
}  // namespace game

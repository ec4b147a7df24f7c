/*
 * Checks how the held item turns table values, profile upgrades and money into charges, refill
 * amounts and timing. Enter loads one set of item values, builds a player on them and hands it to
 * the floor. The tests then change the shared profile, call the player and read the outcome from
 * the profile, the weapon and the HUD. Charges live in profile.Level and the refill gauge in
 * profile.Gauge.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "PlayerFixture.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/world/Weapon.h"

namespace game::playertest {
namespace {

// The one is 64 bits wide before the shift, so that flags past bit 31, such as 44 below, fit.
constexpr std::uint64_t Flag(std::int32_t n) { return std::uint64_t{1} << n; }

class PlayerItem : public PlayerTest {
protected:
    // A player on a floor whose items all have these values.
    Player& Enter(const testsupport::ItemValues& values) {
        // The values go in before the player is built, since it comes with a weapon: several tests
        // read item values or fire without equipping first.
        testsupport::LoadItemWeapons(values);
        player.emplace(40.0f, 50.0f);
        Floor::Instance().SetPlayer(&*player);
        return *player;
    }
    void TearDown() override {
        player.reset();
        PlayerTest::TearDown();
    }

    std::optional<Player> player;
};

// Upgrades raise the counts by a tenth per extra-shot level, rounded half to even, and shorten the
// refill interval by 5 % per rate level.
TEST_F(PlayerItem, UpgradesScaleTheItemValues) {
    struct Case {
        std::int32_t count;
        std::int32_t extraShots;
        std::int32_t rate;
        std::int32_t maximum;
        std::int32_t perRefill;
        float interval;
    };
    // The bonus is rounded by itself, not the sum: 5.5 and 16.5 rounded half to even would give 6
    // and 16, not 5 and 17. Two rate levels take 10 % off, 2.0 * 0.9 = 1.8.
    const Case cases[] = {
        {24, 2, 0, 26, 29, 2.0f},  // 24 + 4.8 -> 29, held to 26 charges; the refill amount has no cap
        {5, 1, 0, 5, 5, 2.0f},     // 0.5 goes to the even 0
        {15, 1, 0, 17, 17, 2.0f},  // 1.5 goes to the even 2
        {10, 0, 2, 10, 10, 1.8f}, {10, 0, -3, 10, 10, 2.0f},  // no rate level, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Player& p = Enter({.count = c.count, .amount = c.count, .interval = 2.0f});
        // Set after the player is built, so the values must be worked out from the profile when
        // asked for.
        profile.StatLevel1 = c.extraShots;
        profile.StatLevel2 = c.rate;
        EXPECT_EQ(p.ItemPrimaryValue(), c.maximum);
        EXPECT_EQ(p.ItemSecondaryValue(), c.perRefill);
        EXPECT_FLOAT_EQ(p.ItemScaledValue(), c.interval);
    }
}

TEST_F(PlayerItem, EquippingResetsOrKeepsTheCharges) {
    struct Case {
        const char* name;
        bool reset;
        std::uint64_t flags;
        std::int32_t currency;
        std::int32_t charges;
    };
    // Every round starts with 9 charges against a maximum of 6, which tells filling from keeping.
    // Under flag 44 the money decides: 1300 leaves 6 of the 9, 5000 leaves all.
    const Case cases[] = {
        {"reset fills them", true, 0, 0, 6},
        {"kept even above the maximum", false, 0, 0, 9},
        {"paid shots are held to the money", false, Flag(44), 1000 + 300, 6},
        {"money for more keeps them all", false, Flag(44), 5000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f});
        profile.Level = 9;
        profile.RunFlags = c.flags;
        // An amount above 1000 is split over both purses: 1300 becomes 300 here and 1000 in
        // BonusCurrency.
        profile.Currency = c.currency - 1000 * (c.currency > 1000);
        profile.BonusCurrency = 1000 * (c.currency > 1000);

        p.EquipItem(3, c.reset, false);

        EXPECT_EQ(p.ItemIndex(), 3);
        EXPECT_EQ(p.weapon->TemplateId(), ConstantTables::Instance().GetWeaponTemplateTable()[3]);
        EXPECT_EQ(profile.Level, c.charges);
    }
}

TEST_F(PlayerItem, EquippingHoldsTheGaugeUnderThisPlayersCeilingAndTellsTheHud) {
    Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f, .equipSound = 5});
    // With no player on the floor, the gauge's ceiling has to come from p itself.
    Floor::Instance().SetPlayer(nullptr);
    struct Case {
        std::int32_t charges;
        float gauge;
        float held;
    };
    // 1 missing charge of 2 per refill leaves half the interval; none missing leaves no room.
    for (const Case& c : {Case{4, 0.75f, 0.75f}, Case{5, 0.75f, 0.5f}, Case{6, 0.75f, 0.0f}, Case{2, -1.0f, 0.0f}}) {
        // With 4 charges a whole refill of 2 is missing, so the ceiling is the full 1.0 s and 0.75
        // stays. With 5 it is 1 / 2 * 1.0 = 0.5. A gauge of -1 is raised to 0.
        profile.Level = c.charges;
        profile.Gauge = c.gauge;
        p.EquipItem(16, false, c.charges == 5);
        EXPECT_EQ(profile.Gauge, c.held) << c.charges;
        const UiManager& ui = UiManager::Instance();
        EXPECT_EQ(ui.Hud.ShownLevel, c.charges == 5 ? 0 : c.charges) << "announced: the pips fill from zero";
        EXPECT_EQ(ui.Hud.LevelPipCount, 6);
        EXPECT_EQ(ui.Hud.ShownItemValue, 2);
        EXPECT_EQ(ui.Hud.GaugeCapacity, 1.0f);
    }
}

TEST_F(PlayerItem, RefillAndDirectEquip) {
    Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f});
    profile.Level = 1;
    profile.Gauge = 0.3f;
    p.RefillCharges();
    EXPECT_EQ(profile.Level, 6);
    EXPECT_EQ(profile.Gauge, 0.0f) << "full charges leave no room for the gauge";
    EXPECT_EQ(UiManager::Instance().Hud.ShownLevel, 0) << "the refill fills the pips from zero";

    profile.Level = 2;
    // Takes a template id, not an item index, and fills the charges from 2 to 6 without being
    // asked for a reset.
    p.EquipItemById(4);
    EXPECT_EQ(p.weapon->TemplateId(), 4);
    EXPECT_EQ(p.ItemIndex(), 16) << "the item index stays";
    EXPECT_EQ(profile.Level, 6);
}

// Indexes the balance tables do not know equip a weapon without a template, whose values are 0.
TEST_F(PlayerItem, UnknownItemsEquipAnEmptyWeapon) {
    Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f});
    for (const std::int32_t item : {-1, 21, 52}) {
        p.EquipItem(item, true, true);
        EXPECT_EQ(p.ItemIndex(), item);
        EXPECT_EQ(p.weapon->TemplateId(), -1);
        EXPECT_EQ(p.ItemPrimaryValue(), 0);
        EXPECT_EQ(p.ItemSecondaryValue(), 0);
        EXPECT_EQ(p.ItemScaledValue(), 0.0f);
        // The reset fills the charges to the maximum, which is 0 here.
        EXPECT_EQ(profile.Level, 0);
        EXPECT_EQ(p.ItemChargeFraction(), 1.0f) << "a cycle of no length";
    }
    p.EquipItemById(10'000);
    EXPECT_EQ(p.weapon->TemplateId(), -1);
}

// The charge fraction follows the weapon's cycle: 0 when a sequence starts, full once the cycle
// (0.25 s for a group without delay) has passed.
TEST_F(PlayerItem, TheChargeFractionFollowsTheWeaponsCycle) {
    Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f});
    EXPECT_EQ(p.ItemChargeFraction(), 1.0f);
    EXPECT_EQ(p.WeaponSlotIndex(), 0);
    const auto fire = [&p](bool trigger) {
        p.weapon->Fire(trigger, nullptr, nullptr, 0, 0, false, p.position, fw::Vec2f::Zero, {1.0f, 0.0f},
                       fw::Vec2f::Zero, 0.1f);
    };
    // The call that starts the sequence leaves the clock at 0. The next gives 0.1 / 0.25 = 0.4,
    // then 0.8, and the fourth would reach 1.2 but is held to 1.
    fire(true);
    EXPECT_EQ(p.ItemChargeFraction(), 0.0f);
    fire(false);
    EXPECT_FLOAT_EQ(p.ItemChargeFraction(), 0.4f);
    fire(false);
    fire(false);
    EXPECT_EQ(p.ItemChargeFraction(), 1.0f);
}

TEST_F(PlayerItem, AutoFireItemsAndTouchPlay) {
    // Covers a negative kind and both edges of the range 16 to 19. The answer comes from the
    // profile, so no player is built.
    for (std::int32_t item = -1; item < 22; ++item) {
        profile.SlotKind = item;
        const bool expected = item == 4 || item == 6 || item == 7 || item == 10 || (item >= 16 && item <= 19);
        EXPECT_EQ(Player::IsAutoFireItem(), expected) << item;
    }
    EXPECT_TRUE(Player::IsTouchPlay());
    UsePad();
    EXPECT_FALSE(Player::IsTouchPlay());
    EXPECT_FALSE(Player::IsTouchPlayAlt());
}

// A room change resets the weapon's running sequence.
TEST_F(PlayerItem, ARoomChangeResetsTheWeapon) {
    Player& p = Enter({.count = 6, .amount = 2, .interval = 1.0f});
    p.weapon->Fire(true, nullptr, nullptr, 0, 0, false, p.position, fw::Vec2f::Zero, {1.0f, 0.0f}, fw::Vec2f::Zero,
                   0.1f);
    p.ResetState({10.0f, 10.0f}, nullptr, 0);
    EXPECT_FALSE(p.weapon->IsFiring());
    EXPECT_EQ(p.WeaponSlotIndex(), 0);
}

}  // namespace
}  // namespace game::playertest

/*
 * Checks how an InteractiveObject behaves apart from its drawing: how it drops or comes onto
 * display, when it can be taken, which options equipment draws, what Grant changes, how saved
 * values come back and how prices are paid. The objects act on process-wide singletons such as
 * PlayerProfile, Floor and EffectsManager, so the fixture puts the profile into a known state
 * before a test and resets it afterwards. Results are read back where the object leaves them: in
 * its own fields, in the profile, in effect layer 1 and in the list of recorded sound numbers.
 * Several tests loop over a case table, and a loop whose cases alter shared state has to restore
 * that state on each pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/DialogueBox.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/interface/UiManager.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"
#include "tests/support/game/PlainEffectTable.h"

namespace game {
namespace {

using IntList = InteractiveObject::IntList;

// Equipment kind 3 gives three option slots, equipment kind 0 one.
constexpr std::int32_t ThreeSlotEquipment = 3;
constexpr std::int32_t OneSlotEquipment = 0;
// Bit 40 of the profile's RunFlags. The one being shifted must be 64 bits wide, since shifting a
// 32-bit int by 40 is undefined.
constexpr std::uint64_t NoHealFlag = std::uint64_t{1} << 40;

// Objects over a fresh profile with every option 2-9 unlocked, effects read from a plain table and
// sounds recorded instead of played. No player stands on the floor unless a test puts one there.
// The status icon kinds pushed on the player, oldest first.
std::vector<std::int32_t> PushedIcons(const Player& player) {
    std::vector<std::int32_t> kinds;
    // The newest icon sits at index 0, so walking down from the last index gives the order in
    // which the icons were pushed.
    for (std::int32_t i = player.statusIcons.Count() - 1; i >= 0; --i) {
        kinds.push_back(player.statusIcons.At(i).kind);
    }
    return kinds;
}

// The starting values leave room to move both ways: health 3 of 6 can rise by a heal or hit its
// maximum, and the shield starts at 0 of 3. Cases that need a limit move a single value next to
// it, such as health 5 for a heal of 3.
class InteractiveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunFlags();
        // Currency prices depend on the game mode, so it is fixed here.
        profile.GameMode = 2;
        profile.Health = 3;
        profile.MaxHealth = 6;
        profile.GuardPoints = 0;
        profile.GuardCapacity = 3;
        // Cleared so that a test can tell whether a grant marked the HUD for redrawing.
        profile.HudDirty = false;
        profile.SpecialMeter = 0.0f;
        profile.StatLevel0 = profile.StatLevel1 = profile.StatLevel2 = profile.StatLevel3 = 0;
        profile.StatLevel4 = profile.StatLevel5 = profile.StatLevel6 = 0;
        profile.SlotKind = 0;
        profile.SlotId0 = profile.SlotId1 = profile.SlotId2 = 0;
        profile.SecondaryFlags.fill(true);
        testsupport::LoadPlainEffects(EffectTypes);
        // The callback holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        InteractiveObject::SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        Floor::Instance().SetPlayer(nullptr);
    }
    void TearDown() override {
        // Tests put a Player from their own stack on the floor. It is already gone when TearDown
        // runs, so the floor's pointer must not outlive this call.
        Floor::Instance().SetPlayer(nullptr);
        InteractiveObject::SetSoundPlayer(nullptr);
        testsupport::LoadPlainEffects(0);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().ClearRunFlags();
    }

    static EffectPool& World() { return EffectsManager::Instance().Layer(1); }
    // Turns the live effects of the layer back into type numbers, in pool order. An effect keeps
    // only a pointer to its definition, so the type is found by comparing that address with each
    // database entry in turn. An effect that matches no entry is reported as 121, which makes the
    // comparison in the test fail instead of reading past the table.
    static std::vector<std::int32_t> WorldEffectTypes() {
        std::vector<std::int32_t> types;
        for (std::int32_t i = 0; i < World().Count(); ++i) {
            std::int32_t type = 0;
            while (type < EffectTypes && &EffectDatabase::Instance().Get(type) != World().At(i).definition) {
                ++type;
            }
            types.push_back(type);
        }
        return types;
    }

    // The size of the plain effect table, giving types 0 to 120. It must stay above the highest
    // type a test expects, which is 115.
    static constexpr std::int32_t EffectTypes = 121;
    std::vector<std::int32_t> sounds;
};

// The cases show the area a drop is held in: x from 29 to 307 and y from 29 to 211. A drop at (5,
// 230) breaks both limits and lands at (29, 211), while (300, 100) is already inside and stays
// put.
TEST_F(InteractiveObjectTest, ADroppedObjectLandsInsideTheWallsAndComesIntoViewAtOnceOrAfterItsDelay) {
    struct Case {
        std::string name;
        fw::Vec2f at;
        float delay;
        bool altSound;
        fw::Vec2f expected;
        std::int32_t state;
        std::vector<std::int32_t> sounds;
    };
    const std::vector<Case> cases = {
        {"low left corner", {5.0f, 230.0f}, 0.0f, false, {29.0f, 211.0f}, 1, {147}},
        {"past the right wall", {310.0f, 100.0f}, 0.0f, false, {307.0f, 100.0f}, 1, {147}},
        {"just inside the right wall", {300.0f, 100.0f}, 0.0f, false, {300.0f, 100.0f}, 1, {147}},
        {"above the top wall", {100.0f, 20.0f}, 0.0f, true, {100.0f, 29.0f}, 1, {156}},
        {"after a delay", {5.0f, 100.0f}, 0.3f, false, {29.0f, 100.0f}, 0, {}},
    };
    for (const Case& c : cases) {
        // The pool outlives a single object. Without this, the effect of the previous case would
        // still be counted in the exact comparison below.
        EffectsManager::Instance().ClearAll();
        sounds.clear();
        InteractiveObject object(10, 0, 0, c.altSound, 0.0f, 0.0f);
        // These fields start at nonzero values so that the checks for 0 prove that DropAt resets
        // them.
        object.animRow = 2;
        object.overlayFrame = 3;
        object.DropAt(c.at.X, c.at.Y, {2.0f, 0.0f}, c.delay);
        EXPECT_EQ(object.Position(), c.expected) << c.name;
        EXPECT_EQ(object.state, c.state) << c.name;
        // The direction is multiplied by 100 and not normalised first: (2, 0) gives 200 units of
        // speed, not 100.
        EXPECT_EQ(object.velocity, (fw::Vec2f{200.0f, 0.0f})) << c.name << ": a given direction scales the launch";
        EXPECT_TRUE(object.airborne) << c.name;
        EXPECT_FLOAT_EQ(object.contactCooldown, 1.0f) << c.name;
        // With a delay, the state stays 0 and the countdown holds the full 0.3; the arrival sound
        // and effect have not happened yet. Without a delay the state becomes 1 at once.
        EXPECT_FLOAT_EQ(object.countdown, c.delay) << c.name;
        EXPECT_EQ(object.animRow, 0) << c.name;
        EXPECT_EQ(object.overlayFrame, 0) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
        if (c.delay > 0.0f) {
            EXPECT_EQ(World().Count(), 0) << c.name << ": a waiting object is invisible";
            EXPECT_TRUE(object.IsPresentOrPending()) << c.name;
        } else {
            ASSERT_EQ(WorldEffectTypes(), (std::vector<std::int32_t>{35})) << c.name;
            EXPECT_EQ(World().At(0).position, c.expected) << c.name;
        }
    }
}

TEST_F(InteractiveObjectTest, AnUnaimedDropLaunchesUpwardWithinItsConeAtSpeed100) {
    // Three eighths of pi is 67.5 degrees to either side of straight up.
    const float halfCone = 3.0f * std::numbers::pi_v<float> / 8.0f;
    float leftmost = 0.0f;
    float rightmost = 0.0f;
    for (std::int32_t i = 0; i < 200; ++i) {
        InteractiveObject object(10, 0, 0, false, 0.0f, 0.0f);
        // A zero direction stands for an unaimed drop, for which DropAt picks a random angle. The
        // delay of 1 keeps the object waiting, so the 200 drops make no arrival effects or sounds.
        object.DropAt(100.0f, 100.0f, fw::Vec2f::Zero, 1.0f);
        const fw::Vec2f v = object.velocity;
        EXPECT_NEAR(std::hypot(v.X, v.Y), 100.0f, 1e-3f);
        EXPECT_LT(v.Y, 0.0f);
        // Y grows downwards, so negating it makes straight up the zero angle: a velocity of (0,
        // -100) gives atan2(0, 100) = 0. Leftward launches come out negative and rightward ones
        // positive.
        const float fromVertical = std::atan2(v.X, -v.Y);
        EXPECT_LE(std::abs(fromVertical), halfCone + 1e-5f);
        leftmost = std::min(leftmost, fromVertical);
        rightmost = std::max(rightmost, fromVertical);
    }
    // The cone is used on both sides of vertical, close to its edges.
    EXPECT_LT(leftmost, -halfCone * 0.8f);
    // The bound is 54 of the 67.5 degrees. With an even spread, a tenth of the launches fall
    // beyond it on each side, so the chance that all 200 miss one side is about 0.9 to the power
    // 200, under one in a billion.
    EXPECT_GT(rightmost, halfCone * 0.8f);
}

// The two objects start in states 4 and 2, so the test also shows that Activate sets the state
// itself instead of relying on the one it finds.
TEST_F(InteractiveObjectTest, ActivatingBringsAnObjectOntoDisplayNowOrAfterItsDelay) {
    InteractiveObject later(10, 4, 0, false, 50.0f, 60.0f);
    later.animFrame = 5;
    later.Activate(0.65f);
    EXPECT_EQ(later.state, InteractiveObject::PendingState);
    EXPECT_FLOAT_EQ(later.countdown, 0.65f);
    EXPECT_EQ(later.priceIntroStep, -1);
    // Shorter than the full second that a dropped object waits before contact counts.
    EXPECT_FLOAT_EQ(later.contactCooldown, 0.25f);
    EXPECT_EQ(later.animFrame, 0);
    EXPECT_EQ(World().Count(), 0);
    EXPECT_TRUE(sounds.empty());

    // Built with the alternative sound switched on, which DropAt honours with sound 156. Activate
    // has to ignore it and play 147.
    InteractiveObject now(10, 2, 0, true, 50.0f, 60.0f);
    now.Activate(0.0f);
    EXPECT_EQ(now.state, InteractiveObject::DisplayedState);
    ASSERT_EQ(WorldEffectTypes(), (std::vector<std::int32_t>{35}));
    EXPECT_EQ(World().At(0).position, (fw::Vec2f{50.0f, 60.0f}));
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{147})) << "display arrivals keep the usual sound";
}

TEST_F(InteractiveObjectTest, OnlyObjectsOnDisplayAreAvailableAndAnObjectsRoomNeedsItsSubKindUnlocked) {
    struct Case {
        std::string name;
        std::int32_t roomKind;  // -1: no room
        std::int32_t subKind;
        std::function<void(PlayerProfile&)> unlock;
        std::vector<bool> availableByState;  // states 0-4
    };
    // Indexed by state: only 2 and 3 count as available, and a locked objects room turns even
    // those off.
    const std::vector<bool> onDisplay = {false, false, true, true, false};
    const std::vector<bool> none(5, false);
    const auto nothing = [](PlayerProfile&) {};
    const std::vector<Case> cases = {
        {"no room", -1, 0, nothing, onDisplay},
        {"ordinary room", 0, 0, nothing, onDisplay},
        {"objects room 0 locked", 5, 0, nothing, none},
        {"objects room 0 by its flag", 5, 0, [](PlayerProfile& p) { p.SetWorldFlagAndRefresh(); }, onDisplay},
        {"objects room 0 by completed progress", 5, 0,
         [](PlayerProfile& p) { p.DiscoveryTemplates = {0, 0, 0, 0, 0, 0, 2}; }, onDisplay},
        {"objects room 0, progress only seen", 5, 0,
         [](PlayerProfile& p) { p.DiscoveryTemplates = {2, 2, 2, 2, 2, 2, 1}; }, none},
        {"objects room 0, progress too short", 5, 0,
         [](PlayerProfile& p) { p.DiscoveryTemplates = {2, 2, 2, 2, 2, 2}; }, none},
        {"objects room 1 locked by the others' flags", 5, 1,
         [](PlayerProfile& p) {
             // Both of the other rooms' flags are set here, so the case fails if room 1 accepts
             // any flag but its own.
             p.SetWorldFlagAndRefresh();
             p.SetObjectRoomsFlagC();
         },
         none},
        {"objects room 1", 5, 1, [](PlayerProfile& p) { p.SetObjectRoomsFlagB(); }, onDisplay},
        {"objects room 2 locked", 5, 2, [](PlayerProfile& p) { p.SetObjectRoomsFlagB(); }, none},
        {"objects room 2", 5, 2, [](PlayerProfile& p) { p.SetObjectRoomsFlagC(); }, onDisplay},
        {"objects room of another sub-kind", 5, 3, nothing, onDisplay},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        // Progress is emptied before each unlock, because objects room 0 also opens through it:
        // entry 6 must exist and equal 2. A value of 1 there, or a list of only six entries,
        // leaves the room locked.
        profile.DiscoveryTemplates.clear();
        c.unlock(profile);
        Room room(0, 0, 0);
        // The -1 that marks "no room" would turn into 255 when cast to an unsigned byte, so it is
        // raised to 0. The room is then unused, as a null pointer is passed instead.
        room.kind = static_cast<std::uint8_t>(std::max(c.roomKind, 0));
        room.subKind = c.subKind;
        for (std::int32_t state = 0; state <= 4; ++state) {
            const InteractiveObject object(10, state, 0, false, 0.0f, 0.0f);
            EXPECT_EQ(object.IsAvailableIn(c.roomKind < 0 ? nullptr : &room),
                      c.availableByState[static_cast<std::size_t>(state)])
                << c.name << ", state " << state;
        }
    }
}

TEST_F(InteractiveObjectTest, EquipmentDrawsItsOptionsLeavingTheLastSlotOpenOnlyInACurrencyDisplay) {
    struct Case {
        std::string name;
        std::int32_t equipment;
        std::int32_t state;
        std::int32_t priceMode;
        std::int32_t randomOptions;  // options 2-9 drawn first, then an open slot (1) when fewer than slots
        std::int32_t slots;
    };
    const std::vector<Case> cases = {
        {"three slots, health price", ThreeSlotEquipment, 3, 1, 3, 3},
        {"three slots, currency", ThreeSlotEquipment, 3, 0, 2, 3},
        {"three slots, waiting", ThreeSlotEquipment, 0, 0, 3, 3},
        {"one slot, currency", OneSlotEquipment, 3, 0, 0, 1},
        {"one slot, health price", OneSlotEquipment, 3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Options are drawn at random, so one object could satisfy the range and the no-duplicates
        // rule by luck. Twenty rounds make a broken draw much more likely to show.
        for (std::int32_t round = 0; round < 20; ++round) {
            const InteractiveObject object(InteractiveObject::EquipmentKind{c.equipment}, c.state, c.priceMode, false,
                                           0.0f, 0.0f);
            // Equipment shares one numbering with the effect kinds and starts at 52, so equipment
            // 3 is kind 55.
            ASSERT_EQ(object.Kind(), 52 + c.equipment);
            EXPECT_EQ(object.tier, ConstantTables::Instance().LookupItemLevel(52 + c.equipment));
            const std::vector<std::int32_t> options = {object.Option1(), object.Option2(), object.Option3()};
            for (std::int32_t k = 0; k < 3; ++k) {
                const std::int32_t option = options[static_cast<std::size_t>(k)];
                if (k < c.randomOptions) {
                    EXPECT_TRUE(option >= 2 && option <= 9) << c.name << " option " << k << " = " << option;
                    for (std::int32_t j = 0; j < k; ++j) {
                        EXPECT_NE(option, options[static_cast<std::size_t>(j)]) << c.name << ": options differ";
                    }
                } else {
                    // Past the random options, a slot that exists holds 1, the open slot, and a
                    // slot the equipment lacks holds 0. One slot in a currency display therefore
                    // gives 1, 0, 0, and three slots there give two random options and then 1.
                    EXPECT_EQ(option, k < c.slots ? 1 : 0) << c.name << " option " << k;
                }
            }
        }
    }
    const InteractiveObject effect(7, 1, 0, false, 0.0f, 0.0f);
    EXPECT_EQ(effect.Option1() + effect.Option2() + effect.Option3(), 0) << "effect kinds have no options";
    EXPECT_TRUE(effect.airborne) << "a present object starts airborne";
    EXPECT_EQ(effect.acceleration, (fw::Vec2f{0.0f, 500.0f}));
    // A negative kind is refused by the constructor itself, so no such object can exist.
    EXPECT_THROW(InteractiveObject(-1, 1, 0, false, 0.0f, 0.0f), fw::Error);
}

// Each case names the kind to grant, the profile change made beforehand and the exact icons,
// effects and sounds expected afterwards. Effect 36 and sound 148 appear in all of them, including
// the refused heal and the equipment with no player to receive it, because finishing does not
// depend on the reward having worked.
TEST_F(InteractiveObjectTest, GrantingAppliesTheKindsRowAndAlwaysFinishesWithItsEffectAndSound) {
    struct Case {
        std::string name;
        std::int32_t kind;
        std::int32_t priceMode;
        bool withPlayer;
        std::function<void(PlayerProfile&)> before;
        std::function<void(const PlayerProfile&, const Player&)> check;
        std::vector<std::int32_t> icons;
        std::vector<std::int32_t> effects;
        std::vector<std::int32_t> sounds;
    };
    const auto nothing = [](PlayerProfile&) {};
    const std::vector<std::int32_t> taken = {36};
    const std::vector<std::int32_t> takenSound = {148};
    const std::vector<Case> cases = {
        {"heal 3 stops at the maximum", 2, 0, true, [](PlayerProfile& p) { p.Health = 5; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.Health, 6);
             EXPECT_TRUE(p.HudDirty);
         },
         {5}, taken, takenSound},
        {"run flag 40 refuses a heal", 0, 0, true, [](PlayerProfile& p) { p.RunFlags |= NoHealFlag; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.Health, 3);
             EXPECT_FALSE(p.HudDirty);
         },
         {}, taken, takenSound},
        {"maximum health 19 + 2 caps at 20 and heals 2", 4, 0, true, [](PlayerProfile& p) { p.MaxHealth = 19; },
         [](const PlayerProfile& p, const Player&) {
             // The heal follows the kind's full 2 points and not the single point that fitted
             // under the cap: 19 + 2 stops at 20, while health goes from 3 to 5.
             EXPECT_EQ(p.MaxHealth, 20);
             EXPECT_EQ(p.Health, 5);
             EXPECT_TRUE(p.HudDirty);
         },
         {5}, taken, takenSound},
        {"maximum health paid with health does not heal", 3, 1, true, nothing,
         [](const PlayerProfile& p, const Player&) {
             // Price mode 1 means the object was paid for with health, so the maximum rises from 6
             // to 7 but health stays at 3. The icon is still pushed.
             EXPECT_EQ(p.MaxHealth, 7);
             EXPECT_EQ(p.Health, 3);
             EXPECT_TRUE(p.HudDirty);
         },
         {5}, taken, takenSound},
        {"maximum health and shield", 42, 0, true, [](PlayerProfile& p) { p.GuardPoints = 3; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.MaxHealth, 8);
             EXPECT_EQ(p.Health, 5);
             EXPECT_EQ(p.GuardPoints, 3) << "the shield stops at its capacity";
         },
         {5, 6}, taken, takenSound},
        {"refill then heal", 7, 0, true, nothing,
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(UiManager::Instance().Hud.ShownLevel, 0) << "the refill shows the item afresh";
             EXPECT_EQ(p.Health, 4);
         },
         {5}, taken, takenSound},
        {"extra shots stop at 5 and refresh the item", 9, 0, true, [](PlayerProfile& p) { p.StatLevel1 = 4; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.StatLevel1, 5);
             EXPECT_EQ(UiManager::Instance().Hud.ShownLevel, 0) << "refreshed and announced";
         },
         {}, taken, takenSound},
        {"two stats push their icons in order", 37, 0, true, [](PlayerProfile& p) { p.StatLevel2 = 9; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.StatLevel0, 2);
             EXPECT_EQ(p.StatLevel2, 10);
         },
         {0, 1}, taken, takenSound},
        {"stat raise without a player", 22, 0, false, nothing,
         [](const PlayerProfile& p, const Player&) { EXPECT_EQ(p.StatLevel0, 1); }, {}, taken, takenSound},
        {"gauge filled with its effect at the player", 29, 0, true, nothing,
         [](const PlayerProfile& p, const Player&) { EXPECT_FLOAT_EQ(p.SpecialMeter, 100.0f); }, {},
         {115, 36}, {197, 148}},
        // Stage 2's collectibles are bits 1, 6 and 11.
        {"the stage's last collectible", 34, 0, false, [](PlayerProfile& p) { p.CollectibleBits = 0x7FFFu & ~0x40u; },
         [](const PlayerProfile& p, const Player&) {
             // Only bit 6 was missing from the fifteen, so the collectible picked for stage 2 can
             // only be that one and the result does not depend on chance.
             EXPECT_EQ(p.CollectibleBits, 0x7FFFu);
             EXPECT_EQ(DialogueBox::Instance().GetSpeaker(), 2) << "the guide speaks";
             EXPECT_FALSE(DialogueBox::Instance().IsIdle());
             // The line shown is 65 plus the bit number of the collectible, here 71.
             EXPECT_EQ(DialogueBox::Instance().GetLineId(), 65 + 6);
         },
         {}, taken, takenSound},
        {"every collectible already owned", 34, 0, false, [](PlayerProfile& p) { p.CollectibleBits = 0x7FFFu; },
         [](const PlayerProfile& p, const Player&) {
             EXPECT_EQ(p.CollectibleBits, 0x7FFFu);
             EXPECT_TRUE(DialogueBox::Instance().IsIdle());
         },
         {}, taken, takenSound},
        {"slot item 4 into the open slot", 45, 0, false, [](PlayerProfile& p) { p.SlotId0 = 1; },
         [](const PlayerProfile& p, const Player&) { EXPECT_TRUE(p.HasSlotItem(4)); }, {}, taken, takenSound},
        {"equipment with no player", 52 + ThreeSlotEquipment, 0, false, [](PlayerProfile& p) { p.SlotKind = 7; },
         [](const PlayerProfile& p, const Player& player) {
             // The slot was set to 7 beforehand. It has to survive, since equipment goes to the
             // floor's player and none is there.
             EXPECT_EQ(p.SlotKind, 7);
             EXPECT_NE(player.ItemIndex(), ThreeSlotEquipment);
         },
         {}, taken, takenSound},
        {"nothing beyond finishing", 31, 0, true, nothing,
         [](const PlayerProfile& p, const Player&) { EXPECT_EQ(p.Health, 3); }, {}, taken, takenSound},
    };
    for (const Case& c : cases) {
        // Runs again for each case because the grants change the profile. It also takes the
        // previous pass's Player off the floor, which was destroyed when that pass ended.
        SetUp();
        sounds.clear();
        // The collectible case leaves a line open in the dialogue box. Without a reset, the next
        // case could not check that the box stays idle.
        DialogueBox::ResetForTests();
        // Built even when the case keeps it off the floor, so that the checks can prove that such
        // a player receives nothing.
        Player player(40.0f, 50.0f);
        // A value that announcing an item overwrites with 0, which is how the checks recognise a
        // refresh.
        UiManager::Instance().Hud.ShownLevel = -1;
        Floor::Instance().SetPlayer(c.withPlayer ? &player : nullptr);
        PlayerProfile& profile = PlayerProfile::Instance();
        c.before(profile);
        InteractiveObject object(c.kind, 3, c.priceMode, false, 120.0f, 90.0f);
        object.animFrame = 4;
        object.Grant();
        EXPECT_TRUE(object.IsFinished()) << c.name;
        EXPECT_EQ(object.animFrame, 0) << c.name;
        c.check(profile, player);
        EXPECT_EQ(PushedIcons(player), c.icons) << c.name;
        EXPECT_EQ(WorldEffectTypes(), c.effects) << c.name;
        // The finishing effect is added last and sits at the object. With the gauge case the layer
        // holds 115 first and 36 second, so index 0 would be the wrong one to check.
        EXPECT_EQ(World().At(World().Count() - 1).position, (fw::Vec2f{120.0f, 90.0f})) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
    }
}

TEST_F(InteractiveObjectTest, GrantingEquipmentGivesItAndItsOptionsToTheFloorsPlayer) {
    Player player(0.0f, 0.0f);
    Floor::Instance().SetPlayer(&player);
    PlayerProfile::Instance().SetLevel(5);
    UiManager::Instance().Hud.ShownLevel = -1;
    // A health price leaves no slot open, so all three options are real ones and each can be
    // followed into its profile slot.
    InteractiveObject object(InteractiveObject::EquipmentKind{ThreeSlotEquipment}, 3, 1, false, 0.0f, 0.0f);
    object.Grant();
    const PlayerProfile& profile = PlayerProfile::Instance();
    EXPECT_EQ(profile.SlotKind, ThreeSlotEquipment);
    EXPECT_EQ((std::vector<std::int32_t>{profile.SlotId0, profile.SlotId1, profile.SlotId2}),
              (std::vector<std::int32_t>{object.Option1(), object.Option2(), object.Option3()}));
    EXPECT_EQ(player.ItemIndex(), ThreeSlotEquipment);
    EXPECT_EQ(profile.Level, player.ItemPrimaryValue()) << "the charges are reset";
    EXPECT_EQ(UiManager::Instance().Hud.ShownLevel, 0) << "the item is announced";
}

TEST_F(InteractiveObjectTest, RestoringCopiesTheSavedValuesAndRedrawsMissingEquipmentOptions) {
    InteractiveObject effect(10, 3, 0, false, 0.0f, 0.0f);
    // The arguments are the chosen alternative, the list of alternatives, the restock count, the
    // three options, and then one list for each option slot with an entry per alternative.
    effect.RestoreSaved(1, IntList{{10, 12, 14}}, 2, 0, 0, 0, IntList{{1, 2, 3}}, std::nullopt, IntList{{7, 8, 9}});
    EXPECT_EQ(effect.AlternativeIndex(), 1);
    EXPECT_EQ(effect.RerollCount(), 2);
    EXPECT_EQ(effect.Alternatives(), (IntList{{10, 12, 14}}));
    EXPECT_EQ(effect.AltOptions1(), (IntList{{1, 2, 3}}));
    EXPECT_FALSE(effect.AltOptions2().has_value()) << "an effect kind keeps a missing list missing";
    // An absent list leaves the object's own.
    effect.RestoreSaved(0, std::nullopt, 0, 0, 0, 0, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(effect.Alternatives(), (IntList{{10, 12, 14}}));
    EXPECT_EQ(effect.AltOptions3(), (IntList{{7, 8, 9}}));

    const std::int32_t three = 52 + ThreeSlotEquipment;
    const std::int32_t one = 52 + OneSlotEquipment;
    InteractiveObject equipment(three, 3, 0, false, 0.0f, 0.0f);
    equipment.RestoreSaved(0, IntList{{three, one, three}}, 1, 5, 6, 1, IntList{{5, 1, 2}}, std::nullopt,
                           std::nullopt);
    // The lists are read by column: index i in all three gives the options of alternative i.
    // Column 1 belongs to kind 52 with its single slot and reads 1, 0, 0.
    const IntList& first = equipment.AltOptions1();
    const IntList& second = equipment.AltOptions2();
    const IntList& third = equipment.AltOptions3();
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(first->size(), 3u);
    // Entry 0 holds the redrawn options of the kind itself (two options and an open slot).
    EXPECT_EQ((std::vector<std::int32_t>{(*first)[0], (*second)[0], (*third)[0]}),
              (std::vector<std::int32_t>{equipment.Option1(), equipment.Option2(), equipment.Option3()}));
    EXPECT_EQ(equipment.Option3(), 1);
    // Alternative 1 (one slot) leaves it open; alternative 2 (three slots) fills all three.
    EXPECT_EQ((std::vector<std::int32_t>{(*first)[1], (*second)[1], (*third)[1]}),
              (std::vector<std::int32_t>{1, 0, 0}));
    for (const IntList* list : {&first, &second, &third}) {
        EXPECT_TRUE((**list)[2] >= 2 && (**list)[2] <= 9);
    }
    // Options must differ within one alternative; nothing is required between alternatives.
    EXPECT_NE((*first)[2], (*second)[2]);
    EXPECT_NE((*second)[2], (*third)[2]);
    EXPECT_NE((*first)[2], (*third)[2]);

    // Fewer than three alternatives cannot be drawn for: refused, and the object is unchanged.
    InteractiveObject shortList(three, 3, 0, false, 0.0f, 0.0f);
    // Kept for comparison because the constructor draws it at random.
    const std::int32_t option1 = shortList.Option1();
    // The check has to come before any value is stored. The call also passes an index of 1 and
    // options of 9, and none of them may remain in the object after the throw.
    EXPECT_THROW(shortList.RestoreSaved(1, IntList{{three, one}}, 2, 9, 9, 9, std::nullopt, std::nullopt, std::nullopt),
                 fw::ArgumentError);
    EXPECT_FALSE(shortList.Alternatives().has_value());
    EXPECT_EQ(shortList.AlternativeIndex(), 0);
    EXPECT_EQ(shortList.Option1(), option1);
}

// In currency the two amounts are added and may equal the price: 30 + 50 pays 70 but not 81, and
// -40 + 50 just pays 10. In health the price must be below the current value, so 4 pays 3 and
// leaves 1, while 3 cannot pay 3.
TEST_F(InteractiveObjectTest, APriceIsPaidFromBothCurrenciesOrFromHealthAboveItsLastPoint) {
    struct Case {
        std::string name;
        std::int32_t priceMode;
        std::int32_t carried;
        std::int32_t banked;
        std::int32_t health;
        std::int32_t price;
        bool affordable;
    };
    const std::vector<Case> cases = {
        {"30 carried and 50 banked pay 70", 0, 30, 50, 3, 70, true},
        {"80 in all do not pay 81", 0, 30, 50, 3, 81, false},
        {"a carried debt counts against the bank", 0, -40, 50, 3, 10, true},
        {"health 3 cannot pay 3", 1, 0, 0, 3, 3, false},
        {"health 4 pays 3", 1, 0, 0, 4, 3, true},
        {"health price ignores currency", 1, 500, 500, 1, 1, false},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.Currency = c.carried;
        profile.BonusCurrency = c.banked;
        profile.Health = c.health;
        const InteractiveObject object(10, 3, c.priceMode, false, 0.0f, 0.0f);
        EXPECT_EQ(object.CanAfford(c.price), c.affordable) << c.name;
    }
    // Each restock raises the price: by half the base per restock in currency, by one health point.
    for (const std::int32_t priceMode : {0, 1}) {
        // Setting the restock count directly is enough, as Price works from it on each call. Two
        // restocks add 2 to a health price; the currency price has to match the table's value for
        // the same count.
        InteractiveObject object(10, 3, priceMode, false, 0.0f, 0.0f);
        const std::int32_t fresh = object.Price();
        object.rerollCount = 2;
        EXPECT_GT(fresh, 0) << priceMode;
        EXPECT_EQ(object.Price(), priceMode == 1 ? fresh + 2 : ConstantTables::Instance().LookupItemValue(10, false, 2))
            << priceMode;
        EXPECT_GT(object.Price(), fresh) << priceMode;
    }
    // Sums past the currency limits neither wrap nor overflow.
    PlayerProfile::Instance().Currency = std::numeric_limits<std::int32_t>::max();
    PlayerProfile::Instance().BonusCurrency = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(InteractiveObject(10, 3, 0, false, 0.0f, 0.0f).CanAfford(std::numeric_limits<std::int32_t>::max()));
}

// Zero still needs one digit, although dividing by ten until nothing is left would count none. A
// minus sign is not counted, so -7 has one digit. The lowest 32-bit value has ten, and it cannot
// simply be negated first because its positive counterpart does not fit in the type.
TEST_F(InteractiveObjectTest, APriceTagShowsEveryDigitOfThePriceAndAtLeastOne) {
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {0, 1}, {1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {99999, 5},
        {std::numeric_limits<std::int32_t>::max(), 10}, {-7, 1}, {std::numeric_limits<std::int32_t>::min(), 10},
    };
    for (const auto& [price, digits] : cases) {
        EXPECT_EQ(InteractiveObject::PriceDigits(price), digits) << price;
    }
}

}  // namespace
}  // namespace game

/*
 * Drives the upgrade tree of UiManager one update step at a time and checks what each step leaves
 * behind. A test writes bought options, open tiers and points straight into the shared profile,
 * places the cursor, feeds held inputs, then reads the manager's Upgrades group, the profile and
 * the recorded sounds. Presses count on the change from the step before, so an empty step has to
 * come between two presses of the same input. Nodes and option bits are numbered separately: node
 * 19 holds bit 20. Buying or switching an upgrade starts a half-second pause, which tests set to
 * zero when the pause is not their subject.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "tests/game/interface/HudStateFixture.h"
#include "tools/harness/FakeInputDevice.h"

namespace game::interfacetest {
namespace {

using Sounds = std::vector<std::int32_t>;
// The shift is done on an unsigned value, so Bit(31) is well defined. k has to stay within 0 to
// 31, because a shift by a negative count or by 32 is undefined.
constexpr std::uint32_t Bit(std::int32_t k) { return std::uint32_t{1} << k; }
// Three of these steps add up to one 0.05 s animation frame, and thirty to the 0.5 s pause.
constexpr float FixedStep = 1.0f / 60.0f;

// The upgrade tree of a manager of its own over the profile singleton, a pad as the active device
// (unless a test picks touch play), and the panel sounds recorded.
class UpgradeTreeTest : public HudStateTest {
protected:
    void SetUp() override {
        HudStateTest::SetUp();
        UsePad();
        // The player is set on the class rather than on ui, and the stored function captures this
        // fixture. TearDown therefore has to remove it, or a later panel sound would write into a
        // destroyed fixture.
        UiManager::SetPanelSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        HudStateTest::TearDown();
    }

    // The raw pointer is taken before the move, which leaves device empty. The bindings own the
    // device from then on, so the pointer is good only while this device stays the active one.
    testsupport::FakeInputDevice* UsePad() {
        auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
        testsupport::FakeInputDevice* raw = device.get();
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return raw;
    }
    // The device kind is the same as in UsePad; the first constructor argument alone makes this
    // touch play.
    testsupport::FakeInputDevice* UseTouch() {
        auto device = std::make_unique<testsupport::FakeInputDevice>(true, InputDeviceInterface::KindPad);
        testsupport::FakeInputDevice* raw = device.get();
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return raw;
    }

    // One step with the given inputs; answers whether the tree asked to close.
    struct In {
        // Everything defaults to released, so a test names just the inputs it holds. Designated
        // initialisers must follow this declaration order.
        bool up = false, down = false, left = false, right = false, confirm = false, press = false, click = false;
    };
    // The inputs are held states, not events: the manager compares them with those of the previous
    // step. Passing the same input twice is one press, and StepWith({}) is a release of
    // everything.
    bool StepWith(In in, float dt = FixedStep) {
        return ui.UpdateUpgradePanel(in.up, in.down, in.left, in.right, in.confirm, in.press, in.click, dt);
    }
    // A fresh press of confirm on the cursor's node, once the opening pause has run out.
    void Confirm() {
        // Zeroing the timer skips the pause without spending steps that would also advance the
        // animations.
        ui.Upgrades.UpgradeOpenTimer = 0.0f;
        // Records confirm as released, so the next step is a new press even if an earlier step
        // left it held. Confirm itself ends with the input held.
        StepWith({});
        StepWith({.confirm = true});
    }
    // The swap leaves the recording empty, so each check sees just the sounds made since the last
    // call.
    Sounds TakeSounds() {
        Sounds taken;
        taken.swap(sounds);
        return taken;
    }
    // Goes from node to mask, from mask to bit number, and from bit number to the table's value:
    // node 28 has bit 30 as its mask, so its price is the value looked up for 30. The node indexes
    // the mask table directly and has to be 0 to 28; the root's -1 would become a huge index.
    static std::int32_t Price(std::int32_t node) {
        const ConstantTables& tables = ConstantTables::Instance();
        return tables.LookupBitValue(std::countr_zero(tables.GetOptionNodeMasks()[static_cast<std::size_t>(node)]));
    }

    UiManager ui{SpriteAtlasCatalog::Instance()};
    Sounds sounds;
};

TEST_F(UpgradeTreeTest, ATreeStartsAtNodeZeroWithItsAnimationsIdle) {
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 0);
    // -1 means that no animation runs, while 0 is already the first frame of a running one.
    EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, -1);
    EXPECT_EQ(ui.Upgrades.UpgradeOffFrame, -1) << "no switch-off plays on node 0 at the first opening";
    ui.OpenUpgradePanel();
    EXPECT_FLOAT_EQ(ui.Upgrades.UpgradeOpenTimer, 0.5f);
}

// A node needs its tier to be below the tier count and its predecessor to be bought; the first
// node of a tier has no predecessor. With bits 8 and 9 set and two tiers, node 10 fails on the
// tier alone. Since node 26 holds bit 27, Bit(27) opens both 27 and 28, while Bit(28) stands for
// node 27 and opens neither.
TEST_F(UpgradeTreeTest, AvailabilityFollowsTiersAndPredecessors) {
    struct Case {
        std::string name;
        std::uint32_t unlocked;
        std::int32_t tiers;
        std::int32_t node;
        bool available;
    };
    // Node n holds bit n up to 18; nodes 19-27 hold bits 20-28 and node 28 bit 30.
    const Case cases[] = {
        {"first of tier 0", 0, 6, 0, true},
        {"second of tier 0 without the first", 0, 6, 1, false},
        {"second of tier 0 after the first", Bit(0), 6, 1, true},
        {"a node after a skipped one", Bit(0), 6, 2, false},
        {"first of tier 5", 0, 6, 22, true},
        {"tier 6 with six tiers", 0, 6, 26, false},
        {"first of tier 6 with seven tiers", 0, 7, 26, true},
        {"node 27 waits for node 26", 0, 7, 27, false},
        {"node 27 after node 26", Bit(27), 7, 27, true},
        {"node 28 needs node 26, not 27", Bit(27), 7, 28, true},
        {"node 28 without node 26", Bit(28), 7, 28, false},
        {"a tier past the count", Bit(8) | Bit(9), 2, 10, false},
        {"the root", 0, 7, -1, false},
        {"past the tree", 0, 7, 29, false},
    };
    for (const Case& c : cases) {
        profile().UnlockedOptions = c.unlocked;
        profile().UpgradeCapacity = c.tiers;
        EXPECT_EQ(ui.IsUpgradeNodeAvailable(c.node), c.available) << c.name;
    }
}

// The walk goes from the last node of the row towards the first and stops at a bought one. For
// bits 13 to 15 in row 3, nodes 17 and 16 are locked and node 15 ends the walk, giving 2. Rows -1
// and 6 give 0.
TEST_F(UpgradeTreeTest, LockedNodesAreCountedFromTheRowEndToTheFirstBoughtOne) {
    struct Case {
        std::uint32_t unlocked;
        std::int32_t row;
        std::int32_t locked;
    };
    const Case cases[] = {
        {0, 0, 3},                        // the first node is never counted
        {0, 2, 4},          {0, 6, 0},    {0, -1, 0},
        {Bit(0) | Bit(1), 0, 2},          // bought outward node by node
        {Bit(3), 0, 0},                   // the last node bought
        {Bit(1), 0, 2},                   // the walk stops at the first bought node from the end
        {Bit(13) | Bit(14) | Bit(15), 3, 2},
        {Bit(20) | Bit(21), 4, 1},        // nodes 19 and 20 of row 4 hold bits 20 and 21
        {Bit(19), 4, 3},                  // bit 19 belongs to no node
        {Bit(26), 5, 0},                  // node 25 holds bit 26
    };
    for (const Case& c : cases) {
        profile().UnlockedOptions = c.unlocked;
        EXPECT_EQ(ui.CountLockedAtRowEnd(c.row), c.locked) << "row " << c.row << " unlocked " << std::hex << c.unlocked;
    }
}

TEST_F(UpgradeTreeTest, DirectionsFollowTheTableOncePerPress) {
    ui.Upgrades.UpgradeCursor = 0;
    StepWith({.up = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 8);
    StepWith({.up = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 8) << "a held direction does not repeat";
    StepWith({});
    // Up, then the horizontal test from the node reached.
    StepWith({.up = true, .left = true});
    // Both directions act within the one step: up takes the cursor from 8 to 18, then left takes
    // it from 18 to 19. That is why the previous cursor is 18 and why this step adds two of the
    // three sounds.
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 19);
    EXPECT_EQ(ui.Upgrades.UpgradePrevCursor, 18);
    EXPECT_EQ(TakeSounds(), (Sounds{97, 97, 97}));
    StepWith({});
    StepWith({.up = true, .down = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 28) << "up wins over down";
    StepWith({});
    StepWith({.up = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 28) << "nothing lies above the top tier";
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 3);

    // Down from tier 0 and tier 1 reaches the root; from the root right leads to node 4.
    for (const std::int32_t node : {2, 6}) {
        // Writing the cursor directly makes no sound and leaves the remembered inputs alone. The
        // empty step after it releases the down of the previous round, which would otherwise still
        // count as held for node 6.
        ui.Upgrades.UpgradeCursor = node;
        StepWith({});
        StepWith({.down = true});
        EXPECT_EQ(ui.Upgrades.UpgradeCursor, UpgradeTreeGroup::RootCursor) << node;
    }
    StepWith({});
    StepWith({.right = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 4);
}

TEST_F(UpgradeTreeTest, TheCursorSettlesOneFrameEveryTwentiethOfASecond) {
    ui.SetUpgradeCursor(5);
    // A new selection starts this counter at 3, and it climbs from there to its resting value of
    // 6.
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 3);
    StepWith({}, 0.03f);
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 3);
    // Time carries over between steps: 0.03 s is short of a frame, but 0.06 s in total passes 0.05
    // s and moves the counter by one.
    StepWith({}, 0.03f);
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 4);
    // Two more frames would reach 6; the remaining eight show that the counter stops there.
    for (std::int32_t i = 0; i < 10; ++i) {
        StepWith({}, 0.05f);
    }
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 6);
    ui.SetUpgradeCursor(5);
    EXPECT_TRUE(TakeSounds() == (Sounds{97})) << "selecting the same node again is silent";
}

TEST_F(UpgradeTreeTest, BuyingTakesThePriceFromThePendingPoints) {
    // Node 3 ends row 0 and waits for nodes 0-2.
    const std::uint32_t before = Bit(0) | Bit(1) | Bit(2);
    const std::int32_t price = Price(3);
    // The last case needs a price above 1. Were the price 4, it would hold 1 pending and 3 banked
    // points: together they cover the price, pending falls to -3 and banked stays 3, so the sum is
    // 0. With a price of 1 nothing would go negative.
    ASSERT_GT(price, 1);
    struct Case {
        std::string name;
        std::int32_t pending, banked;
        bool buys;
    };
    const Case cases[] = {
        {"exactly the price, pending and banked together", price - 1, 1, true},
        {"one short", price - 1, 0, false},
        {"the price mostly banked, leaving the pending points negative", 1, price - 1, true},
    };
    for (const Case& c : cases) {
        profile().UnlockedOptions = profile().EnabledOptions = before;
        profile().UpgradeCurrency = c.pending;
        profile().UpgradePoints = c.banked;
        // The manager and the singletons live through all the cases, so the banking frame and the
        // strengths are cleared to keep one case's effects out of the next.
        ui.Hud.BankingFrame = 0;
        SmallSingletonD::Instance().Reset();
        ui.Upgrades.UpgradeCursor = 3;
        Confirm();
        if (c.buys) {
            EXPECT_EQ(profile().UnlockedOptions, before | Bit(3)) << c.name;
            EXPECT_EQ(profile().EnabledOptions, before | Bit(3)) << c.name;
            EXPECT_EQ(profile().UpgradeCurrency, c.pending - price) << c.name;
            EXPECT_EQ(profile().UpgradePoints, c.banked) << c.name << ": banking moves it later";
            // The purchase starts the banking at frame 1 and leaves the banked points as they
            // were, so a negative pending amount can stand for a while.
            EXPECT_EQ(ui.Hud.BankingFrame, 1) << c.name;
            EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, 0) << c.name;
            EXPECT_FLOAT_EQ(ui.Upgrades.UpgradeOpenTimer, 0.5f) << c.name;
            EXPECT_GT(SmallSingletonD::Instance().GetStrength(5), 0.0f) << c.name;
            EXPECT_EQ(TakeSounds(), (Sounds{98})) << c.name;
        } else {
            EXPECT_EQ(profile().UnlockedOptions, before) << c.name;
            EXPECT_EQ(profile().EnabledOptions, before) << c.name;
            EXPECT_EQ(profile().UpgradeCurrency, c.pending) << c.name;
            EXPECT_EQ(profile().UpgradePoints, c.banked) << c.name;
            EXPECT_EQ(ui.Hud.BankingFrame, 0) << c.name;
            // A refusal plays the switch-off animation on the node although nothing was switched,
            // together with its own sound, 99.
            EXPECT_EQ(ui.Upgrades.UpgradeOffFrame, 0) << c.name;
            EXPECT_GT(SmallSingletonD::Instance().GetStrength(4), 0.0f) << c.name;
            EXPECT_EQ(TakeSounds(), (Sounds{99})) << c.name;
        }
        // Both outcomes animate the node that was confirmed.
        EXPECT_EQ(ui.Upgrades.UpgradeAnimNode, 3) << c.name;
    }
}

TEST_F(UpgradeTreeTest, ABoughtUpgradeSwitchesOffAndOnAgainWithAPauseBetween) {
    profile().UnlockedOptions = profile().EnabledOptions = Bit(4);
    ui.Upgrades.UpgradeCursor = 4;
    Confirm();
    EXPECT_EQ(profile().EnabledOptions, 0u);
    EXPECT_EQ(profile().UnlockedOptions, Bit(4)) << "switching keeps the upgrade bought";
    EXPECT_EQ(ui.Upgrades.UpgradeOffFrame, 0);
    EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, -1);
    EXPECT_EQ(TakeSounds(), (Sounds{100}));

    // Within the pause a new press does nothing.
    StepWith({});
    StepWith({.confirm = true});
    EXPECT_EQ(profile().EnabledOptions, 0u);
    Confirm();
    EXPECT_EQ(profile().EnabledOptions, Bit(4));
    EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, 0);
    // Switching on also ends the switch-off animation, so the two do not run together on the node.
    EXPECT_EQ(ui.Upgrades.UpgradeOffFrame, -1);
    EXPECT_EQ(TakeSounds(), (Sounds{98}));

    // The switch-on animation runs its nine frames, then rests.
    for (std::int32_t i = 0; i < 9; ++i) {
        StepWith({}, 0.05f);
    }
    EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, -1);
}

TEST_F(UpgradeTreeTest, HoldingConfirmBuysOnceAndTheRootBuysNothing) {
    profile().UpgradeCurrency = 50;
    ui.Upgrades.UpgradeCursor = 0;
    Confirm();
    ASSERT_EQ(profile().UnlockedOptions, Bit(0));
    ui.Upgrades.UpgradeCursor = 1;
    // With the pause gone and node 1 opened by node 0, the unbroken hold is what has to prevent a
    // second purchase. Confirm left the input held, so none of the sixty steps is a new press.
    ui.Upgrades.UpgradeOpenTimer = 0.0f;
    for (std::int32_t i = 0; i < 60; ++i) {
        StepWith({.confirm = true});
    }
    EXPECT_EQ(profile().UnlockedOptions, Bit(0)) << "the held press bought node 0 alone";

    ui.Upgrades.UpgradeCursor = UpgradeTreeGroup::RootCursor;
    const std::int32_t before = profile().UpgradeCurrency;
    // Drops the sound of buying node 0, so that the check below hears the root alone.
    TakeSounds();
    Confirm();
    EXPECT_EQ(profile().UnlockedOptions, Bit(0));
    EXPECT_EQ(profile().UpgradeCurrency, before);
    EXPECT_TRUE(TakeSounds().empty());
}

// Node 2 waits for node 1. Unlike a node that is merely too dear, it gives no refusal: no sound
// and no switch-off animation.
TEST_F(UpgradeTreeTest, AnUnavailableNodeIgnoresConfirm) {
    profile().UpgradeCurrency = 50;
    ui.Upgrades.UpgradeCursor = 2;
    Confirm();
    EXPECT_EQ(profile().UnlockedOptions, 0u);
    EXPECT_EQ(profile().UpgradeCurrency, 50);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(ui.Upgrades.UpgradeOffFrame, -1);
}

TEST_F(UpgradeTreeTest, TouchPlayActivatesThroughTheHoveredPromptAndClosesThroughTheCloseOne) {
    UseTouch();
    profile().UpgradeCurrency = 50;
    ui.Upgrades.UpgradeCursor = 0;
    ui.Upgrades.UpgradeOpenTimer = 0.0f;
    StepWith({.confirm = true});
    EXPECT_EQ(profile().UnlockedOptions, 0u) << "confirm does not activate in touch play";
    StepWith({.click = true});
    EXPECT_EQ(profile().UnlockedOptions, 0u) << "a click away from the prompt does nothing";
    // The click has to be released here, or the next one would count as held and be ignored even
    // over the prompt.
    StepWith({});
    // The hover flags are set by hand because this test draws no panel.
    ui.Shared.Panels.PanelActivateHovered = true;
    StepWith({.click = true});
    EXPECT_EQ(profile().UnlockedOptions, Bit(0));

    StepWith({});
    ui.Shared.Panels.PanelCloseHovered = true;
    EXPECT_TRUE(StepWith({.click = true}));

    // With a pad the close prompt needs the pointer held as confirm comes.
    UsePad();
    StepWith({});
    // The close prompt is still marked as hovered from the touch part, so the pointer press is
    // what separates this step from the closing one below.
    EXPECT_FALSE(StepWith({.confirm = true}));
    StepWith({});
    EXPECT_TRUE(StepWith({.confirm = true, .press = true}));
}

TEST_F(UpgradeTreeTest, AMovedPointerSelectsTheNodeOrTheRootUnderIt) {
    testsupport::FakeInputDevice* pad = UsePad();
    ui.Shared.Panels.LastPointerPosition = fw::IntPoint2(0, 0);
    pad->pointer = fw::IntPoint2(0, 0);
    StepWith({});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 0) << "a pointer first seen at (0, 0) has not moved";
    struct Case {
        fw::IntPoint2 at;
        std::int32_t cursor;
    };
    // Node 9's corner is (160, 109): its area starts a unit up and left and is 30 units square.
    for (const Case& c : {Case{{159, 108}, 9}, Case{{188, 137}, 9}, Case{{189, 120}, 9}, Case{{230, 170}, -1},
                          Case{{300, 20}, -1}}) {
        // Node 9's area covers x 159 to 188 and y 108 to 137, so the second case is its last unit
        // inside. The third lies one unit outside and still expects 9, as a pointer over nothing
        // keeps the cursor. The fourth hits the root, and the fifth keeps it.
        pad->pointer = c.at;
        StepWith({});
        EXPECT_EQ(ui.Upgrades.UpgradeCursor, c.cursor) << c.at.X << "," << c.at.Y;
    }
    // The position is remembered even where the pointer hit nothing, which is what lets it count
    // as resting in the steps below.
    EXPECT_EQ(ui.Shared.Panels.LastPointerPosition, fw::IntPoint2(300, 20));
    // A resting pointer leaves a direction's choice alone.
    StepWith({.right = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 4);
    StepWith({});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 4);
}

TEST_F(UpgradeTreeTest, TheHighlightedPreviewRunsAndTheOthersFade) {
    UpgradeTreeGroup& tree = ui.Upgrades;
    ui.Upgrades.UpgradeCursor = 2;  // option bit 2: 92 frames of 0.05 s
    // A highlight rises by one a second: 29 steps give about 0.483, just short of the 0.5 at which
    // previews start.
    for (std::int32_t i = 0; i < 29; ++i) {
        StepWith({}, 1.0f / 60.0f);
    }
    EXPECT_LT(tree.UpgradeHighlights[2], 0.5f);
    EXPECT_EQ(tree.UpgradeFrames[2], 0) << "no preview runs before a highlight reaches 0.5";
    // In all 69 steps, or 1.15 s, have passed, so the value of 0.75 below is the ceiling of the
    // rise.
    for (std::int32_t i = 0; i < 40; ++i) {
        StepWith({}, 1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(tree.UpgradeHighlights[2], 0.75f);
    EXPECT_GT(tree.UpgradeFrames[2], 0);
    EXPECT_GT(tree.UpgradeFrames[11], 0) << "every preview advances while one shows";

    // Leaving the node: its highlight drops below 0.5 at once and every preview rewinds.
    ui.SetUpgradeCursor(3);
    // Falling from 0.75 at the speed of the rise would leave 0.45 after 0.3 s, so the zero below
    // depends on the sudden drop. Node 3 has only climbed to 0.3 by then, so no highlight keeps
    // the previews running.
    StepWith({}, 0.3f);
    EXPECT_FLOAT_EQ(tree.UpgradeHighlights[2], 0.0f);
    EXPECT_EQ(tree.UpgradeFrames[2], 0);
    EXPECT_EQ(tree.UpgradeFrames[11], 0);

    // The root highlights option 29.
    ui.SetUpgradeCursor(UpgradeTreeGroup::RootCursor);
    StepWith({}, 0.2f);
    EXPECT_FLOAT_EQ(tree.UpgradeHighlights[29], 0.2f);
}

// Bits 19, 29 and 31 belong to no node and must not count; otherwise a full mask would give more
// than 100. The division drops the remainder: 3 of 29 is 10.3 percent and gives 10.
TEST_F(UpgradeTreeTest, TheShareCountsOnlyTheTreesBits) {
    profile().UnlockedOptions = 0xFFFFFFFFu;
    EXPECT_EQ(UiManager::BoughtUpgradeShare(), 100);
    profile().UnlockedOptions = Bit(19) | Bit(29) | Bit(31);
    EXPECT_EQ(UiManager::BoughtUpgradeShare(), 0);
    profile().UnlockedOptions = Bit(0) | Bit(1) | Bit(30);
    EXPECT_EQ(UiManager::BoughtUpgradeShare(), 10) << "3 of 29";
}

TEST_F(UpgradeTreeTest, OptionBitsPastThePerOptionTablesHaveNoRowButStillBuy) {
    EXPECT_EQ(UiManager::UpgradeOptionOf(28), -1) << "node 28 holds bit 30";
    EXPECT_EQ(UiManager::UpgradeOptionOf(19), 20);
    EXPECT_EQ(UiManager::UpgradeOptionOf(29), -1);
    EXPECT_EQ(UiManager::UpgradeNodeMask(-1), 0u);
    // Node 28 lies in tier 6, which needs a count of seven, and follows node 26, the holder of bit
    // 27.
    profile().UpgradeCapacity = 7;
    profile().UnlockedOptions = Bit(27);
    profile().UpgradeCurrency = 50;
    ui.Upgrades.UpgradeCursor = 28;
    Confirm();
    EXPECT_EQ(profile().UnlockedOptions, Bit(27) | Bit(30));
    EXPECT_EQ(profile().UpgradeCurrency, 50 - Price(28));
    // Its highlight has no entry: every other one fades.
    StepWith({}, 0.6f);
    for (const float highlight : ui.Upgrades.UpgradeHighlights) {
        EXPECT_EQ(highlight, 0.0f);
    }
}

// The arguments run up, down, left, right, confirm, pointer press. They become the inputs of the
// previous step, so whatever is held while a panel opens does not count as a new press in it.
TEST_F(UpgradeTreeTest, SeedingStoresThePreviousInputsAndStartsTheCooldown) {
    ui.SeedPanelInputs(true, false, false, true, true, true);
    const PanelMemory& memory = ui.Shared.Panels;
    EXPECT_TRUE(memory.PanelPrevUp && memory.PanelPrevRight && memory.PanelPrevConfirm && memory.PanelPrevPointerPress);
    EXPECT_FALSE(memory.PanelPrevDown || memory.PanelPrevLeft);
    EXPECT_FLOAT_EQ(memory.PanelCooldown, 0.5f);
    // A direction held across the seeding does not move the tree's cursor.
    ui.Upgrades.UpgradeCursor = 0;
    // Without the seeding this press would take the cursor from node 0 to node 8.
    StepWith({.up = true});
    EXPECT_EQ(ui.Upgrades.UpgradeCursor, 0);
}

}  // namespace
}  // namespace game::interfacetest

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "tools/harness/FakeInputDevice.h"

namespace game {
namespace {

using Sounds = std::vector<std::int32_t>;
constexpr float Frame = 1.0f / 60.0f;

// The board's step on the interface manager singleton with a pad (or touch play) as the active
// device, the profile at its defaults and the panel sounds recorded.
class ModifierBoardStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::make_unique<UiManager>(UiManager::Instance());
        Ui().Shared.Panels = PanelMemory();
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 2;
        SmallSingletonD::Instance().Reset();
        InputBindings::ResetForTests();
        UsePad();
        UiManager::SetPanelSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        InputBindings::ResetForTests();
        SmallSingletonD::Instance().Reset();
        PlayerProfile::Instance().ResetToDefaults();
        UiManager::Instance() = *saved_;
    }

    static UiManager& Ui() { return UiManager::Instance(); }
    static ModifierBoardGroup& Board() { return Ui().Board; }
    static PanelMemory& Memory() { return Ui().Shared.Panels; }
    static PlayerProfile& Profile() { return PlayerProfile::Instance(); }

    // The active device: a pad, or the touch screen, with its pointer where a test puts it.
    testsupport::FakeInputDevice& UsePad() { return Use(false); }
    testsupport::FakeInputDevice& UseTouch() { return Use(true); }
    testsupport::FakeInputDevice& Use(bool pointerMode) {
        auto device = std::make_unique<testsupport::FakeInputDevice>(pointerMode, InputDeviceInterface::KindPad);
        device_ = device.get();
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return *device_;
    }

    struct Inputs {
        bool up = false, down = false, left = false, right = false;
        bool confirm = false, press = false, click = false;
    };
    bool Step(const Inputs& in, float dt = Frame) {
        return Ui().UpdateModifierBoard(in.up, in.down, in.left, in.right, in.confirm, in.press, in.click, dt);
    }
    // A confirm press and its release, the release long enough for the cooldown to run out.
    void Activate() {
        Step({.confirm = true});
        Step({}, 0.5f);
    }
    Sounds TakeSounds() {
        Sounds taken;
        taken.swap(sounds);
        return taken;
    }

    Sounds sounds;
    testsupport::FakeInputDevice* device_ = nullptr;

private:
    std::unique_ptr<UiManager> saved_;
};

// Where each direction leads from each node; -1 stays.
TEST_F(ModifierBoardStepTest, EachDirectionFollowsTheNeighbourTable) {
    constexpr std::array<std::array<std::int32_t, 4>, 11> expected = {{
        // up, down, left, right
        {-1, 1, 1, 4},
        {0, 9, 5, 4},
        {0, 7, 4, 6},
        {0, 8, -1, 5},
        {0, 10, 1, 2},
        {0, 8, 3, 1},
        {0, 7, 7, -1},
        {2, -1, 10, 6},
        {5, -1, 3, 9},
        {1, -1, 8, 10},
        {4, -1, 9, 7},
    }};
    for (std::int32_t node = 0; node < 11; ++node) {
        for (std::size_t direction = 0; direction < 4; ++direction) {
            Board().ModifierCursor = node;
            Inputs in;
            (direction == 0 ? in.up : direction == 1 ? in.down : direction == 2 ? in.left : in.right) = true;
            Step(in);
            Step({});
            const std::int32_t to = expected[static_cast<std::size_t>(node)][direction];
            EXPECT_EQ(Board().ModifierCursor, to < 0 ? node : to) << "node " << node << " direction " << direction;
            EXPECT_EQ(TakeSounds(), to < 0 ? Sounds{} : Sounds{103}) << "node " << node << " direction " << direction;
            if (to >= 0) {
                EXPECT_EQ(Board().ModifierPrevCursor, node);
                EXPECT_EQ(Board().ModifierCursorStep, 3) << "a move restarts the cursor animation";
            }
        }
    }
}

TEST_F(ModifierBoardStepTest, AHeldDirectionMovesOnceAndOneOfEachAxisActsPerStep) {
    Board().ModifierCursor = 0;
    for (std::int32_t i = 0; i < 5; ++i) {
        Step({.down = true});
    }
    EXPECT_EQ(Board().ModifierCursor, 1);
    Step({});
    Step({.down = true});
    EXPECT_EQ(Board().ModifierCursor, 9);

    // Up wins over down and left over right; a vertical and a horizontal press both act.
    Step({});
    Board().ModifierCursor = 4;
    Step({.up = true, .down = true, .left = true, .right = true});
    EXPECT_EQ(Board().ModifierCursor, 1) << "up to 0, then left from 0 to 1";
    EXPECT_EQ(Board().ModifierPrevCursor, 0);
}

TEST_F(ModifierBoardStepTest, SwitchingCyclesTheProfileWithItsSoundsAndAnimations) {
    Board().ModifierCursor = 2;
    const std::int32_t before = Profile().ComputeOptionScore();
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> sums;
    for (std::int32_t i = 0; i < 3; ++i) {
        Activate();
        values.push_back(Profile().OptionSelection2);
        sums.push_back(Profile().ComputeOptionScore() - before);
    }
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(sums, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(TakeSounds(), (Sounds{104, 104, 106}));
    EXPECT_EQ(Board().ModifierAnimNode, 2);

    // Turning on starts the switch-on frames and shakes channel 5; turning off starts the
    // switch-off frames and stops the other.
    Board().ModifierCursor = 8;
    Step({.confirm = true});
    EXPECT_EQ(Profile().OptionSelection8, 1);
    EXPECT_EQ(Board().ModifierOnFrame, 0);
    EXPECT_EQ(Board().ModifierOffFrame, -1);
    EXPECT_GT(SmallSingletonD::Instance().GetStrength(5), 0.0f);
    Step({}, 0.5f);
    Step({.confirm = true});
    EXPECT_EQ(Profile().OptionSelection8, 0);
    EXPECT_EQ(Board().ModifierOffFrame, 0);
    EXPECT_EQ(Board().ModifierOnFrame, -1);
    EXPECT_EQ(TakeSounds(), (Sounds{104, 106}));
}

TEST_F(ModifierBoardStepTest, TheCooldownIgnoresActivationsAndAHeldConfirmActsOnce) {
    Board().ModifierCursor = 7;
    Step({.confirm = true});
    Step({.confirm = true});
    EXPECT_EQ(Profile().OptionSelection7, 1) << "held confirm acts once";
    Step({});
    Step({.confirm = true});
    EXPECT_EQ(Profile().OptionSelection7, 1) << "within 0.5 s of the last switch";
    Step({}, 0.5f);
    Step({.confirm = true});
    EXPECT_EQ(Profile().OptionSelection7, 0);
    EXPECT_FLOAT_EQ(Memory().PanelCooldown, 0.5f);
}

// With a pad, confirm switches unless the pointer button is held over the close prompt; in touch
// play a click switches only over the activate prompt and closes over the close prompt.
TEST_F(ModifierBoardStepTest, WhatClosesAndWhatSwitchesDependsOnTheDeviceAndTheHoveredPrompt) {
    struct Case {
        bool touch;
        Inputs in;
        bool closeHovered;
        bool activateHovered;
        bool closes;
        std::int32_t value;
    };
    const Case cases[] = {
        {false, {.confirm = true}, true, false, false, 1},
        {false, {.confirm = true, .press = true}, true, false, true, 0},
        {false, {.confirm = true, .press = true}, false, false, false, 1},
        {false, {.press = true, .click = true}, true, true, false, 0},
        {true, {.click = true}, false, false, false, 0},
        {true, {.click = true}, false, true, false, 1},
        {true, {.click = true}, true, true, true, 0},
        {true, {.confirm = true, .press = true}, false, true, false, 0},
    };
    for (const Case& c : cases) {
        const std::size_t index = static_cast<std::size_t>(&c - cases);
        Use(c.touch);
        Memory() = PanelMemory();
        Memory().PanelCloseHovered = c.closeHovered;
        Memory().PanelActivateHovered = c.activateHovered;
        Profile().OptionSelection0 = 0;
        Board().ModifierCursor = 0;
        EXPECT_EQ(Step(c.in), c.closes) << index;
        EXPECT_EQ(Profile().OptionSelection0, c.value) << index;
    }
}

TEST_F(ModifierBoardStepTest, APointerThatMovedSelectsTheNodeUnderIt) {
    testsupport::FakeInputDevice& device = UsePad();
    // Node 4's corner is (242, 91); it answers within (241, 90) and 30 units.
    device.pointer = fw::IntPoint2(241, 90);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 4);
    EXPECT_EQ(TakeSounds(), Sounds{103});
    EXPECT_EQ(Memory().LastPointerPosition, fw::IntPoint2(241, 90));

    // A resting pointer does not take the cursor back from the directions.
    Step({.up = true});
    EXPECT_EQ(Board().ModifierCursor, 0);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 0);
    device.pointer = fw::IntPoint2(271, 119);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 0) << "the right and bottom edges are outside";
    device.pointer = fw::IntPoint2(270, 119);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 4);

    // Between nodes nothing changes; a pointer first seen at (0, 0) has not moved.
    device.pointer = fw::IntPoint2(10, 10);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 4);
    Memory() = PanelMemory();
    Board().ModifierCursor = 5;
    Board().ModifierNodePositions[3] = fw::IntPoint2(1, 1);
    device.pointer = fw::IntPoint2(0, 0);
    Step({});
    EXPECT_EQ(Board().ModifierCursor, 5);
}

TEST_F(ModifierBoardStepTest, TheAnimationsStepEveryTwentiethOfASecondAndComeToRest) {
    Board().ModifierCursor = 0;
    // A field after each of n idle steps of 0.05 s.
    const auto trace = [this](std::int32_t n, const std::int32_t& field) {
        std::vector<std::int32_t> seen;
        for (std::int32_t i = 0; i < n; ++i) {
            Step({}, 0.05f);
            seen.push_back(field);
        }
        return seen;
    };
    Step({.down = true});
    EXPECT_EQ(trace(5, Board().ModifierCursorStep), (std::vector<std::int32_t>{4, 5, 6, 6, 6}));

    Board().ModifierCursor = 9;
    Step({.confirm = true});
    EXPECT_EQ(trace(10, Board().ModifierOnFrame), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, -1, -1}));
    // A long step still moves one frame.
    Step({}, 0.5f);
    Step({.confirm = true});
    Step({}, 1.0f);
    EXPECT_EQ(Board().ModifierOffFrame, 1);
}

// A board never opened shows no switch-off on node 0 when it first opens.
TEST_F(ModifierBoardStepTest, AFreshBoardHasNoSwitchAnimationRunning) {
    Ui() = UiManager();
    EXPECT_EQ(Board().ModifierOffFrame, -1);
    EXPECT_EQ(Board().ModifierOnFrame, -1);
    for (std::int32_t i = 0; i < 3; ++i) {
        Step({}, 0.05f);
    }
    EXPECT_EQ(Board().ModifierOffFrame, -1);
    EXPECT_EQ(Board().ModifierCursor, 0);
    EXPECT_EQ(Board().ModifierCursorStep, 6);
}

TEST_F(ModifierBoardStepTest, ANodeOffTheBoardIsNeverSelectedNorSwitched) {
    Board().ModifierCursor = 3;
    for (const std::int32_t node : {-1, 11, 1000}) {
        Ui().SetModifierCursor(node);
        EXPECT_EQ(Board().ModifierCursor, 3);
    }
    EXPECT_EQ(TakeSounds(), Sounds{});
    Board().ModifierCursor = -1;
    Step({.down = true, .left = true});
    Step({.confirm = true});
    EXPECT_EQ(Board().ModifierCursor, -1);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_FLOAT_EQ(Memory().PanelCooldown, 0.0f);
}

}  // namespace
}  // namespace game

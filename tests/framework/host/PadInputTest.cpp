/*
 * Feeds scripted controllers into ControllerList and checks the pad state and capabilities that
 * fw::PadInput derives from them. A controller starts with player index -1, and the first read of
 * a free slot binds the next unbound controller to it, so the order of reads matters within a
 * test. After that the profile is turned into buttons, triggers and sticks, with the sticks shaped
 * by the dead zone mode. The source is global, so the fixture installs a new one for each test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/host/PadInput.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"

namespace {

using fw::PadButton;
using fw::PadState;
using fw::StickDeadZone;
using fw::Vec2f;

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// Inside this namespace the fixture hides the class of the same name, which is why the tests
// always write fw::PadInput in full.
class PadInput : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = std::make_shared<platform::ScriptedControllerSource>();
        platform::ControllerList::SetSource(source_);
    }
    void TearDown() override { platform::ControllerList::SetSource(nullptr); }

    // With no argument the controller has an extended profile with every control at rest. It is
    // not bound to a slot yet.
    std::shared_ptr<platform::GameController> AddExtended(platform::ExtendedGamepad profile = {}) {
        auto controller = source_->Add();
        controller->SetExtendedGamepad(profile);
        return controller;
    }

    static platform::ExtendedGamepad WithLeftStick(float x, float y) {
        platform::ExtendedGamepad profile;
        profile.leftThumbstick.xAxis.value = x;
        profile.leftThumbstick.yAxis.value = y;
        return profile;
    }

    std::shared_ptr<platform::ScriptedControllerSource> source_;
};

TEST_F(PadInput, SlotsOutsideTheRangeReadDefaultAndBindNothing) {
    auto controller = AddExtended();
    // 4 is one past the last slot. -1 is also the index of an unbound controller, so a plain
    // search by index would wrongly match the one added above; the check after the loop confirms
    // that it was not bound either.
    for (std::int32_t slot : {4, -1, 1000, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(fw::PadInput::GetState(slot), PadState::Default) << slot;
        EXPECT_EQ(fw::PadInput::GetCapabilities(slot), fw::PadFeatures{}) << slot;
    }
    EXPECT_EQ(controller->playerIndex(), -1);
}

TEST_F(PadInput, UnheldSlotReadsDisconnectedDefault) {
    EXPECT_EQ(fw::PadInput::GetState(0), PadState::Default);
    EXPECT_FALSE(fw::PadInput::GetState(fw::PlayerSlot::Two).Connected);
}

TEST_F(PadInput, SlotsBindInTheOrderTheyAreFirstRead) {
    auto first = AddExtended();
    auto second = AddExtended();
    // Slot 1 is read first and so takes the first controller in the list, leaving the second one
    // for slot 0.
    EXPECT_TRUE(fw::PadInput::GetState(1).Connected);
    EXPECT_TRUE(fw::PadInput::GetState(0).Connected);
    EXPECT_EQ(first->playerIndex(), 1);
    EXPECT_EQ(second->playerIndex(), 0);
    // A third slot finds every controller taken.
    EXPECT_FALSE(fw::PadInput::GetState(2).Connected);
    EXPECT_FALSE(fw::PadInput::IsSlotAssigned(2));
}

TEST_F(PadInput, EmptyEntriesAreSkipped) {
    // The empty entry comes first, so the search has to step over it to reach the real controller.
    source_->AddEmptyEntry();
    auto controller = AddExtended();
    EXPECT_TRUE(fw::PadInput::GetState(0).Connected);
    EXPECT_EQ(controller->playerIndex(), 0);
}

TEST_F(PadInput, ControllerWithoutProfileIsConnectedWithNoInput) {
    auto controller = source_->Add();
    const PadState state = fw::PadInput::GetState(0);
    EXPECT_TRUE(state.Connected);
    // Equal to the default state except for Connected: a controller without a profile still holds
    // its slot.
    PadState expected;
    expected.Connected = true;
    EXPECT_EQ(state, expected);
    const fw::PadFeatures features = fw::PadInput::GetCapabilities(0);
    EXPECT_TRUE(features.Connected);
    EXPECT_EQ(features.Kind, fw::PadKind::Controller);
    EXPECT_FALSE(features.HasFaceA);
    EXPECT_FALSE(features.HasLeftStickX);
}

TEST_F(PadInput, ExtendedProfileReadsEveryControl) {
    platform::ExtendedGamepad profile;
    profile.buttonA.isPressed = true;
    profile.buttonY.isPressed = true;
    profile.leftShoulder.isPressed = true;
    // The pair is the pressed flag and the analog value. The two are independent, as the left
    // trigger shows with a value of 0.05 and no press.
    profile.rightTrigger = {true, 0.75f};
    profile.leftTrigger = {false, 0.05f};
    profile.buttonMenu.isPressed = true;
    profile.buttonOptions.isPressed = true;
    profile.dpad.up.isPressed = true;
    profile.dpad.right.isPressed = true;
    profile.rightThumbstick.xAxis.value = -1.0f;
    AddExtended(profile);

    const PadState state = fw::PadInput::GetStateWithDeadZone(0, StickDeadZone::None);
    const PadButton expected = PadButton::FaceA | PadButton::FaceY | PadButton::ShoulderLeft |
                               PadButton::TriggerRight | PadButton::Menu | PadButton::Options |
                               PadButton::DirectionUp | PadButton::DirectionRight;
    // The right stick is pushed fully left, yet its direction is not in these bits. It is kept
    // with the sticks, and IsButtonDown below looks at both.
    EXPECT_EQ(state.Buttons.Bits, expected);
    EXPECT_EQ(state.DirectionPad, fw::PadDirectionPad({PadButton::DirectionUp, PadButton::DirectionRight}));
    EXPECT_EQ(state.Triggers.Right, 0.75f);
    EXPECT_EQ(state.Triggers.Left, 0.05f);  // the trigger flag follows the platform's pressed state only
    EXPECT_EQ(state.ThumbSticks.Right, Vec2f(-1.0f, 0.0f));
    EXPECT_TRUE(state.IsButtonDown(PadButton::RightStickLeft));
    EXPECT_EQ(state.SampleId, 0);
}

TEST_F(PadInput, BasicProfileNeverReportsShouldersSticksOrTriggers) {
    platform::BasicGamepad basic;
    basic.buttonB.isPressed = true;
    basic.leftShoulder.isPressed = true;
    basic.rightShoulder.isPressed = true;
    basic.dpad.down.isPressed = true;
    // The analog axis of the direction pad is ignored: only its pressed flags count, so no
    // DirectionRight appears in the result.
    basic.dpad.xAxis.value = 1.0f;
    source_->Add()->SetGamepad(basic);

    const PadState state = fw::PadInput::GetState(0);
    EXPECT_TRUE(state.Connected);
    EXPECT_EQ(state.Buttons.Bits, PadButton::FaceB | PadButton::DirectionDown);
    EXPECT_EQ(state.ThumbSticks.Left, Vec2f::Zero);
    EXPECT_EQ(state.Triggers, fw::PadTriggers());
}

TEST_F(PadInput, ControllersSharingASlotMergeButtonsAndTakeTheLastSticks) {
    platform::ExtendedGamepad a = WithLeftStick(1.0f, 0.0f);
    a.buttonA.isPressed = true;
    a.dpad.left.isPressed = true;
    a.leftTrigger.value = 0.5f;
    platform::ExtendedGamepad b = WithLeftStick(0.0f, -1.0f);
    b.buttonB.isPressed = true;
    b.leftTrigger.value = 0.25f;
    // Both controllers are given index 2, which is PlayerSlot::Three, before any read, so the slot
    // finds two holders instead of binding one.
    AddExtended(a)->setPlayerIndex(2);
    AddExtended(b)->setPlayerIndex(2);

    const PadState state = fw::PadInput::GetStateWithDeadZone(fw::PlayerSlot::Three, StickDeadZone::None);
    EXPECT_EQ(state.Buttons.Bits, PadButton::FaceA | PadButton::FaceB | PadButton::DirectionLeft);
    EXPECT_EQ(state.DirectionPad.Left, fw::ButtonPressState::Pressed);
    // Analog values are neither added nor compared: the later controller replaces them. The stick
    // is (0, -1) and not (1, -1), and the trigger is 0.25 although the first controller has 0.5.
    EXPECT_EQ(state.ThumbSticks.Left, Vec2f(0.0f, -1.0f));
    EXPECT_EQ(state.Triggers.Left, 0.25f);
}

TEST_F(PadInput, TriggersAreClampedFromThePlatform) {
    platform::ExtendedGamepad profile;
    profile.leftTrigger.value = 1.5f;
    profile.rightTrigger.value = -0.2f;
    AddExtended(profile);
    const PadState state = fw::PadInput::GetState(0);
    EXPECT_EQ(state.Triggers.Left, 1.0f);
    EXPECT_EQ(state.Triggers.Right, 0.0f);
    // Even a trigger clamped to 1.0 sets no button, because its pressed flag is false.
    EXPECT_EQ(state.Buttons.Bits, PadButton::None);
}

// One row of the stick table: raw positions and mode in, shaped positions and direction flags out.
// The name becomes the suffix of the test's name.
struct StickCase {
    const char* name;
    Vec2f left;
    Vec2f right;
    StickDeadZone mode;
    Vec2f expectedLeft;
    Vec2f expectedRight;
    PadButton stickButtons;
};

class PadInputSticks : public PadInput, public ::testing::WithParamInterface<StickCase> {};

TEST_P(PadInputSticks, ShapesAndFlagsTheSticks) {
    const StickCase& c = GetParam();
    platform::ExtendedGamepad profile = WithLeftStick(c.left.X, c.left.Y);
    profile.rightThumbstick.xAxis.value = c.right.X;
    profile.rightThumbstick.yAxis.value = c.right.Y;
    AddExtended(profile);
    const PadState state = fw::PadInput::GetStateWithDeadZone(0, c.mode);
    // The vectors are compared without a tolerance, so the expected values carry float rounding,
    // such as 0.07894739 for 0.06 / 0.76. Reordering the arithmetic in the shaping can change the
    // last digit and fail a case.
    EXPECT_EQ(state.ThumbSticks.Left, c.expectedLeft) << state.ThumbSticks.Left.ToString();
    EXPECT_EQ(state.ThumbSticks.Right, c.expectedRight) << state.ThumbSticks.Right.ToString();
    // The flags do not follow the size of the shaped value: a raw 0.26 shaped down to 0.026 is
    // still flagged, while 0.1 kept as it is by None is not.
    EXPECT_EQ(state.ThumbSticks.StickButtons, c.stickButtons);
}

// The expected values fit a dead zone of 0.24 on the left and 0.265 on the right, with the rest
// stretched to the full range. Per axis, 0.3 gives (0.3 - 0.24) / 0.76 = 0.0789, and 0.26 is live
// on the left but dead on the right. Radial works on the length: (-0.3, -0.3) is 0.4243 long,
// shaped to (0.4243 - 0.265) / 0.735 = 0.2167, or 0.1532 per component. A length over 1 is cut to
// 1, so (1, 1) becomes 0.7071 each.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadInputSticks,
    ::testing::Values(
        StickCase{"NoneKeepsSmallValues", {0.3f, 0.0f}, {}, StickDeadZone::None, {0.3f, 0.0f}, {},
                  PadButton::LeftStickRight},
        StickCase{"PerAxisShapes", {0.3f, 0.0f}, {}, StickDeadZone::PerAxis, {0.07894739f, 0.0f}, {},
                  PadButton::LeftStickRight},
        StickCase{"PerAxisEdgeIsDead", {0.24f, 0.0f}, {}, StickDeadZone::PerAxis, {}, {}, PadButton::None},
        StickCase{"RightDeadZoneIsWider", {0.26f, 0.0f}, {0.26f, 0.0f}, StickDeadZone::PerAxis,
                  {0.026315784f, 0.0f}, {}, PadButton::LeftStickRight},
        StickCase{"RadialSmallIsDead", {0.1f, 0.1f}, {}, StickDeadZone::Radial, {}, {}, PadButton::None},
        StickCase{"RadialDiagonalIsUnit", {1.0f, 1.0f}, {-0.3f, -0.3f}, StickDeadZone::Radial,
                  {0.70710677f, 0.70710677f}, {-0.15322003f, -0.15322003f},
                  PadButton::LeftStickRight | PadButton::LeftStickUp | PadButton::RightStickLeft |
                      PadButton::RightStickDown},
        StickCase{"NoneClamps", {1.5f, -3.0f}, {}, StickDeadZone::None, {1.0f, -1.0f}, {},
                  PadButton::LeftStickRight | PadButton::LeftStickDown},
        StickCase{"UnknownModeShapesLikeNone", {0.1f, 2.0f}, {}, static_cast<StickDeadZone>(-7), {0.1f, 1.0f}, {},
                  PadButton::LeftStickUp}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PadInput, NanStickComponentsByMode) {
    AddExtended(WithLeftStick(Nan, 0.5f));
    const PadState none = fw::PadInput::GetStateWithDeadZone(0, StickDeadZone::None);
    // NaN passes through the clamp in this mode and needs isnan, since it never equals itself. It
    // sets no direction flag, so only the Y component shows.
    EXPECT_TRUE(std::isnan(none.ThumbSticks.Left.X));
    EXPECT_EQ(none.ThumbSticks.Left.Y, 0.5f);
    EXPECT_EQ(none.ThumbSticks.StickButtons, PadButton::LeftStickUp);
    const PadState perAxis = fw::PadInput::GetStateWithDeadZone(0, StickDeadZone::PerAxis);
    // Per axis, a NaN component becomes 0 and the other is shaped as usual: (0.5 - 0.24) / 0.76 is
    // about 0.34.
    EXPECT_EQ(perAxis.ThumbSticks.Left.X, 0.0f);
    EXPECT_GT(perAxis.ThumbSticks.Left.Y, 0.0f);
    const PadState radial = fw::PadInput::GetStateWithDeadZone(0, StickDeadZone::Radial);
    // Radial mode uses the length of both components, which is NaN here, so the valid Y is dropped
    // as well.
    EXPECT_EQ(radial.ThumbSticks.Left, Vec2f::Zero);
}

TEST_F(PadInput, CapabilitiesFollowTheProfile) {
    AddExtended();
    platform::BasicGamepad basic;
    source_->Add()->SetGamepad(basic);

    // These two reads also bind the slots: slot 0 gets the extended controller and slot 1 the
    // basic one, in list order. Swapping them would swap the records.
    const fw::PadFeatures extended = fw::PadInput::GetCapabilities(0);
    const fw::PadFeatures basicFeatures = fw::PadInput::GetCapabilities(fw::PlayerSlot::Two);
    for (const fw::PadFeatures* f : {&extended, &basicFeatures}) {
        EXPECT_TRUE(f->Connected);
        EXPECT_EQ(f->Kind, fw::PadKind::Controller);
        EXPECT_FALSE(f->DisplayLabel.has_value());
        EXPECT_FALSE(f->DeviceTag.has_value());
        // Present in both profiles. The shoulders count as a capability of the basic profile too,
        // although its state never reports them as pressed.
        for (bool either : {f->HasFaceA, f->HasFaceB, f->HasFaceX, f->HasFaceY, f->HasDirectionDown,
                            f->HasDirectionLeft, f->HasDirectionRight, f->HasDirectionUp, f->HasShoulderLeft,
                            f->HasShoulderRight}) {
            EXPECT_TRUE(either);
        }
        for (bool never : {f->HasAux6, f->HasAux7, f->HasAux11, f->HasExtraFeature1, f->HasExtraFeature2,
                           f->HasExtraFeature3}) {
            EXPECT_FALSE(never);
        }
    }
    const bool isExtended[] = {true, false};
    const fw::PadFeatures* records[] = {&extended, &basicFeatures};
    for (int i = 0; i < 2; ++i) {
        const fw::PadFeatures& f = *records[i];
        // Sticks, triggers, Menu and Options exist only in the extended profile, so each flag must
        // equal the entry for its record.
        for (bool ext : {f.HasOptions, f.HasMenu, f.HasLeftStickX, f.HasLeftStickY, f.HasRightStickX,
                         f.HasRightStickY, f.HasTriggerLeft, f.HasTriggerRight}) {
            EXPECT_EQ(ext, isExtended[i]);
        }
    }
    // Both controllers are taken by now, so a third slot has none to describe.
    EXPECT_EQ(fw::PadInput::GetCapabilities(2), fw::PadFeatures{});
}

TEST_F(PadInput, VibrationIsRefused) {
    AddExtended();
    // Refused although a controller is connected, and the zero strengths below, which would only
    // switch the motors off, are refused as well.
    EXPECT_FALSE(fw::PadInput::SetVibration(0, 1.0f, 1.0f));
    EXPECT_FALSE(fw::PadInput::SetVibration(fw::PlayerSlot::One, 0.0f, 0.0f));
    EXPECT_FALSE(fw::PadInput::SetVibrationWithTriggers(0, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(fw::PadInput::MaxPadCount(), 4);
}

}  // namespace

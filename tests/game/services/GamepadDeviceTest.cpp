#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/GameSettings.h"
#include "game/services/GamepadDevice.h"
#include "game/services/InputBindings.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"
#include "tests/support/game/RecordingInputTargets.h"

namespace {

using fw::Vec2f;
using game::GamepadDevice;
using game::InputBindings;
using game::InputStateValue;
using Calls = std::vector<std::string>;
namespace PadCode = game::PadCode;

// Pad 0 on the scripted controller list, the devices' bindings at their defaults, the screens and
// the floor recorded.
class GamepadDeviceTest : public testing::Test {
protected:
    GamepadDeviceTest() {
        platform::ControllerList::SetSource(source);
        InputBindings::ResetForTests();
        Plug();
    }
    ~GamepadDeviceTest() override {
        platform::ControllerList::SetSource(nullptr);
        InputBindings::ResetForTests();
        game::GameSettings& settings = game::GameSettings::Instance();
        settings.SetPromptStyle(1);
        settings.SetControllerOption(0);
        settings.SetVibration(true);
    }

    void Plug() {
        controller = source->Add();
        controller->SetExtendedGamepad(profile);
    }
    void Unplug() {
        source->Clear();
        controller.reset();
    }
    // The pad as it is held from now on.
    void Hold(const platform::ExtendedGamepad& held) {
        profile = held;
        if (controller) {
            controller->SetExtendedGamepad(profile);
        }
    }
    void Release() { Hold({}); }
    std::unique_ptr<GamepadDevice> MakeDevice() {
        auto device = std::make_unique<GamepadDevice>(0);
        device->ApplyBindings();
        return device;
    }

    static platform::ExtendedGamepad Stick(float x, float y) {
        platform::ExtendedGamepad held;
        held.leftThumbstick.xAxis.value = x;
        held.leftThumbstick.yAxis.value = y;
        return held;
    }
    static platform::ExtendedGamepad A() {
        platform::ExtendedGamepad held;
        held.buttonA.isPressed = true;
        return held;
    }
    static platform::ExtendedGamepad B() {
        platform::ExtendedGamepad held;
        held.buttonB.isPressed = true;
        return held;
    }

    std::shared_ptr<platform::ScriptedControllerSource> source = std::make_shared<platform::ScriptedControllerSource>();
    std::shared_ptr<platform::GameController> controller;
    platform::ExtendedGamepad profile;
    testsupport::RecordingInputTargets targets;
};

TEST_F(GamepadDeviceTest, AStickHeldPastTheThresholdStepsOnce) {
    auto device = MakeDevice();
    Hold(Stick(0.0f, 0.95f));
    for (int update = 0; update < 4; ++update) {
        device->HandleMenuInput(true);
    }
    EXPECT_EQ(targets.Take(), Calls{"MenuUp"});
    // Back inside the threshold first, then out again: a second step.
    Hold(Stick(0.0f, 0.5f));
    EXPECT_FALSE(device->HandleMenuInput(true));
    Hold(Stick(0.0f, 0.95f));
    EXPECT_TRUE(device->HandleMenuInput(true));
    Hold(Stick(-0.95f, -0.95f));
    EXPECT_TRUE(device->HandleMenuInput(true));
    EXPECT_EQ(targets.Take(), (Calls{"MenuUp", "MenuDown", "MenuLeft"}));
}

TEST_F(GamepadDeviceTest, APadDirectionAndAStickCrossingInOneUpdateStepOnce) {
    auto device = MakeDevice();
    platform::ExtendedGamepad both = Stick(0.0f, 0.95f);
    both.dpad.up.isPressed = true;
    both.buttonA.isPressed = true;
    Hold(both);
    EXPECT_TRUE(device->HandleMenuInput(true));
    // Two roles in one update both reach the screen, each once; with no device in the slot the
    // title menu's confirm says pointer mode.
    EXPECT_EQ(targets.Take(), (Calls{"MenuConfirm(true)", "MenuUp"}));
}

TEST_F(GamepadDeviceTest, RolesReachEachScreenInOrder) {
    auto device = MakeDevice();
    // A pad device in the slot: not pointer mode (made after pad 0 took the controller).
    InputBindings::Instance().SetActiveDevice(std::make_unique<GamepadDevice>(1));
    platform::ExtendedGamepad all;
    all.buttonA.isPressed = all.buttonB.isPressed = all.buttonX.isPressed = true;
    all.leftShoulder.isPressed = all.rightShoulder.isPressed = true;
    all.dpad.down.isPressed = all.dpad.right.isPressed = true;
    struct Case {
        bool (GamepadDevice::*handler)(bool);
        Calls calls;
    };
    const Case cases[] = {
        {&GamepadDevice::HandleMenuInput,
         {"MenuConfirm(false)", "MenuBack", "MenuSecondaryButton", "MenuPreviousTab", "MenuNextTab", "MenuDown",
          "MenuRight"}},
        {&GamepadDevice::HandleTextPanelInput, {"TextPanelConfirm", "TextPanelConfirm"}},
        {&GamepadDevice::HandlePanelScreenInput, {"PanelConfirm(false)", "PanelScrollDown", "PanelSelectNext"}},
        {&GamepadDevice::HandlePauseMenuInput,
         {"PauseAccept(false)", "PauseBack", "PauseAlternate", "PausePreviousTab", "PauseNextTab", "PauseDown",
          "PauseRight"}},
    };
    for (const Case& c : cases) {
        Release();
        ((*device).*c.handler)(true);
        Hold(all);
        // The enabled flag is the keyboard's: a pad acts either way.
        EXPECT_TRUE(((*device).*c.handler)(false));
        EXPECT_EQ(targets.Take(), c.calls);
    }
}

TEST_F(GamepadDeviceTest, LayoutTwoSwapsConfirmAndBackEverywhereButTheCapture) {
    game::GameSettings::Instance().SetPromptStyle(2);
    auto device = MakeDevice();
    // The handlers share the stored state: a press is new for the first handler that sees it.
    Hold(A());
    device->HandleMenuInput(true);
    device->HandlePauseMenuInput(true);
    Release();
    device->HandlePauseMenuInput(true);
    Hold(A());
    device->HandlePauseMenuInput(true);
    Release();
    device->HandlePanelScreenInput(true);
    Hold(B());
    device->HandlePanelScreenInput(true);
    Release();
    device->HandleTextPanelInput(true);
    Hold(A());
    device->HandleTextPanelInput(true);
    EXPECT_EQ(targets.Take(), (Calls{"MenuBack", "PauseBack", "PanelConfirm(false)", "TextPanelConfirm"}));

    // Play: A is held back, B held confirm; the suppress operations follow the swap.
    targets.ClearBlock();
    Hold(A());
    device->HandlePlayInput(true, false, Vec2f::Zero, 1.0f / 60.0f, 0);
    EXPECT_TRUE(targets.backHeld);
    EXPECT_FALSE(targets.confirmHeld);
    EXPECT_TRUE(targets.Held(4));
    device->SuppressBackAction();
    EXPECT_FALSE(targets.Held(4));

    // The capture reports the physical button.
    Release();
    device->ResyncPreviousState();
    Hold(A());
    std::int32_t code = -1;
    EXPECT_TRUE(device->TryCapturePadButton(code));
    EXPECT_EQ(code, PadCode::A);
}

TEST_F(GamepadDeviceTest, ADisconnectedPadActsInNoMenuAndStoresNothing) {
    auto device = MakeDevice();
    Unplug();
    Hold(A());
    EXPECT_FALSE(device->HandleMenuInput(true));
    EXPECT_FALSE(device->HandlePanelScreenInput(true));
    EXPECT_FALSE(device->HandlePauseMenuInput(true));
    EXPECT_FALSE(device->IsPadConnected());
    EXPECT_TRUE(targets.Take().empty());
    // A held while reconnecting counts as new on the first connected update.
    Plug();
    EXPECT_TRUE(device->HandleMenuInput(true));
    EXPECT_TRUE(device->IsPadConnected());
    EXPECT_EQ(targets.Take(), Calls{"MenuConfirm(true)"});
}

// Without a controller the text panel reads the touch controls' virtual pad, which here shows
// nothing pressed.
TEST_F(GamepadDeviceTest, ADisconnectedPadReadsTheTouchControlsInTheTextPanel) {
    auto device = MakeDevice();
    Unplug();
    EXPECT_FALSE(device->HandleTextPanelInput(true));
    EXPECT_FALSE(device->IsPadConnected());
    EXPECT_TRUE(targets.Take().empty());
}

// A trigger bound to a direction steps while it is past 0.2 and falling: its released flag is
// refreshed from the state just read.
TEST_F(GamepadDeviceTest, TriggerEdgesComeThroughTheReleasedFlag) {
    InputBindings::Instance().PadBindings[0] = InputStateValue(PadCode::LeftTrigger);
    auto device = MakeDevice();
    struct Step {
        float value;
        bool steps;
    };
    const Step steps[] = {{0.0f, false}, {0.9f, false}, {0.9f, false}, {0.5f, true},
                          {0.4f, true},  {0.6f, false}, {0.1f, false}};
    for (const Step& step : steps) {
        platform::ExtendedGamepad held;
        held.leftTrigger.value = step.value;
        Hold(held);
        device->HandleMenuInput(true);
        EXPECT_EQ(targets.Take() == Calls{"MenuUp"}, step.steps) << step.value;
    }
}

TEST_F(GamepadDeviceTest, CaptureReportsNewPressesInOrderAndNeverStart) {
    auto device = MakeDevice();
    device->ResyncPreviousState();
    std::int32_t code = -1;
    platform::ExtendedGamepad start;
    start.buttonMenu.isPressed = true;
    Hold(start);
    EXPECT_FALSE(device->TryCapturePadButton(code));
    EXPECT_EQ(code, 0);

    // Several new presses: the first in the capture order (Back before the shoulders).
    platform::ExtendedGamepad several = start;
    several.buttonOptions.isPressed = true;
    several.rightShoulder.isPressed = true;
    several.rightTrigger.value = 0.5f;
    Hold(several);
    EXPECT_TRUE(device->TryCapturePadButton(code));
    EXPECT_EQ(code, PadCode::Back);
    // Held since the last capture: nothing new.
    EXPECT_FALSE(device->TryCapturePadButton(code));

    platform::ExtendedGamepad trigger;
    trigger.leftTrigger.value = 0.3f;
    Hold(trigger);
    EXPECT_TRUE(device->TryCapturePadButton(code));
    EXPECT_EQ(code, PadCode::LeftTrigger);

    // Unplugged, nothing is captured and the baseline stays: the trigger is not new once back.
    Unplug();
    EXPECT_FALSE(device->TryCapturePadButton(code));
    Plug();
    EXPECT_FALSE(device->TryCapturePadButton(code));
    std::int32_t keyCode = 0;
    std::int32_t mouseButton = 7;
    std::int32_t kind = 3;
    EXPECT_FALSE(device->TryCaptureKeyOrMouseButton(keyCode, mouseButton, kind));
    EXPECT_EQ(keyCode, 65);
    EXPECT_EQ(mouseButton, 0);
    EXPECT_EQ(kind, 0);
}

TEST_F(GamepadDeviceTest, PlayBuildsVectorsAndHeldFlags) {
    auto device = MakeDevice();
    // The stick up-right past its dead zone: move and aim point up-right on the screen.
    platform::ExtendedGamepad held = Stick(0.8f, 0.6f);
    held.buttonX.isPressed = true;
    held.buttonMenu.isPressed = true;
    held.rightTrigger.value = 0.5f;
    Hold(held);
    EXPECT_TRUE(device->HandlePlayInput(false, false, Vec2f::Zero, 1.0f / 60.0f, 0));
    const Vec2f axes = GamepadDevice::ApplyAxisDeadZone(Vec2f(0.8f, 0.6f), GamepadDevice::LeftDeadZone);
    EXPECT_EQ(targets.move, Vec2f(axes.X, -axes.Y));
    EXPECT_GT(targets.aim.X, 0.0f);
    EXPECT_LT(targets.aim.Y, 0.0f);
    EXPECT_FALSE(targets.stickAimSet);
    // X is action 5 and the third role; the right trigger action 8; Start the pause.
    EXPECT_TRUE(targets.Held(5));
    EXPECT_TRUE(targets.thirdHeld);
    EXPECT_TRUE(targets.Held(8));
    EXPECT_TRUE(targets.pauseHeld);
    EXPECT_FALSE(targets.Held(4));
    EXPECT_FALSE(targets.confirmHeld);

    // The pad up and left override both vectors' components, normalised; the keyboard's kind
    // keeps the aim vectors from the floor.
    targets.ClearBlock();
    platform::ExtendedGamepad digital = Stick(0.1f, 0.0f);
    digital.dpad.up.isPressed = digital.dpad.left.isPressed = true;
    digital.rightThumbstick.xAxis.value = 1.0f;
    Hold(digital);
    EXPECT_TRUE(device->HandlePlayInput(true, false, Vec2f::Zero, 1.0f / 60.0f, 1));
    const float diagonal = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(targets.move.X, -diagonal, 1e-6f);
    EXPECT_NEAR(targets.move.Y, -diagonal, 1e-6f);
    EXPECT_FALSE(targets.aimSet);
    EXPECT_FALSE(targets.stickAimSet);

    // Nothing held: nothing written, nothing handled.
    targets.ClearBlock();
    Release();
    EXPECT_FALSE(device->HandlePlayInput(true, false, Vec2f::Zero, 1.0f / 60.0f, 0));
    EXPECT_FALSE(targets.moveSet);
}

// The right stick aims on its own; under the controller aim option 2 it also holds aim-fire, but
// only while a pad drives play.
TEST_F(GamepadDeviceTest, TheRightStickAimsAndUnderOptionTwoFires) {
    game::GameSettings::Instance().SetControllerOption(2);
    auto device = MakeDevice();
    platform::ExtendedGamepad held;
    held.rightThumbstick.yAxis.value = -1.0f;
    Hold(held);
    EXPECT_TRUE(device->HandlePlayInput(true, false, Vec2f::Zero, 1.0f / 60.0f, 0));
    EXPECT_EQ(targets.stickAim, Vec2f(0.0f, 1.0f));
    EXPECT_FALSE(targets.moveSet);
    EXPECT_FALSE(targets.Held(8));

    InputBindings::Instance().SetActiveDevice(std::make_unique<GamepadDevice>(1));
    targets.ClearBlock();
    device->HandlePlayInput(true, false, Vec2f::Zero, 1.0f / 60.0f, 0);
    EXPECT_TRUE(targets.Held(8));
}

TEST_F(GamepadDeviceTest, SuppressClearsTheFirstActionSharingTheRolesButton) {
    InputBindings::Instance().PadBindings[9] = InputStateValue(PadCode::B);
    auto device = MakeDevice();
    struct Case {
        void (GamepadDevice::*suppress)();
        std::int32_t cleared;
    };
    // Confirm A is action 4; back B is action 9 before 11; third X is action 5.
    const Case cases[] = {{&GamepadDevice::SuppressConfirmAction, 4},
                          {&GamepadDevice::SuppressBackAction, 9},
                          {&GamepadDevice::SuppressThirdAction, 5}};
    for (const Case& c : cases) {
        targets.held.fill(true);
        ((*device).*c.suppress)();
        for (std::int32_t action = 4; action < 12; ++action) {
            EXPECT_EQ(targets.Held(action), action != c.cleared) << c.cleared << " " << action;
        }
    }
}

TEST_F(GamepadDeviceTest, VibrationKeepsTheStrongestAndRunsOut) {
    auto device = MakeDevice();
    device->Vibrate(0.5f, 3.0f);
    EXPECT_EQ(device->VibrationTimer(), 1.0f);
    EXPECT_EQ(device->VibrationStrength(), 0.5f);
    device->Vibrate(0.2f, 0.5f);
    EXPECT_EQ(device->VibrationTimer(), 1.0f);
    device->Vibrate(0.8f, 0.25f);
    EXPECT_EQ(device->VibrationTimer(), 0.25f);
    device->UpdateVibration(0.125f);
    EXPECT_EQ(device->VibrationStrength(), 0.8f);
    device->UpdateVibration(0.125f);
    EXPECT_EQ(device->VibrationStrength(), 0.0f);
    // No duration: the timer never runs, so the vibration holds until a stop or a stronger request.
    device->Vibrate(0.3f, -1.0f);
    device->UpdateVibration(10.0f);
    EXPECT_EQ(device->VibrationStrength(), 0.3f);
    device->StopVibration();
    EXPECT_EQ(device->VibrationStrength(), 0.3f);

    game::GameSettings::Instance().SetVibration(false);
    auto quiet = MakeDevice();
    quiet->Vibrate(1.0f, 0.5f);
    EXPECT_EQ(quiet->VibrationStrength(), 0.0f);
    EXPECT_EQ(quiet->VibrationTimer(), 0.0f);
}

TEST(GamepadDeadZones, AxisAndRadialShapes) {
    EXPECT_EQ(GamepadDevice::ApplyAxisDeadZone(0.24f, 0.24f), 0.0f);
    EXPECT_EQ(GamepadDevice::ApplyAxisDeadZone(-0.1f, 0.24f), 0.0f);
    EXPECT_EQ(GamepadDevice::ApplyAxisDeadZone(1.0f, 0.24f), 1.0f);
    EXPECT_EQ(GamepadDevice::ApplyAxisDeadZone(-1.0f, 0.24f), -1.0f);
    EXPECT_EQ(GamepadDevice::ApplyAxisDeadZone(0.62f, 0.24f),
              static_cast<float>((double{0.62f} - double{0.24f}) / (1.0 - double{0.24f})));
    EXPECT_EQ(GamepadDevice::ApplyRadialDeadZone(Vec2f(0.2f, 0.1f), 0.265f), Vec2f::Zero);
    const Vec2f shaped = GamepadDevice::ApplyRadialDeadZone(Vec2f(0.0f, -1.0f), 0.265f);
    EXPECT_EQ(shaped, Vec2f(0.0f, -1.0f));
    const Vec2f half = GamepadDevice::ApplyRadialDeadZone(Vec2f(0.3f, 0.4f), 0.24f);
    EXPECT_NEAR(half.Length(), (0.5f - 0.24f) / 0.76f, 1e-6f);
    EXPECT_NEAR(half.X / half.Y, 0.75f, 1e-6f);
}

}  // namespace

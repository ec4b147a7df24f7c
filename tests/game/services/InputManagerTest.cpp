#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/host/KeyboardInput.h"
#include "framework/host/PadInput.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputManager.h"
#include "game/services/PlatformServices.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"
#include "tests/framework/host/TouchTestWindow.h"
#include "tests/support/game/RecordingInputTargets.h"
#include "tests/support/platform/StandInStore.h"

namespace {

using fw::Vec2f;
using game::InputBindings;
using game::InputDeviceInterface;
using game::InputManager;
using Calls = std::vector<std::string>;

constexpr std::int32_t EnterKey = 13;
constexpr float Step = 1.0f / 60.0f;

// Four scripted pad slots, the keyboard, a window for the mouse and the touches, the screens and
// the floor recorded; the bindings singleton fresh.
class InputManagerTest : public testing::Test {
protected:
    InputManagerTest() {
        platform::ControllerList::SetSource(source);
        fw::TouchInputFacade::SetPrimaryWindow(window);
        fw::PointerInput::SetPrimaryWindow(window);
        fw::KeyboardInput::SetKeys(nullptr);
        InputBindings::ResetForTests(&services);
    }
    ~InputManagerTest() override {
        InputBindings::ResetForTests();
        fw::KeyboardInput::SetKeys(nullptr);
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        fw::PointerInput::SetPrimaryWindow(nullptr);
        fw::TouchInputState::SetCurrentTimestamp(0);
        platform::ControllerList::SetSource(nullptr);
        game::GameSettings& settings = game::GameSettings::Instance();
        settings.SetPromptStyle(1);
        settings.SetControllerOption(0);
        settings.SetVibration(true);
    }

    // Plugs pads in for slots 0 .. count-1 (each slot takes the next free controller when read).
    void PlugPads(std::int32_t count) {
        for (std::int32_t index = 0; index < count; ++index) {
            pads.push_back(source->Add());
            pads.back()->SetExtendedGamepad(platform::ExtendedGamepad{});
            fw::PadInput::GetState(index);
        }
    }
    void PressA(std::int32_t pad, bool down = true) {
        platform::ExtendedGamepad held;
        held.buttonA.isPressed = down;
        pads[static_cast<std::size_t>(pad)]->SetExtendedGamepad(held);
    }
    static void Keys(std::vector<std::int32_t> keys) {
        fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
    }
    void Touch(fw::TouchPointState state) { window->TouchState().AddEvent(1, state, {100.0f, 100.0f}); }
    void NextFrame() {
        fw::TouchInputState::SetCurrentTimestamp(fw::TouchInputState::CurrentTimestamp() + 166'667);
    }
    std::unique_ptr<InputManager> MakeManager(std::int32_t activePad, std::int32_t activeKind) {
        auto manager = std::make_unique<InputManager>(activePad, activeKind);
        manager->ApplyBindings();
        return manager;
    }

    testsupport::StandInStore store;
    game::PlatformServices services;
    std::shared_ptr<platform::ScriptedControllerSource> source = std::make_shared<platform::ScriptedControllerSource>();
    std::vector<std::shared_ptr<platform::GameController>> pads;
    std::shared_ptr<fw::testsupport::TouchTestWindow> window = std::make_shared<fw::testsupport::TouchTestWindow>();
    testsupport::RecordingInputTargets targets;
};

TEST_F(InputManagerTest, TheLastDeviceThatActedWins) {
    PlugPads(3);
    auto manager = MakeManager(0, InputDeviceInterface::KindKeyboard);
    // Two pads in one update: the higher index; every device reaches the screen.
    PressA(0);
    PressA(2);
    EXPECT_TRUE(manager->HandleMenuInput(true));
    EXPECT_EQ(manager->GetActiveDeviceKind(), InputDeviceInterface::KindPad);
    EXPECT_EQ(manager->GetActivePadIndex(), 2);
    // The title menu's pad confirm says pointer mode while no device is in the slot.
    EXPECT_EQ(targets.Count("MenuConfirm(true)"), 2);
    EXPECT_FALSE(manager->IsPointerMode());
    EXPECT_FALSE(manager->GetPointerPosition());

    // The keyboard acting in the same update as a pad wins the kind; the pad stays the active pad.
    targets.Take();
    PressA(0, false);
    manager->HandlePanelScreenInput(true);
    PressA(0);
    Keys({EnterKey});
    manager->HandlePanelScreenInput(true);
    EXPECT_EQ(manager->GetActiveDeviceKind(), InputDeviceInterface::KindKeyboard);
    EXPECT_EQ(manager->GetActivePadIndex(), 0);
    EXPECT_TRUE(manager->IsPointerMode());
    EXPECT_EQ(manager->GetPointerPosition(), fw::IntPoint2(0, 0));
    EXPECT_EQ(targets.Take(), (Calls{"PanelConfirm(false)", "PanelConfirm(false)"}));
}

// In play each device is told the kind as it stands when its turn comes.
TEST_F(InputManagerTest, PlayPassesTheKindAsItStandsAtEachCall) {
    PlugPads(1);
    auto manager = MakeManager(0, InputDeviceInterface::KindKeyboard);
    platform::ExtendedGamepad stick;
    stick.leftThumbstick.xAxis.value = 1.0f;
    pads[0]->SetExtendedGamepad(stick);
    manager->HandlePlayInput(true, false, Vec2f::Zero, Step, InputDeviceInterface::KindKeyboard);
    EXPECT_EQ(manager->GetActiveDeviceKind(), InputDeviceInterface::KindPad);
    EXPECT_TRUE(targets.moveSet);
    // The pad still saw kind 1 and the keyboard already 0: nobody wrote the aim.
    EXPECT_FALSE(targets.aimSet);
    targets.ClearBlock();
    manager->HandlePlayInput(true, false, Vec2f::Zero, Step, InputDeviceInterface::KindKeyboard);
    EXPECT_TRUE(targets.aimSet);
    EXPECT_EQ(targets.aim, Vec2f(1.0f, 0.0f));
}

TEST_F(InputManagerTest, PointerModeFollowsTheActivePadsConnection) {
    PlugPads(2);
    source->Clear();
    pads.clear();
    auto manager = MakeManager(0, InputDeviceInterface::KindPad);
    // Pad 0 is gone: pointer mode although the kind is pad.
    manager->HandleMenuInput(true);
    EXPECT_TRUE(manager->IsPointerMode());
    EXPECT_FALSE(manager->IsPadConnected());
    // A pad in slot 1 presses A (seen by the capture): still pointer mode until its handler acts.
    pads.push_back(source->Add());
    fw::PadInput::GetState(1);
    PressA(0);
    std::int32_t code = -1;
    EXPECT_TRUE(manager->TryCapturePadButton(code));
    EXPECT_TRUE(manager->IsPointerMode());
    manager->HandleMenuInput(true);
    EXPECT_EQ(manager->GetActivePadIndex(), 1);
    EXPECT_TRUE(manager->IsPadConnected());
    EXPECT_FALSE(manager->IsPointerMode());
}

TEST_F(InputManagerTest, VibrationGoesToTheActivePadOnlyWhilePadsAreActive) {
    PlugPads(2);
    auto manager = MakeManager(1, InputDeviceInterface::KindKeyboard);
    manager->Vibrate(0.5f, 0.5f);
    EXPECT_EQ(manager->Pad(1).VibrationStrength(), 0.0f);
    PressA(1);
    manager->HandleMenuInput(true);
    manager->Vibrate(0.5f, 0.5f);
    EXPECT_EQ(manager->Pad(1).VibrationStrength(), 0.5f);
    EXPECT_EQ(manager->Pad(0).VibrationStrength(), 0.0f);
    // Timers run on every pad whatever the kind.
    Keys({EnterKey});
    manager->HandleMenuInput(true);
    EXPECT_EQ(manager->GetActiveDeviceKind(), InputDeviceInterface::KindKeyboard);
    manager->UpdateVibration(0.5f);
    EXPECT_EQ(manager->Pad(1).VibrationStrength(), 0.0f);
}

TEST_F(InputManagerTest, CaptureAsksPadsInOrderAndSuppressFollowsTheKind) {
    PlugPads(2);
    auto manager = MakeManager(0, InputDeviceInterface::KindPad);
    manager->ResyncPreviousState();
    PressA(1);
    std::int32_t code = -1;
    EXPECT_TRUE(manager->TryCapturePadButton(code));
    EXPECT_EQ(code, game::PadCode::A);
    EXPECT_FALSE(manager->TryCapturePadButton(code));
    EXPECT_EQ(code, 0);

    // Pads active: the active pad's suppress (confirm A clears action 4), not the keyboard's.
    targets.held.fill(true);
    manager->SuppressConfirmAction();
    EXPECT_FALSE(targets.Held(4));
    EXPECT_TRUE(targets.Held(5));
    // Keyboard active: its confirm is Enter and the primary button, which action 5 holds.
    Keys({EnterKey});
    manager->HandleMenuInput(true);
    targets.held.fill(true);
    manager->SuppressConfirmAction();
    EXPECT_TRUE(targets.Held(4));
    EXPECT_FALSE(targets.Held(5));
}

TEST_F(InputManagerTest, ScanAnswersOncePerAppearanceOfInput) {
    PlugPads(2);
    InputBindings& bindings = InputBindings::Instance();
    std::int32_t pad = 0;
    EXPECT_FALSE(bindings.ScanDevices(pad));
    EXPECT_EQ(pad, -1);
    PressA(1);
    EXPECT_TRUE(bindings.ScanDevices(pad));
    EXPECT_EQ(pad, 1);
    EXPECT_FALSE(bindings.ScanDevices(pad));
    // Another device while the pad is still held: input never went away.
    Keys({EnterKey});
    EXPECT_FALSE(bindings.ScanDevices(pad));
    PressA(1, false);
    EXPECT_FALSE(bindings.ScanDevices(pad));
    EXPECT_EQ(pad, -1);
    Keys({});
    EXPECT_FALSE(bindings.ScanDevices(pad));
    window->MouseState().Buttons = fw::PointerSnapshot::Bit5;
    EXPECT_TRUE(bindings.ScanDevices(pad));
    EXPECT_EQ(pad, -1);
    window->MouseState().Buttons = 0;
    EXPECT_FALSE(bindings.ScanDevices(pad));
    // A touch in the same update as a pad button means touch play.
    PressA(0);
    Touch(fw::TouchPointState::Pressed);
    EXPECT_TRUE(bindings.ScanDevices(pad));
    EXPECT_EQ(pad, -1);
}

TEST_F(InputManagerTest, CreateOnTheWaitingScreen) {
    PlugPads(2);
    InputBindings& bindings = InputBindings::Instance();
    EXPECT_TRUE(bindings.GetActiveDeviceFlag());
    EXPECT_EQ(bindings.CreateActiveDevice(), -1);
    EXPECT_FALSE(bindings.GetActiveDevice());

    // A touch and a pad button at once: keyboard kind, the first connected pad active.
    PressA(1);
    Touch(fw::TouchPointState::Pressed);
    EXPECT_EQ(bindings.CreateActiveDevice(), 0);
    ASSERT_TRUE(bindings.GetActiveDevice());
    EXPECT_EQ(bindings.GetActiveDevice()->GetActiveDeviceKind(), InputDeviceInterface::KindKeyboard);
    EXPECT_EQ(bindings.GetActiveDevice()->GetActivePadIndex(), 0);
    EXPECT_TRUE(bindings.GetActiveDeviceFlag());
    EXPECT_TRUE(bindings.IsDevicePending());
    // The pad the manager stands for is connected: the pending mark stays.
    bindings.NotifyDeviceIfPending();
    EXPECT_TRUE(bindings.IsDevicePending());

    // A pad alone gives pad kind with that pad.
    InputBindings::ResetForTests(&services);
    InputBindings& fresh = InputBindings::Instance();
    Touch(fw::TouchPointState::Released);
    NextFrame();
    fw::TouchInputFacade::GetState();
    NextFrame();
    ASSERT_EQ(fw::TouchInputFacade::GetState().Count(), 0);
    EXPECT_EQ(fresh.CreateActiveDevice(), 1);
    EXPECT_EQ(fresh.GetActiveDevice()->GetActiveDeviceKind(), InputDeviceInterface::KindPad);
    EXPECT_FALSE(fresh.GetActiveDeviceFlag());
    // Once the title has passed nothing more is created.
    services.SetStartFlag();
    InputBindings::ResetForTests(&services);
    EXPECT_EQ(InputBindings::Instance().CreateActiveDevice(), 0);
    EXPECT_FALSE(InputBindings::Instance().GetActiveDevice());
}

TEST_F(InputManagerTest, KeysAloneWithoutPadsGiveKeyboardOnPadZero) {
    auto& bindings = InputBindings::Instance();
    Keys({EnterKey});
    EXPECT_EQ(bindings.CreateActiveDevice(), 0);
    EXPECT_TRUE(bindings.GetActiveDeviceFlag());
    // No pad 0 connected: the pending mark is dropped at the next step.
    bindings.GetActiveDevice()->HandleMenuInput(true);
    bindings.NotifyDeviceIfPending();
    EXPECT_FALSE(bindings.IsDevicePending());
}

// The title menu loads the bindings right after the device exists, and every device takes them.
TEST_F(InputManagerTest, LoadAndApplyHandsTheTablesToEveryDevice) {
    InputBindings& bindings = InputBindings::Instance();
    Keys({EnterKey});
    ASSERT_EQ(bindings.CreateActiveDevice(), 0);
    auto* manager = dynamic_cast<InputManager*>(bindings.GetActiveDevice());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Pad(3).ActionBindings()[0].GetCode(), 0);
    bindings.LoadAndApply();
    for (std::int32_t pad = 0; pad < InputManager::PadCount; ++pad) {
        EXPECT_EQ(manager->Pad(pad).ActionBindings()[0].GetCode(), game::PadCode::DirectionUp) << pad;
    }
    EXPECT_EQ(manager->Keyboard().ActionBindings()[0].KeyCode, 87);
    // A rebinding reaches the devices at once.
    bindings.PadBindings[0] = game::InputStateValue(game::PadCode::Y);
    bindings.MarkPadBindingsCustom();
    EXPECT_EQ(manager->Pad(2).ActionBindings()[0].GetCode(), game::PadCode::Y);
}

}  // namespace

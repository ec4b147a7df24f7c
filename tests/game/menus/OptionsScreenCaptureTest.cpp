/*
 * Checks how the options screen takes a new binding from the input layers rather than from a faked
 * device. A test opens the capture on a row, feeds a pad state, a key or a mouse button, and calls
 * Update, which stores what was pressed in the InputBindings singleton. The singleton, the feeds
 * and the input sources are shared by the whole program, so the fixture sets them up before a test
 * and lets go of them after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/MouseFeed.h"
#include "framework/host/PadInput.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/InputManager.h"
#include "game/services/PlatformServices.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"
#include "tests/framework/host/TouchTestWindow.h"
#include "tests/support/platform/StandInStore.h"

namespace game {
namespace {

using Sounds = std::vector<std::int32_t>;
constexpr float Step = 1.0f / 60.0f;

// Rebinding through the game's own input manager: a scripted pad in slot 0 (the active device's
// pad), the framework keyboard and a window for the mouse; the options on the binding tab.
class OptionsScreenCaptureTest : public ::testing::Test {
protected:
    OptionsScreenCaptureTest() {
        platform::ControllerList::SetSource(source);
        fw::TouchInputFacade::SetPrimaryWindow(window);
        fw::PointerInput::SetPrimaryWindow(window);
        // The singleton gets the address of a member, so it has to be reset again before the
        // fixture is gone.
        InputBindings::ResetForTests(&services);
        pad = source->Add();
        pad->SetExtendedGamepad(platform::ExtendedGamepad{});
        fw::PadInput::GetState(0);
        auto manager = std::make_unique<InputManager>(0, InputDeviceInterface::KindPad);
        manager->ApplyBindings();
        InputBindings::Instance().SetActiveDevice(std::move(manager));
        options.SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        options.Tab = 4;
    }
    ~OptionsScreenCaptureTest() override {
        InputBindings::ResetForTests();
        // The Escape test ends with its key still down; without this call the key would stay held
        // into the next test.
        fw::KeyboardFeed::ReleaseAll();
        fw::MouseFeed::ReleaseButtons();
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        fw::PointerInput::SetPrimaryWindow(nullptr);
        platform::ControllerList::SetSource(nullptr);
    }

    // Confirm on a binding row: the capture starts.
    void StartCapture(std::int32_t id) {
        options.OptionId = id;
        options.HandleInput(false);
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(options.WaitingForBinding);
    }
    Sounds TakeSounds() {
        Sounds taken;
        // Swapping empties the log, so a check sees only the sounds played since the previous
        // call.
        taken.swap(sounds);
        return taken;
    }

    testsupport::StandInStore store;
    PlatformServices services;
    std::shared_ptr<platform::ScriptedControllerSource> source = std::make_shared<platform::ScriptedControllerSource>();
    std::shared_ptr<platform::GameController> pad;
    std::shared_ptr<fw::testsupport::TouchTestWindow> window = std::make_shared<fw::testsupport::TouchTestWindow>();
    OptionsScreen options;
    Sounds sounds;
};

TEST_F(OptionsScreenCaptureTest, APadButtonRebindsThePadSlotOfTheRow) {
    InputBindings& bindings = InputBindings::Instance();
    // Makes sure the slot starts out different, or the check for Y below would prove nothing.
    ASSERT_NE(bindings.PadBindings[5].GetCode(), PadCode::Y);
    // A row's id is 20 above the slot it binds: row 25 is slot 5, and row 22 in the next test is
    // slot 2.
    StartCapture(25);
    options.Update(Step);
    EXPECT_TRUE(options.WaitingForBinding) << "nothing pressed yet";

    platform::ExtendedGamepad held;
    held.buttonY.isPressed = true;
    pad->SetExtendedGamepad(held);
    options.Update(Step);
    EXPECT_FALSE(options.WaitingForBinding);
    EXPECT_EQ(bindings.PadBindings[5].GetCode(), PadCode::Y);
    EXPECT_EQ(bindings.PadBindings[5].LastTriggerValue, 0.0f);
    EXPECT_TRUE(bindings.PadBindings[5].TriggerReleased);
    EXPECT_TRUE(bindings.PadBindingsChanged);
    // One 28 comes from opening the capture, the second from the binding being taken.
    EXPECT_EQ(TakeSounds(), (Sounds{28, 28}));

    // Held on into the next capture, the same button is no new press.
    StartCapture(24);
    options.Update(Step);
    EXPECT_TRUE(options.WaitingForBinding);
}

TEST_F(OptionsScreenCaptureTest, AKeyOrAMouseButtonRebindsTheKeySlotAndEscapeCancels) {
    InputBindings& bindings = InputBindings::Instance();
    StartCapture(22);
    fw::KeyboardFeed::KeyDown(fw::KeyboardKey::F2);
    options.Update(Step);
    EXPECT_FALSE(options.WaitingForBinding);
    EXPECT_TRUE(bindings.KeyBindings[2].IsKey(113));
    EXPECT_TRUE(bindings.KeyBindingsChanged);
    fw::KeyboardFeed::KeyUp(fw::KeyboardKey::F2);

    StartCapture(22);
    fw::MouseFeed::ButtonDown(fw::MouseFeed::MiddleButton, 5, 5);
    options.Update(Step);
    EXPECT_FALSE(options.WaitingForBinding);
    // A key slot holds either a key or a mouse button, so this press replaces the F2 stored
    // before.
    EXPECT_TRUE(bindings.KeyBindings[2].IsMouseButton(4));
    fw::MouseFeed::ButtonUp(fw::MouseFeed::MiddleButton, 5, 5);
    EXPECT_EQ(TakeSounds(), (Sounds{28, 28, 28, 28}));

    // The captures above have set the flag; it is cleared so that the check below can show that a
    // cancel does not set it.
    bindings.KeyBindingsChanged = false;
    StartCapture(22);
    fw::KeyboardFeed::KeyDown(fw::KeyboardKey::Escape);
    options.Update(Step);
    EXPECT_FALSE(options.WaitingForBinding);
    EXPECT_TRUE(bindings.KeyBindings[2].IsMouseButton(4)) << "Escape leaves the binding as it was";
    EXPECT_FALSE(bindings.KeyBindingsChanged);
    EXPECT_EQ(TakeSounds(), (Sounds{28, 27}));
}

TEST_F(OptionsScreenCaptureTest, WithoutADeviceTheCaptureEnds) {
    StartCapture(20);
    InputBindings::Instance().SetActiveDevice(nullptr);
    options.Update(Step);
    EXPECT_FALSE(options.WaitingForBinding);
    // Just the opening sound is played: neither the second 28 of a new binding nor the 27 of a
    // cancel follows.
    EXPECT_EQ(TakeSounds(), Sounds{28});
}

}  // namespace
}  // namespace game

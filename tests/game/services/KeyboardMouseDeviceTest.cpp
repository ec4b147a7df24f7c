/*
 * Feeds keys, mouse buttons, wheel steps and touches into the framework's static input feeds, runs
 * one handler of a KeyboardMouseDevice, and compares what the recording screens collected. The
 * device judges a press or a release against the state its previous call stored, so tests put a
 * handler call between the two events wherever the edge matters. The feeds, the screen rectangle,
 * the settings and the bindings are shared by the whole process; the fixture sets them up before
 * the device exists and puts them back afterwards. Menu tests read an ordered list of calls, while
 * play tests read the fields written during one update.
 */
#include "game/services/KeyboardMouseDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardKey.h"
#include "framework/host/MouseFeed.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/TouchControls.h"
#include "tests/framework/host/TouchTestWindow.h"
#include "tests/support/game/RecordingInputTargets.h"

namespace game {
namespace {

using fw::KeyboardKey;
using Calls = std::vector<std::string>;

// The device over the framework keyboard, mouse and touch panel of a 960x540 window whose whole
// area shows the game picture (two pixels per game unit), with the mouse acting as a touch as the
// game sets it at start-up, the default key bindings and recording screens.
class KeyboardMouseDeviceTest : public ::testing::Test {
protected:
    // The order matters: TouchControls is reset from ScreenRect, so the rectangle is saved and
    // replaced first, and the bindings are reset before the device applies them, so that it starts
    // from the defaults.
    KeyboardMouseDeviceTest() {
        window->client = fw::IntRect{0, 0, 960, 540};
        fw::TouchInputFacade::SetPrimaryWindow(window);
        fw::PointerInput::SetPrimaryWindow(window);
        fw::TouchInputFacade::SetDisplayWidth(960);
        fw::TouchInputFacade::SetDisplayHeight(540);
        fw::TouchInputState::SetCurrentTimestamp(0);
        fw::TouchInputFacade::SetMouseAsTouch(true);
        savedScreen = GameRoot::ScreenRect;
        GameRoot::ScreenRect = fw::IntRect(0, 0, 960, 540);
        TouchControls::ResetForTests(GameRoot::ScreenRect, 960);
        InputBindings::ResetForTests();
        device = std::make_unique<KeyboardMouseDevice>();
        device->ApplyBindings();
    }
    ~KeyboardMouseDeviceTest() override {
        // The device goes first, while the window and the bindings it was built on are still in
        // place. The key and button releases follow because the feeds are static: a key left down
        // by one test would still be down in the next.
        device.reset();
        fw::KeyboardFeed::ReleaseAll();
        fw::MouseFeed::ReleaseButtons();
        // The play test steps through the aim modes, so 2 is put back here for whatever runs next.
        GameSettings::Instance().SetMouseAimMode(2);
        GameRoot::ScreenRect = savedScreen;
        TouchControls::ResetForTests();
        InputBindings::ResetForTests();
        fw::TouchInputFacade::SetMouseAsTouch(false);
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        fw::PointerInput::SetPrimaryWindow(nullptr);
    }

    // One menu update: the calls it made.
    Calls Menu() {
        // The handler's own result is dropped here; tests that need it call the handler directly.
        // Take also empties the record, so two Menu calls in a row report two separate updates.
        device->HandleMenuInput(true);
        return screens.Take();
    }
    // Only presses: the key stays held until KeyUp or ReleaseAll, which is what the tests for held
    // keys rely on.
    static void Tap(KeyboardKey key) {
        fw::KeyboardFeed::KeyDown(key);
    }

    std::shared_ptr<fw::testsupport::TouchTestWindow> window = std::make_shared<fw::testsupport::TouchTestWindow>();
    fw::IntRect savedScreen;
    testsupport::RecordingInputTargets screens;
    std::unique_ptr<KeyboardMouseDevice> device;
};

// A menu call belongs to the moment a key goes down. Each case runs three updates: newly down
// gives one call, still down gives none, and released gives none.
TEST_F(KeyboardMouseDeviceTest, EachKeyReachesItsTitleMenuOperationOncePerPress) {
    struct Case {
        KeyboardKey key;
        const char* call;
    };
    // Several keys share an operation, such as Up and W for MenuUp, and Escape and Back for
    // MenuBack. Each is pressed alone, so a missing binding can't hide behind its partner.
    for (const Case c : {Case{KeyboardKey::Enter, "MenuConfirm(false)"}, Case{KeyboardKey::Space, "MenuSecondaryButton"},
                         Case{KeyboardKey::Escape, "MenuBack"}, Case{KeyboardKey::Back, "MenuBack"},
                         Case{KeyboardKey::Tab, "MenuNextTab"}, Case{KeyboardKey::Up, "MenuUp"},
                         Case{KeyboardKey::W, "MenuUp"}, Case{KeyboardKey::Down, "MenuDown"},
                         Case{KeyboardKey::S, "MenuDown"}, Case{KeyboardKey::Left, "MenuLeft"},
                         Case{KeyboardKey::A, "MenuLeft"}, Case{KeyboardKey::Right, "MenuRight"},
                         Case{KeyboardKey::D, "MenuRight"}}) {
        Tap(c.key);
        EXPECT_EQ(Menu(), Calls{c.call}) << c.call;
        EXPECT_EQ(Menu(), Calls{}) << c.call << " held does not repeat";
        fw::KeyboardFeed::KeyUp(c.key);
        EXPECT_EQ(Menu(), Calls{});
    }
    // Two roles in one update both reach the screen, each once.
    Tap(KeyboardKey::Up);
    Tap(KeyboardKey::Enter);
    // Up was pressed first, yet the confirm is recorded first: calls come in the handler's order,
    // not in the order of the key events.
    EXPECT_EQ(Menu(), (Calls{"MenuConfirm(false)", "MenuUp"}));
}

TEST_F(KeyboardMouseDeviceTest, PointerClicksFireOnReleaseWhereTheFingerOrMouseWas) {
    // The mouse's primary button, delivered as a touch.
    fw::MouseFeed::ButtonDown(fw::MouseFeed::PrimaryButton, 300, 200);
    // The result is true although no operation was called, so it reports input activity and not
    // whether a screen was told anything.
    EXPECT_TRUE(device->HandleMenuInput(true)) << "the pointer moved";
    EXPECT_EQ(screens.Take(), Calls{}) << "nothing on the press";
    // Two pixels make one game unit, so pixel (300, 200) becomes (150, 100).
    EXPECT_EQ(device->GetPointerPosition(), fw::IntPoint2(150, 100));
    fw::MouseFeed::ButtonUp(fw::MouseFeed::PrimaryButton, 300, 200);
    EXPECT_EQ(Menu(), Calls{"MenuConfirm(true)"});

    // A finger in the text panel, and the secondary mouse button in the pause menu.
    fw::TouchInputFacade::AddEvent(7, fw::TouchPointState::Pressed, fw::Vec2f(100, 100));
    device->HandleTextPanelInput(true);
    fw::TouchInputFacade::AddEvent(7, fw::TouchPointState::Released, fw::Vec2f(100, 100));
    device->HandleTextPanelInput(true);
    // The record was not emptied after the press, so this single entry covers both updates:
    // nothing on the press, one confirm on the release.
    EXPECT_EQ(screens.Take(), Calls{"TextPanelConfirm"});
    fw::MouseFeed::ButtonDown(fw::MouseFeed::SecondaryButton, 10, 10);
    device->HandlePauseMenuInput(true);
    fw::MouseFeed::ButtonUp(fw::MouseFeed::SecondaryButton, 10, 10);
    device->HandlePauseMenuInput(true);
    EXPECT_EQ(screens.Take(), Calls{"PauseBack"});
}

// The confirm flag says "from the pointer" in each menu that takes one: a click passes true, the
// confirm key false, so a screen can tell a click on a prompt from a press on the selection.
TEST_F(KeyboardMouseDeviceTest, TheConfirmFlagSaysFromThePointerInEveryMenu) {
    // The handlers share one signature, so a member pointer lets the same click and key sequence
    // run through each menu.
    struct Case {
        bool (KeyboardMouseDevice::*handler)(bool);
        const char* operation;
    };
    for (const Case c : {Case{&KeyboardMouseDevice::HandleMenuInput, "MenuConfirm"},
                         Case{&KeyboardMouseDevice::HandlePauseMenuInput, "PauseAccept"},
                         Case{&KeyboardMouseDevice::HandlePanelScreenInput, "PanelConfirm"}}) {
        const std::string operation = c.operation;
        fw::MouseFeed::ButtonDown(fw::MouseFeed::PrimaryButton, 300, 200);
        ((*device).*c.handler)(true);
        // Drops whatever the press recorded, so the next check sees the release alone.
        screens.Take();
        fw::MouseFeed::ButtonUp(fw::MouseFeed::PrimaryButton, 300, 200);
        ((*device).*c.handler)(true);
        EXPECT_EQ(screens.Take(), Calls{operation + "(true)"});
        Tap(KeyboardKey::Enter);
        ((*device).*c.handler)(true);
        EXPECT_EQ(screens.Take(), Calls{operation + "(false)"});
        // The key is let go and one more update run, so that the next handler starts with Enter
        // stored as up and can see it as newly pressed.
        fw::KeyboardFeed::KeyUp(KeyboardKey::Enter);
        ((*device).*c.handler)(true);
        screens.Take();
    }
}

// The sign of the wheel step picks the direction: 1 goes up, -1 goes down. An update without a new
// wheel event calls nothing, so one notch can't keep scrolling.
TEST_F(KeyboardMouseDeviceTest, TheWheelStepsOneEntryPerChange) {
    fw::MouseFeed::Wheel(0, 1);
    EXPECT_EQ(Menu(), Calls{"MenuUp"});
    EXPECT_EQ(Menu(), Calls{});
    fw::MouseFeed::Wheel(0, -1);
    EXPECT_EQ(Menu(), Calls{"MenuDown"});
    fw::MouseFeed::Wheel(0, 1);
    device->HandlePanelScreenInput(true);
    EXPECT_EQ(screens.Take(), Calls{"PanelScrollUp"});
}

TEST_F(KeyboardMouseDeviceTest, DisabledHandlersStoreWhatTheyReadSoNothingFiresLater) {
    // A key held across the switch is not newly pressed afterwards.
    Tap(KeyboardKey::Enter);
    // The disabled call returns false and reaches no screen, but it still stores Enter as down. If
    // it skipped that, the enabled call below would take the held key for a new press and confirm.
    EXPECT_FALSE(device->HandleMenuInput(false));
    EXPECT_EQ(Menu(), Calls{});

    // No button is down during a disabled pause or play call: a later enabled call clicks nothing.
    EXPECT_FALSE(device->HandlePauseMenuInput(false));
    // Enter has been down since the start of the test, so the empty result also shows that it does
    // not turn into a PauseAccept when the menu changes.
    device->HandlePauseMenuInput(true);
    EXPECT_EQ(screens.Take(), Calls{});
    EXPECT_FALSE(device->HandlePlayInput(false, false, fw::Vec2f(100, 100), 1.0f / 60.0f, 1));
    device->HandlePauseMenuInput(true);
    EXPECT_EQ(screens.Take(), Calls{});
    EXPECT_FALSE(screens.pointerClick);
}

// Backspace gives the same PanelConfirm(false) as Enter here, and Escape gives nothing, unlike the
// title menu, where both Escape and Backspace call MenuBack.
TEST_F(KeyboardMouseDeviceTest, ThePanelScreenBacksOutOnlyWithBackspace) {
    struct Case {
        KeyboardKey key;
        Calls calls;
    };
    for (const Case& c : {Case{KeyboardKey::Enter, {"PanelConfirm(false)"}}, Case{KeyboardKey::Escape, {}},
                          Case{KeyboardKey::Back, {"PanelConfirm(false)"}}, Case{KeyboardKey::Left, {"PanelSelectPrevious"}},
                          Case{KeyboardKey::D, {"PanelSelectNext"}}, Case{KeyboardKey::Down, {"PanelScrollDown"}}}) {
        Tap(c.key);
        device->HandlePanelScreenInput(true);
        EXPECT_EQ(screens.Take(), c.calls) << static_cast<int>(c.key);
        fw::KeyboardFeed::KeyUp(c.key);
        // Stores the key as up. The record is not emptied afterwards, so a stray call on the
        // release would show up in the next comparison.
        device->HandlePanelScreenInput(true);
    }
    // The text panel takes confirm and back each as an advance.
    Tap(KeyboardKey::Enter);
    // Both keys are new in the same update, and the two roles are not merged: the text panel is
    // advanced twice.
    Tap(KeyboardKey::Escape);
    device->HandleTextPanelInput(true);
    EXPECT_EQ(screens.Take(), (Calls{"TextPanelConfirm", "TextPanelConfirm"}));
}

// Each case gives the aim mode, the active device kind (1 keyboard, 0 pad) and the expected aim. W
// and D together move by (1, -1) normalized, about (0.71, -0.71). The pointer direction is (78,
// 85) minus (78, 50), which is (0, 35), or (0, 1) normalized. Mode 0 aims along the movement, mode
// 2 along the pointer, and mode 1 aims along the movement while stickAim takes the pointer. With
// kind 0 the movement is still written but no aim is.
TEST_F(KeyboardMouseDeviceTest, PlayWritesMovementHeldActionsAndThePointerAim) {
    struct Case {
        std::int32_t aimMode;
        std::int32_t kind;
        fw::Vec2f aim;
        fw::Vec2f stickAim;
        bool aimSet;
    };
    const fw::Vec2f diagonal = fw::Vec2f::Normalized(fw::Vec2f(1, -1));
    // The finger at pixel (300, 200) is game (150, 100), room (78, 85); the player stands at (78, 50).
    for (const Case c : {Case{0, 1, diagonal, fw::Vec2f::Zero, true}, Case{2, 1, fw::Vec2f(0, 1), fw::Vec2f(0, 1), true},
                         Case{1, 1, diagonal, fw::Vec2f(0, 1), true}, Case{2, 0, {}, {}, false}}) {
        GameSettings::Instance().SetMouseAimMode(c.aimMode);
        Tap(KeyboardKey::W);
        Tap(KeyboardKey::D);
        Tap(KeyboardKey::Q);
        fw::TouchInputFacade::AddEvent(3, fw::TouchPointState::Pressed, fw::Vec2f(300, 200));
        // Clears the fields of the previous update, so that a value found below was written by
        // this one.
        screens.ClearBlock();
        EXPECT_TRUE(device->HandlePlayInput(true, true, fw::Vec2f(78, 50), 1.0f / 60.0f, c.kind));
        EXPECT_EQ(screens.move, diagonal);
        EXPECT_EQ(screens.aimSet, c.aimSet) << c.aimMode;
        EXPECT_EQ(screens.aim, c.aim) << c.aimMode;
        EXPECT_EQ(screens.stickAim, c.stickAim) << c.aimMode;
        EXPECT_TRUE(screens.Held(10));
        EXPECT_FALSE(screens.Held(4));
        // The finger is the pointer's primary button: confirm and pointer held, and action 5's binding.
        EXPECT_TRUE(screens.pointerHeld);
        EXPECT_TRUE(screens.confirmHeld);
        EXPECT_TRUE(screens.Held(5));
        // Finger and keys are let go together and one update is run. That produces the click and
        // also leaves the next case with nothing stored as held.
        fw::TouchInputFacade::AddEvent(3, fw::TouchPointState::Released, fw::Vec2f(300, 200));
        fw::KeyboardFeed::ReleaseAll();
        screens.ClearBlock();
        device->HandlePlayInput(true, true, fw::Vec2f(78, 50), 1.0f / 60.0f, c.kind);
        EXPECT_TRUE(screens.pointerClick) << "the release of the primary button";
    }
    // Escape is pause and back; Backspace pressed anew is pause.
    Tap(KeyboardKey::Escape);
    screens.ClearBlock();
    device->HandlePlayInput(true, false, fw::Vec2f(78, 50), 1.0f / 60.0f, 1);
    EXPECT_TRUE(screens.pauseHeld && screens.backHeld);
    // No update runs between this release and the Backspace press. The last stored state holds
    // only Escape, so Backspace still counts as newly pressed.
    fw::KeyboardFeed::ReleaseAll();
    Tap(KeyboardKey::Back);
    screens.ClearBlock();
    device->HandlePlayInput(true, false, fw::Vec2f(78, 50), 1.0f / 60.0f, 1);
    EXPECT_TRUE(screens.pauseHeld);
    EXPECT_FALSE(screens.backHeld);
}

// A suppress call works on actions and not on keys: it clears those bound to an input of the role.
// The third action's call therefore clears both 4 and 5, while confirm clears 5 and leaves 4 held.
TEST_F(KeyboardMouseDeviceTest, SuppressClearsEveryActionSharingTheRolesInput) {
    // Defaults: Space (the third key) is action 4, the primary button action 5, the secondary action 8.
    struct Case {
        void (KeyboardMouseDevice::*suppress)();
        std::vector<std::int32_t> cleared;
    };
    for (const Case& c : {Case{&KeyboardMouseDevice::SuppressThirdAction, {4, 5}},
                          Case{&KeyboardMouseDevice::SuppressConfirmAction, {5}},
                          Case{&KeyboardMouseDevice::SuppressBackAction, {8}}}) {
        // Actions 4 to 11 are all marked held again for each case, so the check catches an action
        // cleared by mistake as well as one that was missed.
        for (std::int32_t action = 4; action < 12; ++action) {
            screens.SetActionHeld(action, true);
        }
        ((*device).*c.suppress)();
        for (std::int32_t action = 4; action < 12; ++action) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), action) != c.cleared.end();
            EXPECT_EQ(screens.Held(action), !cleared) << action;
        }
    }
}

TEST_F(KeyboardMouseDeviceTest, CaptureReportsANewKeyOrMouseButtonAgainstItsBaseline) {
    std::int32_t key = -1;
    std::int32_t button = -1;
    std::int32_t kind = -1;
    EXPECT_FALSE(device->TryCaptureKeyOrMouseButton(key, button, kind));
    // The outputs are written even when nothing is captured: key goes from -1 to 65. Callers must
    // go by the return value, since 65 also appears below when a mouse button was captured.
    EXPECT_EQ(key, 65);
    Tap(KeyboardKey::F2);
    EXPECT_TRUE(device->TryCaptureKeyOrMouseButton(key, button, kind));
    EXPECT_EQ(key, 113);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(device->TryCaptureKeyOrMouseButton(key, button, kind)) << "held: already the baseline";
    fw::MouseFeed::ButtonDown(fw::MouseFeed::MiddleButton, 5, 5);
    // F2 is still down but already part of the baseline, so only the middle button is reported,
    // with kind 1 instead of 0.
    EXPECT_TRUE(device->TryCaptureKeyOrMouseButton(key, button, kind));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(button, 4);
    EXPECT_EQ(key, 65);
    // A resync takes what is held as the baseline.
    fw::MouseFeed::ButtonUp(fw::MouseFeed::MiddleButton, 5, 5);
    fw::KeyboardFeed::ReleaseAll();
    Tap(KeyboardKey::Tab);
    // Tab went down after the last capture and would be reported as new; the resync stores it as
    // already held.
    device->ResyncPreviousState();
    EXPECT_FALSE(device->TryCaptureKeyOrMouseButton(key, button, kind));
}

// The origin of the picture is subtracted and the rest scaled to 480x270 game units. In the
// 640x360 picture at (160, 90) the factor is 0.75, so touch (480, 270) gives (320, 180) and then
// (240, 135). Touch (100, 60) gives (-60, -30) and then (-45, -22.5), which truncates to -22 where
// rounding down would give -23.
TEST_F(KeyboardMouseDeviceTest, TouchPositionsMapIntoTheLetterboxedPicture) {
    struct Case {
        fw::IntRect screen;
        fw::Vec2f touch;
        fw::IntPoint2 game;
    };
    // Truncated toward zero, also left of and above the picture.
    for (const Case c : {Case{{0, 0, 960, 540}, {959, 539}, {479, 269}},
                         Case{{160, 90, 640, 360}, {480, 270}, {240, 135}},
                         Case{{160, 90, 640, 360}, {100, 60}, {-45, -22}}}) {
        GameRoot::ScreenRect = c.screen;
        fw::TouchInputFacade::AddEvent(4, fw::TouchPointState::Pressed, c.touch);
        EXPECT_EQ(KeyboardMouseDevice::ReadTouchPointer(true).Position(), c.game) << c.touch.X;
        fw::TouchInputFacade::AddEvent(4, fw::TouchPointState::Released, c.touch);
        // Reads once more so that the release is taken in before the same finger id presses again
        // in the next case.
        KeyboardMouseDevice::ReadTouchPointer(true);
    }
}

}  // namespace
}  // namespace game

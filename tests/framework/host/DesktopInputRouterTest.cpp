/*
 * Feeds synthetic platform events into InputEventSink and checks where the installed router sends
 * them. Keys end up in the keyboard state, mouse events in the pointer state and, when asked, in
 * the touch panel, fingers in the touch panel, and typed text in an event of the primary window.
 * The input classes hold static state, so the fixture sets up a 640 by 360 window and display
 * before installing the router, and undoes its installation and the input settings afterwards.
 */
#include "framework/host/DesktopInputRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/host/HidUsage.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/MouseFeed.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "platform/uikit/InputEvent.h"
#include "platform/uikit/InputEventSink.h"
#include "tests/framework/host/TouchTestWindow.h"

namespace fw {
namespace {

using Kind = platform::InputEvent::Kind;

platform::InputEvent Event(Kind kind) {
    platform::InputEvent event;
    event.EventKind = kind;
    return event;
}

// The key is named by its HID usage number, which the router has to translate into a KeyboardKey.
platform::InputEvent Key(Kind kind, std::int32_t usage) {
    platform::InputEvent event = Event(kind);
    event.KeyUsage = usage;
    return event;
}

// The same fields serve clicks, motion and the wheel; for a wheel event x and y carry scroll
// steps, not a position.
platform::InputEvent Mouse(Kind kind, std::int32_t button, std::int32_t x, std::int32_t y) {
    platform::InputEvent event = Event(kind);
    event.Button = button;
    event.X = x;
    event.Y = y;
    return event;
}

class DesktopInputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->client = IntRect{0, 0, 640, 360};
        TouchInputFacade::SetPrimaryWindow(window);
        PointerInput::SetPrimaryWindow(window);
        TouchInputFacade::SetDisplayWidth(640);
        TouchInputFacade::SetDisplayHeight(360);
        TouchInputState::SetCurrentTimestamp(0);
        DesktopInputRouter::Install();
    }
    // The router goes first so that no more events are forwarded, then held keys, mouse-as-touch
    // and both window references are cleared. All of this is static and would otherwise reach the
    // next test.
    void TearDown() override {
        DesktopInputRouter::Uninstall();
        KeyboardFeed::ReleaseAll();
        TouchInputFacade::SetMouseAsTouch(false);
        TouchInputFacade::SetPrimaryWindow(nullptr);
        PointerInput::SetPrimaryWindow(nullptr);
    }

    std::shared_ptr<testsupport::TouchTestWindow> window = std::make_shared<testsupport::TouchTestWindow>();
};

TEST_F(DesktopInputRouterTest, KeysByUsageReachTheKeyboardAndFocusLossLetsThemGo) {
    platform::InputEventSink::Deliver(Key(Kind::KeyDown, HidUsage::W));
    platform::InputEventSink::Deliver(Key(Kind::KeyDown, HidUsage::LeftShift));
    EXPECT_TRUE(KeyboardInput::GetState().IsKeyDown(static_cast<std::int32_t>(KeyboardKey::W)));
    EXPECT_TRUE(KeyboardInput::GetState().IsKeyDown(static_cast<std::int32_t>(KeyboardKey::LeftShift)));
    platform::InputEventSink::Deliver(Key(Kind::KeyUp, HidUsage::W));
    EXPECT_FALSE(KeyboardInput::GetState().IsKeyDown(static_cast<std::int32_t>(KeyboardKey::W)));

    platform::InputEventSink::Deliver(Mouse(Kind::MouseButtonDown, MouseFeed::SecondaryButton, 5, 6));
    // Left shift and the secondary button are still down here. Losing focus must release both,
    // because their up events may go to another window and would leave them stuck.
    platform::InputEventSink::Deliver(Event(Kind::FocusLost));
    EXPECT_EQ(KeyboardInput::GetState().PressedKeyCount(), 0);
    EXPECT_EQ(PointerInput::GetState().Buttons, 0);
}

TEST_F(DesktopInputRouterTest, MouseReachesThePointerAndActsAsATouchWhenAsked) {
    TouchInputFacade::SetMouseAsTouch(true);
    platform::InputEventSink::Deliver(Mouse(Kind::MouseButtonDown, MouseFeed::PrimaryButton, 30, 40));
    platform::InputEventSink::Deliver(Mouse(Kind::MouseMotion, 0, 31, 41));
    // One wheel step with x 0 and y 1. The pointer must stay at (31, 41) from the motion event,
    // and the scroll value must rise by exactly one step's worth of units.
    platform::InputEventSink::Deliver(Mouse(Kind::MouseWheel, 0, 0, 1));
    const PointerSnapshot mouse = PointerInput::GetState();
    EXPECT_EQ(mouse.Position(), IntPoint2(31, 41));
    EXPECT_EQ(mouse.Buttons, PointerSnapshot::Bit1);
    EXPECT_EQ(mouse.ScrollValue, MouseFeed::ScrollUnitsPerStep);
    // The press at (30, 40) and the move to (31, 41) form a single touch, reported at its latest
    // position.
    const TouchPointList touches = TouchInputFacade::GetState();
    ASSERT_EQ(touches.Count(), 1);
    EXPECT_EQ(touches.At(0).Position, Vec2f(31, 41));
    platform::InputEventSink::Deliver(Mouse(Kind::MouseButtonUp, MouseFeed::PrimaryButton, 31, 41));
    EXPECT_EQ(PointerInput::GetState().Buttons, 0);
}

TEST_F(DesktopInputRouterTest, FingersReachTheTouchPanelAndNothingArrivesOnceUninstalled) {
    platform::InputEvent finger = Event(Kind::FingerDown);
    finger.FingerId = 9;
    finger.FingerX = 12.0f;
    finger.FingerY = 34.0f;
    platform::InputEventSink::Deliver(finger);
    // The state is read before the finger is lifted, so the touch is still seen as pressed at the
    // position given in the event.
    TouchPointList touches = TouchInputFacade::GetState();
    ASSERT_EQ(touches.Count(), 1);
    EXPECT_EQ(touches.At(0).State, TouchPointState::Pressed);
    EXPECT_EQ(touches.At(0).Position, Vec2f(12, 34));
    finger.EventKind = Kind::FingerUp;
    platform::InputEventSink::Deliver(finger);

    // TearDown calls Uninstall again after this, so a repeated call has to be harmless.
    DesktopInputRouter::Uninstall();
    EXPECT_FALSE(platform::InputEventSink::HasHandler());
    // With no handler installed the key press is dropped, and the keyboard state does not change.
    platform::InputEventSink::Deliver(Key(Kind::KeyDown, HidUsage::A));
    EXPECT_FALSE(KeyboardInput::GetState().IsKeyDown(static_cast<std::int32_t>(KeyboardKey::A)));
}

TEST_F(DesktopInputRouterTest, TypedTextReachesThePrimaryWindowOneCharacterAtATime) {
    std::vector<char32_t> typed;
    std::vector<const void*> senders;
    const Subscription subscription = window->TextTyped().Subscribe([&](const void* sender, const TypedTextArgs& args) {
        senders.push_back(sender);
        typed.push_back(args.Character);
    });
    platform::InputEvent text = Event(Kind::TextTyped);
    // Seven bytes of UTF-8 that must arrive as three events, one for each code point: one byte,
    // then two, then four. Splitting by byte or by 16-bit unit would give a different count.
    text.Text = "a\xC3\xA9\xF0\x9F\x98\x80";  // a, é and an emoji beyond the 16-bit range
    platform::InputEventSink::Deliver(text);
    EXPECT_EQ(typed, (std::vector<char32_t>{U'a', U'\u00e9', U'\U0001F600'}));
    // Each of the three events must name the window as its sender, not the router.
    EXPECT_EQ(senders, (std::vector<const void*>(3, window.get())));
    // Text is not a key: the keyboard state is untouched.
    EXPECT_EQ(KeyboardInput::GetState().PressedKeyCount(), 0);

    // Without a window the text goes nowhere.
    PointerInput::SetPrimaryWindow(nullptr);
    // The count stays at 3, although the subscription on the window is still alive, because the
    // router no longer has a primary window to send to.
    platform::InputEventSink::Deliver(text);
    EXPECT_EQ(typed.size(), 3u);
}

}  // namespace
}  // namespace fw

/*
 * Checks how native touch and mouse events become the touch list that a game reads. AddEvent
 * stores or updates a touch under its native id; GetState hands out a fixed snapshot and then ages
 * what is stored, so a press becomes a move and a released touch disappears. The static timestamp,
 * moved on by the tests, decides whether events share a frame. The facade and the feeds pass calls
 * on to the primary window, which holds the touch state. The touch value, the read-only list and
 * the release on deactivation are tested after that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/GamePlatformBase.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/MouseFeed.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchFeed.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "tests/framework/host/TouchTestWindow.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

// One frame at 60 per second if the timestamp counts 100-nanosecond ticks: 10,000,000 / 60 =
// 166,666.7, rounded up.
constexpr std::int64_t Frame = 166'667;

// The timestamp and the primary windows are static and outlive a test, so they are reset around
// it. The window is a member and the test framework makes a new fixture per test, so finger ids
// start at 2 again each time.
class TouchInputStateTest : public ::testing::Test {
protected:
    void SetUp() override { TouchInputState::SetCurrentTimestamp(0); }
    void TearDown() override {
        TouchInputState::SetCurrentTimestamp(0);
        TouchInputFacade::SetPrimaryWindow(nullptr);
        PointerInput::SetPrimaryWindow(nullptr);
    }

    // The host stamps the game time after each update.
    void NextFrame() { TouchInputState::SetCurrentTimestamp(TouchInputState::CurrentTimestamp() + Frame); }
    TouchInputState& Touch() { return window->TouchState(); }
    static std::vector<TouchPoint> Items(const TouchPointList& list) { return {list.begin(), list.end()}; }

    std::shared_ptr<testsupport::TouchTestWindow> window = std::make_shared<testsupport::TouchTestWindow>();
};

// The game must see both ends of a quick tap, so the release does not replace the unread press: it
// sets SameFrameRelease and moves the position to (12, 20). The next read then gives Released, and
// the one after that finds nothing.
TEST_F(TouchInputStateTest, PressAndReleaseWithinOneFrameReadPressedThenReleasedThenGone) {
    Touch().AddEvent(7, TouchPointState::Pressed, {10, 20});
    Touch().AddEvent(7, TouchPointState::Released, {12, 20});
    const TouchPointList first = Touch().GetState();
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.At(0).State, TouchPointState::Pressed);
    EXPECT_TRUE(first.At(0).SameFrameRelease);
    EXPECT_EQ(first.At(0).Position, Vec2f(12, 20));
    NextFrame();
    const TouchPointList second = Touch().GetState();
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(second.At(0).State, TouchPointState::Released);
    NextFrame();
    EXPECT_EQ(Touch().GetState().Count(), 0);
    EXPECT_EQ(first.At(0).State, TouchPointState::Pressed);  // a snapshot never changes
}

TEST_F(TouchInputStateTest, UnreadPressesAreDropped) {
    // Pressed and released in one frame, but the game skipped that frame's read.
    Touch().AddEvent(1, TouchPointState::Pressed, {1, 1});
    Touch().AddEvent(1, TouchPointState::Released, {1, 1});
    // The clock moves past the tap before a read, so the tap is stale and is dropped instead of
    // being reported late.
    NextFrame();
    EXPECT_EQ(Touch().GetState().Count(), 0);
    // Pressed in one frame, released in a later one with no read between.
    Touch().AddEvent(2, TouchPointState::Pressed, {1, 1});
    NextFrame();
    // The game has not seen this press, so a Released touch would reach it without a beginning.
    // The touch is dropped whole.
    Touch().AddEvent(2, TouchPointState::Released, {1, 1});
    EXPECT_EQ(Touch().GetState().Count(), 0);
}

TEST_F(TouchInputStateTest, AStillTouchReadsMovedInPlace) {
    Touch().AddEvent(1, TouchPointState::Pressed, {5, 6});
    EXPECT_EQ(Touch().GetState().At(0).State, TouchPointState::Pressed);
    NextFrame();
    // No event arrives here: reading the press has already aged the stored touch to Moved.
    const TouchPoint still = Touch().GetState().At(0);
    EXPECT_EQ(still.State, TouchPointState::Moved);
    EXPECT_EQ(still.PreviousState, TouchPointState::Pressed);
    EXPECT_EQ(still.PreviousPosition, still.Position);
    EXPECT_EQ(still.PressPosition, Vec2f(5, 6));
    // A pressed touch that moves before it is read stays pressed.
    Touch().AddEvent(9, TouchPointState::Pressed, {0, 0});
    Touch().AddEvent(9, TouchPointState::Moved, {3, 0});
    TouchPoint moved;
    // The first finger took id 2, so this one is 3. The move updates its position but must not
    // hide the press from the game.
    ASSERT_TRUE(Touch().GetState().FindById(3, moved));
    EXPECT_EQ(moved.State, TouchPointState::Pressed);
    EXPECT_EQ(moved.Position, Vec2f(3, 0));
}

TEST_F(TouchInputStateTest, VelocitySmoothsMovesOverGameTime) {
    Touch().AddEvent(1, TouchPointState::Pressed, {0, 0});
    Touch().AddEvent(1, TouchPointState::Moved, {4, 0});  // same timestamp: no velocity
    // The elapsed time is 0, so a division by it would give no usable speed. The position still
    // advances to 4, which the next step builds on.
    EXPECT_EQ(Touch().GetState().At(0).Velocity, Vec2f::Zero);
    NextFrame();
    // The distance counts from the last move: 14 - 4 = 10. With 100-nanosecond ticks that is about
    // 600 per second, and 45 percent of it is blended into the old velocity of 0, which gives 270.
    Touch().AddEvent(1, TouchPointState::Moved, {14, 0});
    const TouchPoint touch = Touch().GetState().At(0);
    // A tolerance is needed because Frame is a rounded value.
    EXPECT_NEAR(touch.Velocity.X, 270.0f, 0.01f);
    EXPECT_EQ(touch.Velocity.Y, 0.0f);
}

// Id 1 is kept for the mouse and fingers count up from 2. A native id may come back, as 100 does
// here, but it gets a new id, so a game cannot mistake the new touch for the old one.
TEST_F(TouchInputStateTest, IdsAreNeverReusedAndTheMouseIsOne) {
    Touch().AddEvent(100, TouchPointState::Pressed, {0, 0});
    Touch().AddEvent(200, TouchPointState::Pressed, {0, 0});
    Touch().AddEvent(300, TouchPointState::Pressed, {0, 0}, true);
    TouchPointList list = Touch().GetState();
    ASSERT_EQ(list.Count(), 2);  // the mouse stays out unless it acts as a touch
    EXPECT_EQ(list.At(0).Id, 2);
    EXPECT_EQ(list.At(1).Id, 3);
    Touch().AddEvent(100, TouchPointState::Released, {0, 0});
    Touch().AddEvent(200, TouchPointState::Released, {0, 0});
    Touch().AddEvent(300, TouchPointState::Released, {0, 0}, true);
    NextFrame();
    // This read reports the two releases and then removes them. Without it they would still be in
    // the list counted below.
    Touch().GetState();
    Touch().AddEvent(100, TouchPointState::Pressed, {0, 0});
    // From here on mouse events are stored as touches. The earlier press of native id 300 was
    // ignored, so it has left no trace.
    Touch().SetMouseAsTouch(true);
    Touch().AddEvent(300, TouchPointState::Pressed, {0, 0}, true);
    list = Touch().GetState();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).Id, 4);
    EXPECT_EQ(list.At(1).Id, 1);
    // Moves of unknown touches are ignored.
    Touch().AddEvent(555, TouchPointState::Moved, {9, 9});
    // A release does not create a touch either, so the count stays at 2.
    Touch().AddEvent(555, TouchPointState::Released, {9, 9});
    EXPECT_EQ(Touch().GetState().Count(), 2);
}

TEST_F(TouchInputStateTest, EmptyReadsShareTheEmptyList) {
    const TouchPointList list = Touch().GetState();
    EXPECT_EQ(list.Count(), 0);
    // Comparing the arrays themselves shows that an empty read reuses one shared array.
    EXPECT_EQ(list.ItemArray(), TouchPointList::Empty().ItemArray());
}

TEST_F(TouchInputStateTest, PositionsScaleToTheDisplay) {
    // The scale is display size over client size: 1920 / 480 = 4 and 1080 / 270 = 4, so (10, 20)
    // becomes (40, 80).
    window->client = IntRect{0, 0, 480, 270};
    Touch().SetDisplayWidth(1920);
    Touch().SetDisplayHeight(1080);
    EXPECT_EQ(Touch().TouchScale(), Vec2f(4, 4));
    Touch().AddEvent(1, TouchPointState::Pressed, {10, 20});
    EXPECT_EQ(Touch().GetState().At(0).Position, Vec2f(40, 80));
    // A minimised window has no area: the scale stays finite and unchanged.
    window->client = IntRect{0, 0, 0, 0};
    // 960 / 0 would be infinite and spoil later positions, so an empty client area keeps the last
    // scale.
    Touch().SetDisplayWidth(960);
    Touch().UpdateTouchScale();
    EXPECT_EQ(Touch().TouchScale(), Vec2f(4, 4));
}

TEST_F(TouchInputStateTest, ReleaseAllEndsHeldTouches) {
    Touch().AddEvent(1, TouchPointState::Pressed, {1, 1});
    // This read lets the game see the first press. That is why the first touch is later reported
    // as Released, while the second, unread one is dropped.
    Touch().GetState();
    NextFrame();
    Touch().AddEvent(2, TouchPointState::Pressed, {2, 2});  // pressed in an unread frame
    NextFrame();
    Touch().ReleaseAll();
    const TouchPointList list = Touch().GetState();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).Id, 2);
    EXPECT_EQ(list.At(0).State, TouchPointState::Released);
    // The native ids are forgotten: their later moves do nothing.
    Touch().AddEvent(1, TouchPointState::Moved, {5, 5});
    // The clock has not moved since the last read, so it is the read itself that removed the
    // released touch.
    EXPECT_EQ(Touch().GetState().Count(), 0);
}

TEST_F(TouchInputStateTest, FacadeAndFeedsReachThePrimaryWindow) {
    // Without a primary window these reads give empty answers, but taking a gesture throws, so a
    // caller should ask GestureAvailable first.
    EXPECT_EQ(TouchInputFacade::GetState().Count(), 0);
    EXPECT_FALSE(TouchInputFacade::GetCapabilities().Connected);
    EXPECT_FALSE(TouchInputFacade::GestureAvailable());
    EXPECT_THROW(TouchInputFacade::TakeGesture(), InvalidOperationError);
    TouchFeed::FingerDown(1, 1, 1);  // no window: ignored

    // Touch and mouse keep separate primary windows, so both have to be set for the feeds to reach
    // the same one.
    TouchInputFacade::SetPrimaryWindow(window);
    PointerInput::SetPrimaryWindow(window);
    const TouchCapabilities caps = TouchInputFacade::GetCapabilities();
    EXPECT_TRUE(caps.Connected);
    EXPECT_FALSE(caps.PressureAvailable);
    EXPECT_EQ(caps.MaxTouchCount, 11);
    EXPECT_TRUE(TouchPointList::Empty().Connected());

    // The device manager writes the display size through the facade; fingers arrive in the window's
    // pixels and are scaled onto the display.
    window->client = IntRect{0, 0, 480, 270};
    TouchInputFacade::SetDisplayWidth(1920);
    TouchInputFacade::SetDisplayHeight(1080);
    EXPECT_EQ(TouchInputFacade::DisplayWidth(), 1920);
    // The id is wider than 32 bits, and down, motion and up must still lead to the same touch.
    TouchFeed::FingerDown(0x1'0000'0005LL, 3, 4);
    TouchFeed::FingerMotion(0x1'0000'0005LL, 6, 8);
    const TouchPointList touches = TouchInputFacade::GetState();
    ASSERT_EQ(touches.Count(), 1);
    // Press and motion fall into one read, which gives the last position times 4: 6 * 4 = 24 and 8
    // * 4 = 32.
    EXPECT_EQ(touches.At(0).Position, Vec2f(24, 32));
    TouchFeed::FingerUp(0x1'0000'0005LL, 6, 8);
    // Making the display as large as the client area brings the scale back to 1, so the mouse
    // touch below keeps the positions as sent.
    TouchInputFacade::SetDisplayWidth(480);
    TouchInputFacade::SetDisplayHeight(270);

    TouchInputFacade::SetMouseAsTouch(true);
    EXPECT_TRUE(window->TouchState().MouseAsTouch());
    MouseFeed::ButtonDown(1, 30, 40);
    MouseFeed::ButtonDown(3, 30, 40);
    MouseFeed::Motion(31, 41);
    MouseFeed::Wheel(-1, 2);
    const PointerSnapshot mouse = PointerInput::GetState();
    EXPECT_EQ(mouse.Position(), IntPoint2(31, 41));
    EXPECT_EQ(mouse.Buttons, PointerSnapshot::Bit1 | PointerSnapshot::Bit3);
    // One wheel step counts as 120: 2 * 120 = 240, and for the first, horizontal argument -1 * 120
    // = -120.
    EXPECT_EQ(mouse.ScrollValue, 240);
    EXPECT_EQ(mouse.HorizontalScrollValue, -120);
    NextFrame();
    TouchPoint mouseTouch;
    // The mouse press went unread past a frame change but is still held, so it is kept. Dropping
    // applies to unread presses that have ended.
    ASSERT_TRUE(TouchInputFacade::GetState().FindById(1, mouseTouch));
    EXPECT_EQ(mouseTouch.Position, Vec2f(31, 41));
    MouseFeed::ButtonUp(1, 31, 41);
    // Releasing button 1 leaves button 3 held until ReleaseButtons clears the mask.
    EXPECT_EQ(PointerInput::GetState().Buttons, PointerSnapshot::Bit3);
    MouseFeed::ReleaseButtons();
    EXPECT_EQ(PointerInput::GetState().Buttons, 0);
}

// Equals leaves the state out, so it can match one touch across two reads, while OperatorEqual
// takes the state into account. The hash is the Id alone, which fits both.
TEST(TouchPoint, EqualsIgnoresStatesOperatorEqualDoesNot) {
    const TouchPoint a(3, TouchPointState::Moved, {1, 2});
    const TouchPoint b(3, TouchPointState::Released, {1, 2});
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.EqualsObject(std::any(b)));
    EXPECT_FALSE(TouchPoint::OperatorEqual(a, b));
    EXPECT_EQ(a.HashCode(), 3);
    const TouchPoint pressed(4, TouchPointState::Pressed, {5, 6}, 99);
    // A Pressed touch records its own position and timestamp as the start of the press.
    EXPECT_EQ(pressed.PressPosition, Vec2f(5, 6));
    EXPECT_EQ(pressed.PressTimestamp, 99);
    EXPECT_EQ(a.PressTimestamp, 0);
    EXPECT_EQ(pressed.ToString(),
              "{Id:4 State:Pressed Position:{X:5 Y:6} Pressure:0 PreviousState:None PreviousPosition:{X:0 Y:0} "
              "PreviousPressure:0}");
}

TEST(TouchPoint, TryGetPreviousAndAsMoved) {
    TouchPoint empty;
    TouchPoint fresh(2, TouchPointState::Pressed, {1, 1});
    // A fresh touch has no previous state, so the call returns false and fills the result with Id
    // -1 and state None.
    EXPECT_FALSE(fresh.TryGetPrevious(empty));
    EXPECT_EQ(empty.Id, -1);
    EXPECT_EQ(empty.State, TouchPointState::None);
    // AsMoved shifts the current state and position into the previous fields. Changing the
    // position afterwards therefore leaves the previous one at (1, 1).
    TouchPoint moved = fresh.AsMoved();
    moved.Position = {4, 5};
    TouchPoint previous;
    ASSERT_TRUE(moved.TryGetPrevious(previous));
    EXPECT_EQ(previous.Id, 2);
    EXPECT_EQ(previous.State, TouchPointState::Pressed);
    EXPECT_EQ(previous.Position, Vec2f(1, 1));
    // One step of history is stored, so the rebuilt touch has no previous state of its own, but
    // the press position is carried over.
    EXPECT_EQ(previous.PreviousState, TouchPointState::None);
    EXPECT_EQ(previous.PressPosition, Vec2f(1, 1));
}

TEST(TouchPointList, ReadOnlyAndChecked) {
    EXPECT_THROW(TouchPointList(nullptr), ArgumentNullError);
    const TouchPoint a(2, TouchPointState::Pressed, {1, 1});
    const TouchPoint b(3, TouchPointState::Moved, {2, 2});
    const TouchPointList list(std::make_shared<const std::vector<TouchPoint>>(std::vector<TouchPoint>{a, b}));
    EXPECT_TRUE(list.ReadOnly());
    EXPECT_THROW(list.Add(a), NotSupportedError);
    EXPECT_THROW(list.Clear(), NotSupportedError);
    EXPECT_THROW(list.Insert(0, a), NotSupportedError);
    EXPECT_THROW(list.RemoveAt(0), NotSupportedError);
    EXPECT_THROW(list.Set(0, a), NotSupportedError);
    EXPECT_THROW(list.Remove(a), NotSupportedError);
    EXPECT_THROW(list.At(2), IndexOutOfRangeError);
    EXPECT_THROW(list.At(-1), IndexOutOfRangeError);
    EXPECT_EQ(list.IndexOf(b), 1);
    // Id and position match b but the state does not, so the search uses the strict comparison and
    // not Equals.
    EXPECT_FALSE(list.Contains(TouchPoint(3, TouchPointState::Released, {2, 2})));
    TouchPoint found;
    // A failed search gives Id 0 here, unlike the -1 of TryGetPrevious, so callers should go by
    // the return value.
    EXPECT_FALSE(list.FindById(9, found));
    EXPECT_EQ(found.Id, 0);

    std::vector<TouchPoint> destination(3);
    EXPECT_THROW(list.CopyTo(std::nullopt, 0), ArgumentNullError);
    EXPECT_THROW(list.CopyTo(std::span<TouchPoint>(destination), -1), ArgumentOutOfRangeError);
    // Two touches do not fit from index 2, as 2 + 2 = 4 exceeds the length 3. Index 1 just fits
    // and puts the second touch in the last slot.
    EXPECT_THROW(list.CopyTo(std::span<TouchPoint>(destination), 2), ArgumentError);
    EXPECT_THROW(list.CopyTo(std::span<TouchPoint>(destination), 4), ArgumentError);
    list.CopyTo(std::span<TouchPoint>(destination), 1);
    EXPECT_EQ(destination[2].Id, 3);

    TouchPointEnumerator e = list.GetEnumerator();
    // The enumerator starts before the first touch and ends after the last, and Current throws at
    // both ends. Further MoveNext calls at the end keep returning false until Reset.
    EXPECT_THROW(e.Current(), IndexOutOfRangeError);
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current().Id, 2);
    EXPECT_TRUE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Current(), IndexOutOfRangeError);
    e.Reset();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(TouchPointList().Count(), 0);
}

// The test platform is installed before the game is built. On the way down the game goes first,
// while the trace and clock it was given are still set up.
class TouchDeactivationTest : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        testsupport::TestPlatform::Install(trace, false);
        game = std::make_unique<testsupport::RecordingGame>(trace, clock, false);
    }
    void TearDown() override {
        game.reset();
        KeyboardInput::SetKeys(nullptr);
        HostFixture::TearDown();
    }
    std::unique_ptr<testsupport::RecordingGame> game;
};

TEST_F(TouchDeactivationTest, DeactivationReleasesHeldTouchesAndKeys) {
    auto window = std::make_shared<testsupport::TouchTestWindow>();
    auto* platform = testsupport::TestPlatform::Last();
    // The test does not set a primary window on the facade, so SetWindow on the platform has to
    // make this window reachable through it.
    platform->SetWindow(window);
    platform->SetIsActive(true);
    TouchInputFacade::AddEvent(5, TouchPointState::Pressed, {1, 1});
    // This read ages the press. Without it the release would share a frame with an unread press,
    // and the next read would still say Pressed.
    TouchInputFacade::GetState();
    KeyboardFeed::KeyDown(KeyboardKey::W);
    // The up events may not arrive while the game is inactive, so held touches are ended and keys
    // cleared here; otherwise they could stay down.
    platform->SetIsActive(false);
    const TouchPointList list = TouchInputFacade::GetState();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).State, TouchPointState::Released);
    // The release is reported once, and the following read is empty although the clock has not
    // moved.
    EXPECT_EQ(TouchInputFacade::GetState().Count(), 0);
    EXPECT_EQ(KeyboardInput::GetState().PressedKeyCount(), 0);
}

}  // namespace
}  // namespace fw

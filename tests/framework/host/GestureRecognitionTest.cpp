/*
 * Drives TouchInputState with a hand-set clock and scripted touches, then compares the gestures it
 * queues. A test enables some gesture kinds, sets the time, feeds presses, moves and releases, and
 * drains the queue. The clock must be set before the event it belongs to, because events carry no
 * time of their own here. The clock is static and outlives a test, while the window and its touch
 * state are made afresh for each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/TouchInputState.h"
#include "tests/framework/host/TouchTestWindow.h"

namespace fw {
namespace {

// Timestamp units in one millisecond, so a release at 200 ms is stamped 2,000,000.
constexpr std::int64_t Ms = 10'000;

class GestureRecognitionTest : public ::testing::Test {
protected:
    // Both ends reset the static clock, so neither an earlier test's time nor this one's carries
    // over.
    void SetUp() override { TouchInputState::SetCurrentTimestamp(0); }
    void TearDown() override { TouchInputState::SetCurrentTimestamp(0); }

    TouchInputState& Touch() { return window->TouchState(); }
    void Enable(GestureKind kinds) { Touch().SetEnabledGestures(kinds); }
    void At(std::int64_t milliseconds) { TouchInputState::SetCurrentTimestamp(milliseconds * Ms); }
    void Press(std::int32_t id, Vec2f at) { Touch().AddEvent(id, TouchPointState::Pressed, at); }
    void Move(std::int32_t id, Vec2f to) { Touch().AddEvent(id, TouchPointState::Moved, to); }
    void Release(std::int32_t id, Vec2f at) { Touch().AddEvent(id, TouchPointState::Released, at); }
    // Empties the queue in order, oldest first. A second call therefore returns only what was
    // recognised since the first, which the tests use to check one step at a time.
    std::vector<GestureEvent> Take() {
        std::vector<GestureEvent> taken;
        while (Touch().GestureQueueSize() > 0) {
            taken.push_back(Touch().TakeGesture());
        }
        return taken;
    }
    static std::vector<GestureKind> Kinds(const std::vector<GestureEvent>& events) {
        std::vector<GestureKind> kinds;
        for (const GestureEvent& e : events) {
            kinds.push_back(e.Kind);
        }
        return kinds;
    }
    // Uses touch id 1 for the whole tap, so it must not be called while that id is still down.
    void Tap(Vec2f at, std::int64_t pressMs, std::int64_t releaseMs) {
        At(pressMs);
        Press(1, at);
        At(releaseMs);
        Release(1, at);
    }

    std::shared_ptr<testsupport::TouchTestWindow> window = std::make_shared<testsupport::TouchTestWindow>();
};

using K = GestureKind;

// A tap is decided at the release, so it carries the release time of 200 ms and not the press
// time.
TEST_F(GestureRecognitionTest, QuickTouchIsATapAtItsRelease) {
    Enable(K::Tap);
    Tap({100, 100}, 0, 200);
    const auto events = Take();
    ASSERT_EQ(Kinds(events), std::vector<K>{K::Tap});
    EXPECT_EQ(events[0].Position, Vec2f(100, 100));
    EXPECT_EQ(events[0].Timestamp, 200 * Ms);
    EXPECT_EQ(events[0].Delta, Vec2f::Zero);
}

TEST_F(GestureRecognitionTest, SecondPressNearARecentTapIsADoubleTap) {
    Enable(K::Tap | K::DoubleTap);
    Tap({100, 100}, 0, 100);
    // The press comes 250 ms after the first tap's release and about 22 pixels from it, near
    // enough in both. The double tap is sent on this press, and its own release then adds nothing.
    At(350);
    Press(1, {120, 110});
    auto events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Tap, K::DoubleTap}));
    EXPECT_EQ(events[1].Position, Vec2f(120, 110));
    EXPECT_EQ(events[1].Timestamp, 350 * Ms);
    At(400);
    Release(1, {120, 110});
    EXPECT_TRUE(Take().empty());
}

TEST_F(GestureRecognitionTest, SecondPressTooFarOrTooLateIsATap) {
    Enable(K::Tap | K::DoubleTap);
    Tap({100, 100}, 0, 100);
    // This press is only 250 ms after the last release, so distance alone turns it down. The next
    // one is at the same spot, so there time alone does.
    Tap({140, 100}, 350, 400);  // 40 pixels away
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Tap, K::Tap}));
    Tap({140, 100}, 701, 750);  // 301 ms after the last tap's release
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Tap}));
}

// A first tap is remembered in LastTap even when Tap is not enabled and nothing is queued. Without
// that, the second press would have nothing to pair with.
TEST_F(GestureRecognitionTest, DoubleTapWorksWithoutTap) {
    Enable(K::DoubleTap);
    Tap({10, 10}, 0, 50);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Touch().LastTap().Position, Vec2f(10, 10));
    At(100);
    Press(1, {10, 10});
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::DoubleTap}));
}

TEST_F(GestureRecognitionTest, StillTouchHoldsOnceWhenRecognitionRuns) {
    Enable(K::Tap | K::Hold);
    Press(1, {0, 0});
    // No touch event arrives between the press and the hold, so asking GestureAvailable is what
    // brings it about. The limit is inclusive: 1023 ms is too short and 1024 ms is enough.
    At(1023);
    EXPECT_FALSE(Touch().GestureAvailable());
    At(1024);
    ASSERT_TRUE(Touch().GestureAvailable());
    const GestureEvent hold = Touch().TakeGesture();
    EXPECT_EQ(hold.Kind, K::Hold);
    EXPECT_EQ(hold.Position, Vec2f(0, 0));
    At(2000);
    EXPECT_FALSE(Touch().GestureAvailable());  // at most once per sequence
    Release(1, {0, 0});
    EXPECT_TRUE(Take().empty());  // no tap after a hold
}

TEST_F(GestureRecognitionTest, ThirtyFivePixelsEndsTheHoldButNotTheTap) {
    Enable(K::Tap | K::Hold);
    Press(1, {0, 0});
    // Reaching 35 pixels cancels the hold for good, and coming back to 34.9 does not restore it.
    Move(1, {35, 0});
    At(1100);
    EXPECT_FALSE(Touch().GestureAvailable());
    Release(1, {34.9f, 0});
    EXPECT_TRUE(Take().empty());  // too late for a tap

    At(2000);
    Press(2, {0, 0});
    // Just under the limit, the touch still counts as still and holds after 1100 ms.
    Move(2, {34.9f, 0});
    At(3100);
    EXPECT_TRUE(Touch().GestureAvailable());
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Hold}));
    Release(2, {34.9f, 0});

    At(4000);
    Press(3, {0, 0});
    Move(3, {35, 0});
    At(4100);
    // The same 35 pixels that cancel a hold still allow a tap when the touch lasts only 100 ms.
    Release(3, {35, 0});
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Tap}));
}

TEST_F(GestureRecognitionTest, DragKeepsTheAxisItChose) {
    Enable(K::HorizontalDrag | K::VerticalDrag | K::DragEnded | K::Tap);
    Press(1, {0, 0});
    Move(1, {30, 0});  // still within the tap radius: no drag yet
    EXPECT_TRUE(Take().empty());
    // The delta is measured from the previous position, not from the press: 40 - 30 gives 10, and
    // the 2 pixels of vertical movement are dropped. The next move is mostly vertical (1, 8) but
    // still reports only its horizontal part.
    Move(1, {40, 2});
    Move(1, {41, 10});
    auto events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::HorizontalDrag, K::HorizontalDrag}));
    EXPECT_EQ(events[0].Delta, Vec2f(10, 0));
    EXPECT_EQ(events[0].Position, Vec2f(40, 2));
    EXPECT_EQ(events[1].Delta, Vec2f(1, 0));
    Release(1, {41, 10});
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::DragEnded}));
    EXPECT_EQ(Touch().DragKind(), K::None);
}

TEST_F(GestureRecognitionTest, VerticalAndFreeDrags) {
    Enable(K::VerticalDrag | K::FreeDrag);
    Press(1, {0, 0});
    // No move came before this one, so the delta runs from the press and is 40 down; the sideways
    // 2 is dropped.
    Move(1, {2, 40});
    Move(1, {12, 45});
    auto events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::VerticalDrag, K::VerticalDrag}));
    EXPECT_EQ(events[0].Delta, Vec2f(0, 40));
    EXPECT_EQ(events[1].Delta, Vec2f(0, 5));
    Release(1, {12, 45});
    Press(2, {0, 0});
    // Neither axis dominates in a 30, 30 move, so it becomes a free drag that keeps both parts.
    Move(2, {30, 30});
    EXPECT_EQ(Take().at(0).Delta, Vec2f(30, 30));
    EXPECT_EQ(Touch().DragKind(), K::FreeDrag);
}

TEST_F(GestureRecognitionTest, RefusedDragStaysRefusedButStillEnds) {
    Enable(K::HorizontalDrag | K::DragEnded | K::Tap);
    Press(1, {0, 0});
    Move(1, {30, 0});
    // The step from 30, 0 is 10 across and 6 down, too slanted for a horizontal drag, and no free
    // drag is enabled to take it. DragKind then reads DragEnded, which marks the sequence as
    // refused.
    Move(1, {40, 6});  // 2 x 6 is not below 10
    Move(1, {80, 6});  // would be horizontal, but the sequence was refused
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Touch().DragKind(), K::DragEnded);
    Release(1, {80, 6});
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::DragEnded}));
}

// One release yields two gestures, the flick before the end of the drag. The flick puts its
// movement in Delta and leaves Position at zero, so readers must not take that as a place on
// screen.
TEST_F(GestureRecognitionTest, FastReleaseFarFromThePressIsAFlick) {
    Enable(K::Flick | K::DragEnded | K::FreeDrag);
    Press(1, {0, 0});
    Move(1, {30, 0});
    At(60);
    Move(1, {50, 0});
    Release(1, {50, 0});
    const auto events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::FreeDrag, K::Flick, K::DragEnded}));
    EXPECT_NEAR(events[1].Delta.X, 150.0f, 0.01f);
    EXPECT_EQ(events[1].Position, Vec2f::Zero);
    EXPECT_EQ(events[2].Timestamp, 60 * Ms);
}

TEST_F(GestureRecognitionTest, ReleaseWhileAnotherTouchIsDownSendsNothing) {
    Enable(K::Tap | K::Flick | K::DragEnded | K::FreeDrag);
    Press(1, {0, 0});
    Press(2, {200, 200});
    // The second touch is still down, so this release ends nothing. The sequence lasts until both
    // are up, and only then can a new press tap again.
    Release(1, {0, 0});
    EXPECT_TRUE(Take().empty());
    Release(2, {200, 200});
    EXPECT_TRUE(Take().empty());  // taps stay suppressed for the sequence
    Tap({0, 0}, 10, 20);
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Tap}));
}

TEST_F(GestureRecognitionTest, PinchCarriesEachTouchsMovement) {
    Enable(K::Pinch | K::PinchEnded | K::Tap);
    Press(1, {0, 0});
    At(10);
    // The second press alone starts the pinch, stamped with its own time, before either touch has
    // moved.
    Press(2, {100, 0});
    auto events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Pinch}));
    EXPECT_EQ(events[0].Position2, Vec2f(100, 0));
    EXPECT_EQ(events[0].Timestamp, 10 * Ms);
    At(20);
    // Only touch 2 moves, so its 5 pixels appear in Delta2 while Delta stays zero.
    Move(2, {105, 0});
    events = Take();
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Pinch}));
    EXPECT_EQ(events[0].Position, Vec2f(0, 0));
    EXPECT_EQ(events[0].Position2, Vec2f(105, 0));
    EXPECT_EQ(events[0].Delta, Vec2f::Zero);
    EXPECT_EQ(events[0].Delta2, Vec2f(5, 0));
    EXPECT_TRUE(Touch().PinchStarted());
    // Lifting either finger ends the pinch and clears the stored pair. The finger left behind
    // sends nothing when it lifts, not even a tap.
    Release(1, {0, 0});
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::PinchEnded}));
    EXPECT_FALSE(Touch().PinchStarted());
    EXPECT_EQ(Touch().PinchPair()[0].State, TouchPointState::None);
    Release(2, {105, 0});
    EXPECT_TRUE(Take().empty());
}

TEST_F(GestureRecognitionTest, DisabledGesturesStillLetTouchesEnd) {
    Enable(K::Tap);
    Press(1, {0, 0});
    Enable(K::None);
    // The release must be tracked although no gesture is enabled. If touch 1 stayed down, the
    // later tap would count as a second finger and be suppressed.
    Release(1, {0, 0});
    EXPECT_TRUE(Take().empty());
    Enable(K::Tap);
    Tap({5, 5}, 10, 20);
    EXPECT_EQ(Kinds(Take()), (std::vector<K>{K::Tap}));
}

TEST_F(GestureRecognitionTest, QueueKeepsTheNewestWhenFull) {
    Enable(K::Tap);
    const std::size_t taps = TouchInputState::GestureQueueLimit + 10;
    for (std::size_t i = 0; i < taps; ++i) {
        // Taps start a second apart and last 1 ms, so each has its own timestamp and the survivors
        // can be told apart.
        const auto t = static_cast<std::int64_t>(i) * 1000;
        Tap({0, 0}, t, t + 1);
    }
    EXPECT_EQ(Touch().GestureQueueSize(), TouchInputState::GestureQueueLimit);
    // The ten oldest taps, 0 to 9, were dropped, so the front is tap 10, released at 10,001 ms.
    EXPECT_EQ(Touch().TakeGesture().Timestamp, (10 * 1000 + 1) * Ms);
    Take();
    EXPECT_THROW(Touch().TakeGesture(), InvalidOperationError);
    EXPECT_FALSE(Touch().GestureAvailable());
}

}  // namespace
}  // namespace fw

// Gesture recognition of the touch panel: taps, double taps, holds, drags, flicks and pinches, read
// from the gesture list after every event.
#include <cmath>

#include "framework/host/TouchInputState.h"

namespace fw {
namespace {

float Distance(Vec2f a, Vec2f b) noexcept { return Vec2f::Distance(a, b); }

// Subtracts as unsigned, so that extreme values wrap instead of causing signed overflow.
std::int64_t TicksBetween(std::int64_t later, std::int64_t earlier) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier));
}

}  // namespace

// Counts the touches still down, lets each touch drive its gesture, then, for new events only,
// updates the pinch and resets the sequence. The list must not be aged before this runs, since a
// press or release is recognised by its state.
void TouchInputState::RecognizeGestures(bool newEvent) {
    std::int32_t active = 0;
    for (const TouchPoint& touch : gestureTouches_) {
        if (touch.State != TouchPointState::Released) {
            ++active;
        }
    }
    // Set before the loop, so the press of a second finger cannot count as a double tap. The flags
    // last until every finger is up.
    if (active >= 2) {
        tapSuppressed_ = true;
        holdSuppressed_ = true;
    }

    for (const TouchPoint& touch : gestureTouches_) {
        switch (touch.State) {
            case TouchPointState::Pressed:
            case TouchPointState::Moved:
                if (touch.State == TouchPointState::Pressed && TryDoubleTap(touch)) {
                    break;
                }
                // A pinch takes precedence over hold and drag while two fingers are down.
                // Otherwise a touch within 35 pixels of its press point can only become a hold,
                // unless a drag is already running.
                if (GestureEnabled(GestureKind::Pinch) && active >= 2) {
                    PlaceInPinchPair(touch);
                } else if (dragKind_ == GestureKind::None &&
                           Distance(touch.PressPosition, touch.Position) < TapRadius) {
                    TryHold(touch);
                } else if (newEvent) {
                    TrackDrag(touch);
                }
                break;
            case TouchPointState::Released:
                if (!newEvent) {
                    break;
                }
                // Either finger of the pair ends the pinch, and the break keeps that lift from
                // also counting as a flick or tap.
                if (pinchStarted_ && (touch.Id == pinchPair_[0].Id || touch.Id == pinchPair_[1].Id)) {
                    if (GestureEnabled(GestureKind::PinchEnded)) {
                        Send(GestureEvent(GestureKind::PinchEnded, touch.Timestamp, {}, {}, {}, {}));
                    }
                    pinchStarted_ = false;
                    ClearPinch();
                    break;
                }
                // Only a lift that leaves no finger down may end a drag, flick or tap.
                if (active > 0) {
                    break;
                }
                // Needs both distance and smoothed speed: over 35 pixels from the press and over
                // 100 pixels per second. The velocity travels in the argument where a drag passes
                // its delta, and the flick is queued before DragEnded.
                if (Distance(touch.PressPosition, touch.Position) > TapRadius && touch.Velocity.Length() > FlickSpeed &&
                    GestureEnabled(GestureKind::Flick)) {
                    Send(GestureEvent(GestureKind::Flick, touch.Timestamp, {}, {}, touch.Velocity, {}));
                }
                // Any value but None counts, including the mark of a refused drag, so such a
                // sequence never ends as a tap.
                if (dragKind_ != GestureKind::None) {
                    if (GestureEnabled(GestureKind::DragEnded)) {
                        Send(GestureEvent(GestureKind::DragEnded, touch.Timestamp, {}, {}, {}, {}));
                    }
                    dragKind_ = GestureKind::None;
                } else {
                    TryTap(touch);
                }
                break;
            default:
                break;
        }
    }

    // Polling stops here; going on would queue another pinch at every read while two fingers rest.
    if (!newEvent) {
        return;
    }
    if (GestureEnabled(GestureKind::Pinch) && pinchPair_[0].State != TouchPointState::None &&
        pinchPair_[1].State != TouchPointState::None) {
        TrackPinch();
    } else {
        pinchStarted_ = false;
        ClearPinch();
    }
    // Comes after the loop because the last release must still see the flags of its own sequence.
    if (active == 0) {
        tapSuppressed_ = false;
        holdSuppressed_ = false;
        dragKind_ = GestureKind::None;
    }
}

// A touch keeps its slot by id, and a further finger is ignored while both slots are taken. An
// empty slot is known by its state None.
void TouchInputState::PlaceInPinchPair(const TouchPoint& touch) {
    if (pinchPair_[0].State == TouchPointState::None || pinchPair_[0].Id == touch.Id) {
        pinchPair_[0] = touch;
    } else if (pinchPair_[1].State == TouchPointState::None || pinchPair_[1].Id == touch.Id) {
        pinchPair_[1] = touch;
    }
}

void TouchInputState::ClearPinch() noexcept {
    pinchPair_[0] = InvalidTouch;
    pinchPair_[1] = InvalidTouch;
}

// Compares the new press with the release of the last tap, since lastTap_ holds the touch as it
// was lifted. A release at 2'000'000 and a press at 4'500'000 lie 2'500'000 ticks apart, which is
// 250 ms and within the limit of 300.
bool TouchInputState::TryDoubleTap(const TouchPoint& touch) {
    if (!GestureEnabled(GestureKind::DoubleTap) || tapSuppressed_ || lastTap_.State == TouchPointState::None) {
        return false;
    }
    const double milliseconds =
        static_cast<double>(TicksBetween(touch.Timestamp, lastTap_.Timestamp)) / static_cast<double>(10'000);
    if (Distance(touch.Position, lastTap_.Position) > TapRadius || milliseconds > DoubleTapMilliseconds) {
        return false;
    }
    Send(GestureEvent(GestureKind::DoubleTap, touch.Timestamp, touch.Position, {}, {}, {}));
    // Keeps the release of this second press from being reported as another tap.
    tapSuppressed_ = true;
    return true;
}

// A reported hold does not set tapSuppressed_; it is the time limit here that keeps a longer press
// from being a tap.
void TouchInputState::TryTap(const TouchPoint& touch) {
    if (tapSuppressed_ || Distance(touch.PressPosition, touch.Position) > TapRadius ||
        TicksBetween(CurrentTimestamp(), touch.PressTimestamp) > HoldThreshold) {
        return;
    }
    // Recorded even when taps are not reported, so that double taps work on their own.
    lastTap_ = touch;
    if (GestureEnabled(GestureKind::Tap)) {
        Send(GestureEvent(GestureKind::Tap, touch.Timestamp, touch.Position, {}, {}, {}));
    }
}

// Measures against the current game time, not the touch's last event, because a still finger sends
// none. The flag allows one hold per sequence.
void TouchInputState::TryHold(const TouchPoint& touch) {
    if (!GestureEnabled(GestureKind::Hold) || holdSuppressed_ ||
        TicksBetween(CurrentTimestamp(), touch.PressTimestamp) < HoldThreshold) {
        return;
    }
    holdSuppressed_ = true;
    Send(GestureEvent(GestureKind::Hold, touch.Timestamp, touch.Position, {}, {}, {}));
}

// The first movement that gets here picks the drag kind, and dragKind_ keeps it for the sequence.
// An axis wins only when its movement is more than twice the other: (9, 4) is horizontal as 8 < 9,
// while (8, 4) is not and falls to a free drag if enabled.
void TouchInputState::TrackDrag(const TouchPoint& touch) {
    const bool anyDrag =
        GestureEnabled(GestureKind::FreeDrag | GestureKind::HorizontalDrag | GestureKind::VerticalDrag);
    TouchPoint previous;
    if (!anyDrag || touch.State != TouchPointState::Moved || !touch.TryGetPrevious(previous)) {
        return;
    }
    // The movement of the latest event alone, not the distance since the press.
    const Vec2f delta = touch.Position - previous.Position;
    GestureKind kind;
    Vec2f sent;
    if (dragKind_ == GestureKind::FreeDrag) {
        kind = GestureKind::FreeDrag;
        sent = delta;
    } else if (GestureEnabled(GestureKind::HorizontalDrag) &&
               (dragKind_ == GestureKind::HorizontalDrag ||
                (dragKind_ == GestureKind::None && std::fabs(2.0f * delta.Y) < std::fabs(delta.X)))) {
        kind = GestureKind::HorizontalDrag;
        sent = Vec2f(delta.X, 0.0f);
    } else if (GestureEnabled(GestureKind::VerticalDrag) &&
               (dragKind_ == GestureKind::VerticalDrag ||
                (dragKind_ == GestureKind::None && std::fabs(delta.Y) > std::fabs(2.0f * delta.X)))) {
        kind = GestureKind::VerticalDrag;
        sent = Vec2f(0.0f, delta.Y);
    } else if (GestureEnabled(GestureKind::FreeDrag) && dragKind_ == GestureKind::None) {
        kind = GestureKind::FreeDrag;
        sent = delta;
    } else {
        // No enabled drag fits: the whole sequence is refused, as only an unchosen sequence can choose.
        dragKind_ = GestureKind::DragEnded;
        return;
    }
    dragKind_ = kind;
    tapSuppressed_ = true;
    holdSuppressed_ = true;
    Send(GestureEvent(kind, touch.Timestamp, touch.Position, {}, sent, {}));
}

// Sends one pinch with both positions and both movements. A finger that did not move in this event
// was aged after the last one, so its movement is zero.
void TouchInputState::TrackPinch() {
    const auto movement = [](const TouchPoint& touch) {
        TouchPoint previous;
        if (!touch.TryGetPrevious(previous)) {
            // A finger just pressed has no previous state; comparing it with itself gives no
            // movement.
            previous = touch;
        }
        return touch.Position - previous.Position;
    };
    const TouchPoint& first = pinchPair_[0];
    const TouchPoint& second = pinchPair_[1];
    const std::int64_t timestamp = first.Timestamp > second.Timestamp ? first.Timestamp : second.Timestamp;
    // A drag that gains a second finger is closed first, so DragEnded is queued before the first
    // Pinch.
    if (dragKind_ != GestureKind::None) {
        if (GestureEnabled(GestureKind::DragEnded)) {
            Send(GestureEvent(GestureKind::DragEnded, timestamp, {}, {}, {}, {}));
        }
        dragKind_ = GestureKind::None;
    }
    Send(GestureEvent(GestureKind::Pinch, timestamp, first.Position, second.Position, movement(first),
                      movement(second)));
    pinchStarted_ = true;
    tapSuppressed_ = true;
    holdSuppressed_ = true;
}

}  // namespace fw

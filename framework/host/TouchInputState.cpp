/*
 * Keeps the touches of one window and turns native events into touch points with ids of their own.
 * AddEvent maps the native id, scales the position, stamps the current game time and merges the
 * event into touches_ for GetState and, when wanted, into gestureTouches_ for recognition. The two
 * lists age at different moments: touches_ when it is read, gestureTouches_ after every event it
 * takes. Recognised gestures go through Send into a bounded queue that TakeGesture empties.
 */
#include "framework/host/TouchInputState.h"

#include "framework/base/Errors.h"
#include "framework/host/GameWindowBase.h"

namespace fw {
namespace {

// Shared by the panels of all windows. Events that arrive between two settings carry equal stamps,
// and that equality is how a press and release within one frame are detected.
std::int64_t currentTimestamp = 0;

}  // namespace

const TouchPoint TouchInputState::InvalidTouch{};

std::int64_t TouchInputState::CurrentTimestamp() noexcept { return currentTimestamp; }

void TouchInputState::SetCurrentTimestamp(std::int64_t timestamp) noexcept { currentTimestamp = timestamp; }

void TouchInputState::SetDisplayWidth(std::int32_t width) {
    displayWidth_ = width;
    UpdateTouchScale();
}

void TouchInputState::SetDisplayHeight(std::int32_t height) {
    displayHeight_ = height;
    UpdateTouchScale();
}

// Both axes are recomputed from the current client area. A display 1920 wide over a client 960
// wide gives 2, so a touch at x 100 arrives at 200.
void TouchInputState::UpdateTouchScale() {
    const IntRect client = window_->ClientArea();
    if (client.Width > 0) {
        touchScale_.X = static_cast<float>(displayWidth_) / static_cast<float>(client.Width);
    }
    if (client.Height > 0) {
        touchScale_.Y = static_cast<float>(displayHeight_) / static_cast<float>(client.Height);
    }
}

TouchCapabilities TouchInputState::GetCapabilities() noexcept {
    capabilities_.Initialize();
    return capabilities_;
}

// A press is appended without a search; other events change the first entry with the same id and
// are dropped when there is none.
void TouchInputState::AddToList(std::vector<TouchPoint>& list, const TouchPoint& event) {
    if (event.State == TouchPointState::Pressed) {
        list.push_back(event);
        return;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Id != event.Id) {
            continue;
        }
        // A press from an earlier frame that no read has seen, released now: never reported.
        if (it->State == TouchPointState::Pressed && event.State == TouchPointState::Released &&
            it->PressTimestamp != event.Timestamp) {
            list.erase(it);
            return;
        }
        it->UpdateFrom(event);
        return;
    }
}

void TouchInputState::AgeList(std::vector<TouchPoint>& list) {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        TouchPoint& entry = list[i];
        switch (entry.State) {
            case TouchPointState::Moved:
            case TouchPointState::Pressed:
                entry.Age();
                break;
            case TouchPointState::Released:
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            default:
                break;
        }
    }
}

TouchPointList TouchInputState::GetState() {
    for (std::size_t i = touches_.size(); i-- > 0;) {
        const TouchPoint& entry = touches_[i];
        // Still Pressed means that no read has aged this tap, and the older stamp means its frame
        // is over, so it is dropped unreported.
        if (entry.SameFrameRelease && entry.Timestamp < currentTimestamp && entry.State == TouchPointState::Pressed) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (touches_.empty()) {
        return TouchPointList::Empty();
    }
    // The snapshot copies the list before ageing, so the caller sees the states as they were.
    TouchPointList result(std::make_shared<const std::vector<TouchPoint>>(touches_));
    AgeList(touches_);
    return result;
}

void TouchInputState::AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position, bool isMouse) {
    if (state == TouchPointState::Pressed) {
        if (isMouse) {
            // The mouse always gets id 1; nextTouchId_ starts at 2, so the first touches cannot
            // share it.
            idMap_[nativeId] = 1;
        } else {
            idMap_[nativeId] = nextTouchId_;
            // Ids only grow; after two thousand million touches they wrap rather than overflow.
            nextTouchId_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextTouchId_) + 1u);
        }
    }
    const auto found = idMap_.find(nativeId);
    if (found == idMap_.end()) {
        return;
    }
    if (!isMouse || mouseAsTouch_ || mouseGestures_) {
        const TouchPoint event(found->second, state, position * touchScale_, currentTimestamp);
        if (!isMouse || mouseAsTouch_) {
            AddToList(touches_, event);
        }
        // A list that still holds touches keeps taking events after gestures are switched off, so
        // that their releases can arrive and age out.
        const bool gesturesWanted = enabledGestures_ != GestureKind::None || !gestureTouches_.empty();
        if (gesturesWanted && (!isMouse || mouseGestures_)) {
            AddToList(gestureTouches_, event);
            if (enabledGestures_ != GestureKind::None) {
                RecognizeGestures(true);
            }
            // A press has become Moved by the time its release comes, so the unseen-press and
            // same-frame rules do not hold back gesture releases.
            AgeList(gestureTouches_);
        }
    }
    if (state == TouchPointState::Released) {
        // Erased only after the release was delivered, as the lookup above needs the mapping.
        idMap_.erase(nativeId);
    }
}

void TouchInputState::ReleaseAll() {
    if (!touches_.empty() || !gestureTouches_.empty()) {
        const auto releaseInto = [](std::vector<TouchPoint>& list) {
            // Iterates over a copy because AddToList may erase from the list. The stored positions
            // are already scaled, so they must not pass through AddEvent again.
            const std::vector<TouchPoint> scratch = list;
            for (const TouchPoint& entry : scratch) {
                if (entry.State != TouchPointState::Released) {
                    AddToList(list, TouchPoint(entry.Id, TouchPointState::Released, entry.Position, currentTimestamp));
                }
            }
        };
        releaseInto(touches_);
        releaseInto(gestureTouches_);
    }
    // Later moves and releases of these fingers are ignored until they press again.
    idMap_.clear();
}

bool TouchInputState::GestureAvailable() {
    // A hold depends on time alone, so polling here is what finds it while no events come.
    RecognizeGestures(false);
    return !gestureQueue_.empty();
}

GestureEvent TouchInputState::TakeGesture() {
    if (gestureQueue_.empty()) {
        throw InvalidOperationError("no gesture is waiting");
    }
    const GestureEvent gesture = gestureQueue_.front();
    gestureQueue_.pop_front();
    return gesture;
}

void TouchInputState::Send(const GestureEvent& gesture) {
    if (gestureQueue_.size() >= GestureQueueLimit) {
        gestureQueue_.pop_front();
    }
    gestureQueue_.push_back(gesture);
}

}  // namespace fw

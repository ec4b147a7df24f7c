#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "framework/base/ScreenOrientation.h"
#include "framework/host/GestureEvent.h"
#include "framework/host/GestureKind.h"
#include "framework/host/TouchCapabilities.h"
#include "framework/host/TouchPoint.h"
#include "framework/host/TouchPointList.h"
#include "framework/math/Vec2f.h"

namespace fw {

class GameWindowBase;

// The touch panel of one window. Touch changes come in between updates through AddEvent; each read
// with GetState hands out a snapshot and then ages the list, so that a press is reported once as
// pressed and a release once as released. With gestures enabled a second list feeds gesture
// recognition. Main thread only.
class TouchInputState {
public:
    // A touch held still this long is a hold (1024 ms).
    static constexpr std::int64_t HoldThreshold = 10'240'000;
    // Recognised gestures wait here until taken; past this many the oldest are dropped, so a host
    // that never takes them does not grow the queue without end.
    static constexpr std::size_t GestureQueueLimit = 256;
    static constexpr float TapRadius = 35.0f;
    static constexpr double DoubleTapMilliseconds = 300.0;
    static constexpr float FlickSpeed = 100.0f;
    // The all-zero location that clears a pinch slot.
    static const TouchPoint InvalidTouch;

    explicit TouchInputState(GameWindowBase& window) : window_(&window) {}
    TouchInputState(const TouchInputState&) = delete;
    TouchInputState& operator=(const TouchInputState&) = delete;

    // One touch change: the native id of the touch, its state and its position as the view reports
    // it. Moves and releases of touches not known by their press are ignored.
    void AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position, bool isMouse = false);
    TouchPointList GetState();
    // Ends every touch still held, for when the game stops receiving touches (deactivation): a
    // touch pressed in an earlier unread frame disappears, any other is reported released.
    void ReleaseAll();
    TouchCapabilities GetCapabilities() noexcept;

    std::int32_t DisplayWidth() const noexcept { return displayWidth_; }
    void SetDisplayWidth(std::int32_t width);
    std::int32_t DisplayHeight() const noexcept { return displayHeight_; }
    void SetDisplayHeight(std::int32_t height);
    ScreenOrientation DisplayOrientation() const noexcept { return displayOrientation_; }
    void SetDisplayOrientation(ScreenOrientation orientation) noexcept { displayOrientation_ = orientation; }
    std::int64_t WindowHandle() const noexcept { return windowHandle_; }
    void SetWindowHandle(std::int64_t handle) noexcept { windowHandle_ = handle; }
    GestureKind EnabledGestures() const noexcept { return enabledGestures_; }
    void SetEnabledGestures(GestureKind gestures) noexcept { enabledGestures_ = gestures; }
    bool MouseAsTouch() const noexcept { return mouseAsTouch_; }
    void SetMouseAsTouch(bool value) noexcept { mouseAsTouch_ = value; }
    bool MouseGestures() const noexcept { return mouseGestures_; }
    void SetMouseGestures(bool value) noexcept { mouseGestures_ = value; }

    const Vec2f& TouchScale() const noexcept { return touchScale_; }
    // Display size over the window's client size, so that touches arrive in display pixels. A
    // window without area (minimised) has nothing to scale from: the previous scale stays.
    void UpdateTouchScale();

    bool GestureEnabled(GestureKind kind) const noexcept { return (enabledGestures_ & kind) != GestureKind::None; }
    // Runs recognition without a new event (so that a still touch can become a hold), then answers
    // whether a gesture waits.
    bool GestureAvailable();
    // The oldest waiting gesture; InvalidOperationError when none waits.
    GestureEvent TakeGesture();

    // The game time given to new events; the host sets it after every update.
    static std::int64_t CurrentTimestamp() noexcept;
    static void SetCurrentTimestamp(std::int64_t timestamp) noexcept;

    // The steps of the touch and gesture lists, open for the recogniser's tests.
    static void AddToList(std::vector<TouchPoint>& list, const TouchPoint& event);
    static void AgeList(std::vector<TouchPoint>& list);
    void RecognizeGestures(bool newEvent);
    void TryTap(const TouchPoint& touch);
    bool TryDoubleTap(const TouchPoint& touch);
    void TryHold(const TouchPoint& touch);
    void TrackDrag(const TouchPoint& touch);
    void TrackPinch();

    const std::array<TouchPoint, 2>& PinchPair() const noexcept { return pinchPair_; }
    bool PinchStarted() const noexcept { return pinchStarted_; }
    bool TapSuppressed() const noexcept { return tapSuppressed_; }
    bool HoldSuppressed() const noexcept { return holdSuppressed_; }
    const TouchPoint& LastTap() const noexcept { return lastTap_; }
    GestureKind DragKind() const noexcept { return dragKind_; }
    std::size_t GestureQueueSize() const noexcept { return gestureQueue_.size(); }

private:
    void Send(const GestureEvent& gesture);
    void PlaceInPinchPair(const TouchPoint& touch);
    void ClearPinch() noexcept;

    std::vector<TouchPoint> touches_;
    std::vector<TouchPoint> gestureTouches_;
    std::unordered_map<std::int32_t, std::int32_t> idMap_;
    std::deque<GestureEvent> gestureQueue_;
    GameWindowBase* window_;
    std::array<TouchPoint, 2> pinchPair_{};
    Vec2f touchScale_{1.0f, 1.0f};
    std::int32_t displayWidth_ = 0;
    std::int32_t displayHeight_ = 0;
    std::int32_t nextTouchId_ = 2;
    TouchCapabilities capabilities_;
    std::int64_t windowHandle_ = 0;
    ScreenOrientation displayOrientation_ = ScreenOrientation::Default;
    GestureKind enabledGestures_ = GestureKind::None;
    bool mouseAsTouch_ = false;
    bool mouseGestures_ = false;
    bool pinchStarted_ = false;
    bool tapSuppressed_ = false;
    bool holdSuppressed_ = false;
    TouchPoint lastTap_;
    GestureKind dragKind_ = GestureKind::None;
};

}  // namespace fw

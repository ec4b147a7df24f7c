#pragma once

#include <cstdint>
#include <memory>

#include "framework/base/ScreenOrientation.h"
#include "framework/host/GestureEvent.h"
#include "framework/host/GestureKind.h"
#include "framework/host/TouchCapabilities.h"
#include "framework/host/TouchPointList.h"
#include "framework/host/TouchPointState.h"

namespace fw {

class GameWindowBase;
class TouchInputState;

// The touch panel of the primary window: the first window the platform received. Without a primary
// window reads answer empty or zero, events and writes go nowhere and TakeGesture raises
// InvalidOperationError. Main thread only.
class TouchInputFacade {
public:
    static GameWindowBase* PrimaryWindow() noexcept;
    static void SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept;
    static TouchInputState& StateOf(GameWindowBase& window);

    static TouchPointList GetState();
    static TouchCapabilities GetCapabilities();
    static void AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position);
    static void AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position, bool isMouse);
    static void ReleaseAll();
    static bool GestureAvailable();
    static GestureEvent TakeGesture();

    static std::int32_t DisplayWidth();
    static void SetDisplayWidth(std::int32_t width);
    static std::int32_t DisplayHeight();
    static void SetDisplayHeight(std::int32_t height);
    static ScreenOrientation DisplayOrientation();
    static void SetDisplayOrientation(ScreenOrientation orientation);
    static GestureKind EnabledGestures();
    static void SetEnabledGestures(GestureKind gestures);
    static bool MouseAsTouch();
    static void SetMouseAsTouch(bool value);
    static bool MouseGestures();
    static void SetMouseGestures(bool value);
    static std::int64_t WindowHandle();
    static void SetWindowHandle(std::int64_t handle);
};

}  // namespace fw

/*
 * Forwards touch reads, events and settings to the TouchInputState of one shared primary window.
 * Each call looks the window up afresh through PrimaryState, so changing the primary window
 * redirects the next call at once. Nothing is cached or queued here: what arrives before a primary
 * window is set is dropped.
 */
#include "framework/host/TouchInputFacade.h"

#include "framework/base/Errors.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/TouchInputState.h"

namespace fw {
namespace {

// The function-local static is built on first use, so no static initialisation order matters. The
// pointer shares ownership and keeps the window alive until it is replaced.
std::shared_ptr<GameWindowBase>& Primary() {
    static std::shared_ptr<GameWindowBase> primary;
    return primary;
}

// The result points into the window and is good only while that window lives, so callers use it at
// once and do not store it.
TouchInputState* PrimaryState() {
    const auto& window = Primary();
    return window ? &window->TouchState() : nullptr;
}

}  // namespace

GameWindowBase* TouchInputFacade::PrimaryWindow() noexcept { return Primary().get(); }

void TouchInputFacade::SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept {
    Primary() = std::move(window);
}

TouchInputState& TouchInputFacade::StateOf(GameWindowBase& window) { return window.TouchState(); }

TouchPointList TouchInputFacade::GetState() {
    auto* state = PrimaryState();
    return state ? state->GetState() : TouchPointList::Empty();
}

TouchCapabilities TouchInputFacade::GetCapabilities() {
    auto* state = PrimaryState();
    // The fallback is a default value that never ran Initialize: not connected, zero touches.
    return state ? state->GetCapabilities() : TouchCapabilities();
}

void TouchInputFacade::AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position) {
    AddEvent(nativeId, state, position, false);
}

void TouchInputFacade::AddEvent(std::int32_t nativeId, TouchPointState state, Vec2f position, bool isMouse) {
    if (auto* touch = PrimaryState()) {
        touch->AddEvent(nativeId, state, position, isMouse);
    }
}

void TouchInputFacade::ReleaseAll() {
    if (auto* state = PrimaryState()) {
        state->ReleaseAll();
    }
}

bool TouchInputFacade::GestureAvailable() {
    auto* state = PrimaryState();
    return state != nullptr && state->GestureAvailable();
}

GestureEvent TouchInputFacade::TakeGesture() {
    auto* state = PrimaryState();
    // Throws the same error as an empty gesture queue, so callers handle one case for both.
    if (state == nullptr) {
        throw InvalidOperationError("no gesture is waiting");
    }
    return state->TakeGesture();
}

// Defines a getter and a setter for each listed property. Name must match a getter and a Set
// method of TouchInputState, and Fallback is what the getter answers without a primary window.
#define STONEWAKE_FACADE_PROPERTY(Type, Name, Fallback)            \
    Type TouchInputFacade::Name() {                                \
        const auto* state = PrimaryState();                        \
        return state ? state->Name() : Fallback;                   \
    }                                                              \
    void TouchInputFacade::Set##Name(Type value) {                 \
        if (auto* state = PrimaryState()) {                        \
            state->Set##Name(value);                               \
        }                                                          \
    }
STONEWAKE_FACADE_PROPERTY(std::int32_t, DisplayWidth, 0)
STONEWAKE_FACADE_PROPERTY(std::int32_t, DisplayHeight, 0)
STONEWAKE_FACADE_PROPERTY(ScreenOrientation, DisplayOrientation, ScreenOrientation::Default)
STONEWAKE_FACADE_PROPERTY(GestureKind, EnabledGestures, GestureKind::None)
STONEWAKE_FACADE_PROPERTY(bool, MouseAsTouch, false)
STONEWAKE_FACADE_PROPERTY(bool, MouseGestures, false)
STONEWAKE_FACADE_PROPERTY(std::int64_t, WindowHandle, 0)
#undef STONEWAKE_FACADE_PROPERTY

}  // namespace fw

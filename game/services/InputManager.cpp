/*
 * Merges four pads and the keyboard device into one input device. Handler calls go through
 * Dispatch, which offers them to every device and records the last one that acted in activeKind_
 * and activePad_. The queries, Vibrate and Suppress then follow that pair, while binding updates,
 * resyncs and vibration timing reach all the devices that need them, active or not.
 */
#include "game/services/InputManager.h"

#include "framework/base/Errors.h"

namespace game {

InputManager::InputManager(std::int32_t activePad, std::int32_t activeKind)
    : activeKind_(activeKind), activePad_(activePad) {
    // Both ActivePad overloads index pads_ with activePad_ unchecked, so the range is settled
    // here; later only Dispatch changes it, to one of its loop indices.
    if (activePad < 0 || activePad >= PadCount) {
        throw fw::ArgumentOutOfRangeError("active pad " + std::to_string(activePad) + " is not 0-3");
    }
    for (std::int32_t index = 0; index < PadCount; ++index) {
        pads_[static_cast<std::size_t>(index)] = std::make_unique<GamepadDevice>(index);
    }
}

const GamepadDevice& InputManager::Pad(std::int32_t index) const {
    if (index < 0 || index >= PadCount) {
        throw fw::IndexOutOfRangeError("pad " + std::to_string(index) + " is not 0-3");
    }
    return *pads_[static_cast<std::size_t>(index)];
}

GamepadDevice& InputManager::ActivePad() noexcept { return *pads_[static_cast<std::size_t>(activePad_)]; }

const GamepadDevice& InputManager::ActivePad() const noexcept {
    return *pads_[static_cast<std::size_t>(activePad_)];
}

bool InputManager::IsPadConnected() const { return ActivePad().IsPadConnected(); }

bool InputManager::IsPadAvailable() const { return ActivePad().IsPadConnected(); }

bool InputManager::HasFullPadProfile() const { return ActivePad().HasFullPadProfile(); }

// A connected pad is not enough to leave pointer mode; it must also be the kind that acted last.
// Unplugging the active pad brings pointer mode back although activeKind_ stays KindPad.
bool InputManager::IsPointerMode() const { return !ActivePad().IsPadConnected() || activeKind_ == KindKeyboard; }

std::optional<fw::IntPoint2> InputManager::GetPointerPosition() const {
    return activeKind_ == KindKeyboard ? keyboardDevice_.GetPointerPosition() : std::nullopt;
}

// The loop does not stop at the first device that acts, so each handler sees every update. If pads
// 1 and 3 both act, pad 3 becomes active; if the keyboard acts too, the kind turns to keyboard but
// activePad_ stays 3, and GetActivePadIndex still answers 3.
template <typename Handler>
bool InputManager::Dispatch(Handler&& handler) {
    for (std::int32_t index = 0; index < PadCount; ++index) {
        if (handler(static_cast<InputDeviceInterface&>(*pads_[static_cast<std::size_t>(index)]))) {
            activeKind_ = KindPad;
            activePad_ = index;
        }
    }
    if (handler(static_cast<InputDeviceInterface&>(keyboardDevice_))) {
        activeKind_ = KindKeyboard;
    }
    // True even when no device acted, so the result does not tell a caller whether there was
    // input; the active kind and pad keep their earlier values in that case.
    return true;
}

bool InputManager::HandleMenuInput(bool enabled) {
    return Dispatch([&](InputDeviceInterface& device) { return device.HandleMenuInput(enabled); });
}

bool InputManager::HandleTextPanelInput(bool enabled) {
    return Dispatch([&](InputDeviceInterface& device) { return device.HandleTextPanelInput(enabled); });
}

bool InputManager::HandlePauseMenuInput(bool enabled) {
    return Dispatch([&](InputDeviceInterface& device) { return device.HandlePauseMenuInput(enabled); });
}

bool InputManager::HandlePanelScreenInput(bool enabled) {
    return Dispatch([&](InputDeviceInterface& device) { return device.HandlePanelScreenInput(enabled); });
}

bool InputManager::HandlePlayInput(bool enabled, bool menuMode, fw::Vec2f playerPosition, float elapsedSeconds,
                                   std::int32_t) {
    // Each device is told the kind as it stands at its call, so a pad that acted earlier in the
    // loop already counts.
    return Dispatch([&](InputDeviceInterface& device) {
        return device.HandlePlayInput(enabled, menuMode, playerPosition, elapsedSeconds, activeKind_);
    });
}

// Moving the pointer is enough to switch to the keyboard kind. Without motion the kind is left
// alone, and the result is true either way.
bool InputManager::DetectPointerMotion(bool active) {
    if (keyboardDevice_.DetectPointerMotion(active)) {
        activeKind_ = KindKeyboard;
    }
    return true;
}

bool InputManager::TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton, std::int32_t& kind) {
    return keyboardDevice_.TryCaptureKeyOrMouseButton(keyCode, mouseButton, kind);
}

// Pads are asked in index order and the first capture ends the search, so later pads are not
// polled in that call.
bool InputManager::TryCapturePadButton(std::int32_t& code) {
    for (const std::unique_ptr<GamepadDevice>& pad : pads_) {
        if (pad->TryCapturePadButton(code)) {
            return true;
        }
    }
    // 0 is also the code of PadCode::A, so a caller must go by the returned bool and not by the
    // code.
    code = 0;
    return false;
}

// Both captures can draw on devices that are not active, so every device takes a new baseline, not
// just the active one.
void InputManager::ResyncPreviousState() {
    keyboardDevice_.ResyncPreviousState();
    for (const std::unique_ptr<GamepadDevice>& pad : pads_) {
        pad->ResyncPreviousState();
    }
}

void InputManager::UpdateVibration(float elapsedSeconds) {
    for (const std::unique_ptr<GamepadDevice>& pad : pads_) {
        pad->UpdateVibration(elapsedSeconds);
    }
}

// Takes a pointer to an interface method so that the three suppress calls share one choice of
// device. The call through the pointer is virtual and runs the device's own override.
void InputManager::Suppress(void (InputDeviceInterface::*operation)()) {
    if (activeKind_ == KindKeyboard) {
        (static_cast<InputDeviceInterface&>(keyboardDevice_).*operation)();
    }
    if (activeKind_ == KindPad) {
        (static_cast<InputDeviceInterface&>(ActivePad()).*operation)();
    }
}

void InputManager::SuppressBackAction() { Suppress(&InputDeviceInterface::SuppressBackAction); }

void InputManager::SuppressConfirmAction() { Suppress(&InputDeviceInterface::SuppressConfirmAction); }

void InputManager::SuppressThirdAction() { Suppress(&InputDeviceInterface::SuppressThirdAction); }

// A request made while the keyboard is the active kind is dropped, not kept for a later switch to
// a pad.
void InputManager::Vibrate(float strength, float durationSeconds) {
    if (activeKind_ == KindPad) {
        ActivePad().Vibrate(strength, durationSeconds);
    }
}

// The active pad can change while an earlier one is still vibrating, so all four are stopped;
// UpdateVibration covers all four for the same reason.
void InputManager::StopVibration() {
    for (const std::unique_ptr<GamepadDevice>& pad : pads_) {
        pad->StopVibration();
    }
}

void InputManager::ApplyBindings() {
    keyboardDevice_.ApplyBindings();
    for (const std::unique_ptr<GamepadDevice>& pad : pads_) {
        pad->ApplyBindings();
    }
}

}  // namespace game

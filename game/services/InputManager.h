#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/services/GamepadDevice.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/KeyboardMouseDevice.h"

namespace game {

// The active input device the game keeps in the slot of InputBindings: the keyboard-and-pointer
// device and four pad devices, every one of them taking part in every handler call, so any pad and
// the keyboard drive the menus at once. In each call the last device that acted wins (pads 0-3,
// then the keyboard): it decides the queries' answers, where vibration goes and whether pad or
// pointer aiming reaches the floor.
class InputManager final : public InputDeviceInterface {
public:
    static constexpr std::int32_t PadCount = 4;

    InputManager(std::int32_t activePad, std::int32_t activeKind);

    std::int32_t GetActivePadIndex() const override { return activePad_; }
    bool IsPadConnected() const override;
    bool IsPadAvailable() const override;
    bool HasFullPadProfile() const override;
    bool IsPointerMode() const override;
    std::int32_t GetActiveDeviceKind() const override { return activeKind_; }
    std::optional<fw::IntPoint2> GetPointerPosition() const override;

    bool HandleMenuInput(bool enabled) override;
    bool HandleTextPanelInput(bool enabled) override;
    bool DetectPointerMotion(bool active) override;
    bool HandlePauseMenuInput(bool enabled) override;
    bool HandlePanelScreenInput(bool enabled) override;
    bool HandlePlayInput(bool enabled, bool menuMode, fw::Vec2f playerPosition, float elapsedSeconds,
                         std::int32_t kind) override;

    bool TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton, std::int32_t& kind) override;
    bool TryCapturePadButton(std::int32_t& code) override;
    void ResyncPreviousState() override;

    void UpdateVibration(float elapsedSeconds) override;
    void SuppressBackAction() override;
    void SuppressConfirmAction() override;
    void SuppressThirdAction() override;
    void Vibrate(float strength, float durationSeconds) override;
    void StopVibration() override;
    void ApplyBindings() override;

    const KeyboardMouseDevice& Keyboard() const noexcept { return keyboardDevice_; }
    const GamepadDevice& Pad(std::int32_t index) const;

private:
    GamepadDevice& ActivePad() noexcept;
    const GamepadDevice& ActivePad() const noexcept;
    // Runs a handler on every pad, then the keyboard device; the last that acted becomes active.
    template <typename Handler>
    bool Dispatch(Handler&& handler);
    // The keyboard device's operation while it is the active kind, the active pad's while pads are.
    void Suppress(void (InputDeviceInterface::*operation)());

    KeyboardMouseDevice keyboardDevice_;
    std::array<std::unique_ptr<GamepadDevice>, PadCount> pads_;
    std::int32_t activeKind_;
    std::int32_t activePad_;
};

}  // namespace game

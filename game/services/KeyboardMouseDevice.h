#pragma once

#include <array>
#include <cstdint>

#include "framework/host/KeyMaskSnapshot.h"
#include "framework/host/PointerSnapshot.h"
#include "game/services/InputBinding.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game {

class InputTargets;

// The keyboard and the pointer as one input device. Keys come from the framework keyboard. The
// pointer is the touch controls' menu pointer (a finger, or the mouse's primary button delivered as
// a touch) turned into 480x270 game units, with the wheel and the other mouse buttons of the
// framework mouse; only the rebinding capture reads the framework mouse whole. Pad 0's Back button
// (and Backspace) backs out of the menus even while the keyboard is the active device.
//
// Edges: an input is newly pressed when it is down now and was up in the state the last handler
// stored; a pointer button clicks when it is up now and was down then (a click is taken on release).
class KeyboardMouseDevice final : public InputDeviceInterface {
public:
    // Fixed keys of the framework key enumeration.
    static constexpr std::int32_t BackKey = 27;
    static constexpr std::int32_t ConfirmKey = 13;
    static constexpr std::int32_t PauseKey = 27;
    static constexpr std::int32_t ThirdKey = 32;
    static constexpr std::int32_t NextTabKey = 9;
    static constexpr std::int32_t UpKey = 38;
    static constexpr std::int32_t DownKey = 40;
    static constexpr std::int32_t LeftKey = 37;
    static constexpr std::int32_t RightKey = 39;
    static constexpr std::int32_t BackspaceKey = 8;
    // Where the room's playfield starts in the 480x270 picture.
    static constexpr float PlayfieldLeft = 72.0f;
    static constexpr float PlayfieldTop = 15.0f;

    // Reads the pointer, the keyboard and pad 0's Back as they are now; the action bindings stay
    // cleared (key code 0) until ApplyBindings.
    KeyboardMouseDevice();

    std::int32_t GetActivePadIndex() const override { return 0; }
    bool IsPadConnected() const override { return true; }
    bool IsPadAvailable() const override { return true; }
    bool HasFullPadProfile() const override { return true; }
    bool IsPointerMode() const override { return true; }
    std::int32_t GetActiveDeviceKind() const override { return 0; }
    std::optional<fw::IntPoint2> GetPointerPosition() const override { return pointer_.Position(); }

    bool HandleMenuInput(bool enabled) override;
    bool HandleTextPanelInput(bool enabled) override;
    bool DetectPointerMotion(bool active) override;
    bool HandlePauseMenuInput(bool enabled) override;
    bool HandlePanelScreenInput(bool enabled) override;
    bool HandlePlayInput(bool enabled, bool menuMode, fw::Vec2f playerPosition, float elapsedSeconds,
                         std::int32_t kind) override;

    bool TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton, std::int32_t& kind) override;
    bool TryCapturePadButton(std::int32_t& code) override {
        code = 0;
        return false;
    }
    void ResyncPreviousState() override;

    // No rumble on a keyboard.
    void UpdateVibration(float) override {}
    void SuppressBackAction() override;
    void SuppressConfirmAction() override;
    void SuppressThirdAction() override;
    void Vibrate(float, float) override {}
    void StopVibration() override {}
    void ApplyBindings() override;

    // The touch controls' pointer in game units (enabled is passed on to them), with the framework
    // mouse's wheel and non-primary buttons.
    static fw::PointerSnapshot ReadTouchPointer(bool enabled);

    const std::array<InputBinding, InputBindings::ActionCount>& ActionBindings() const noexcept { return actionBindings_; }
    const fw::PointerSnapshot& StoredPointer() const noexcept { return pointer_; }
    const fw::KeyMaskSnapshot& StoredKeys() const noexcept { return keys_; }

private:
    // One reading of the keyboard and pointer against the stored state.
    struct Reading {
        fw::PointerSnapshot pointer;
        fw::KeyMaskSnapshot keys;
    };
    Reading Read(bool pointerEnabled) const;
    bool KeyPressed(const Reading& now, std::int32_t key) const noexcept;
    bool ActionPressed(const Reading& now, std::int32_t action) const noexcept;
    bool Clicked(const Reading& now, std::uint8_t bit) const noexcept;
    // The four directions as roles, the wheel included for up and down.
    bool UpPressed(const Reading& now) const noexcept;
    bool DownPressed(const Reading& now) const noexcept;
    bool LeftPressed(const Reading& now) const noexcept;
    bool RightPressed(const Reading& now) const noexcept;
    // Pad 0's Back newly pressed, or Backspace; remembers the Back bit.
    bool PadBackPressed(const Reading& now);
    // Stores the reading; answers whether anything acted or the pointer moved.
    bool Finish(const Reading& now, bool acted);
    void Suppress(std::int32_t roleKey, std::int32_t roleButton);

    std::array<InputBinding, InputBindings::ActionCount> actionBindings_{};
    InputBinding backKey_;
    InputBinding confirmKey_;
    InputBinding pauseKey_;
    InputBinding thirdKey_;
    InputBinding nextTabKey_;
    InputBinding upKey_;
    InputBinding downKey_;
    InputBinding leftKey_;
    InputBinding rightKey_;
    fw::PointerSnapshot captureBaselinePointer_;
    fw::KeyMaskSnapshot captureBaselineKeys_{};
    fw::PointerSnapshot pointer_;
    fw::KeyMaskSnapshot keys_{};
    bool padBackWasDown_ = false;
};

}  // namespace game

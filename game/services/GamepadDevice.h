#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/host/PadState.h"
#include "framework/host/StickDeadZone.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game {

// The input device of one game controller (player index 0-3). It turns presses and stick pushes
// into screen operations, builds the play vectors and held flags, captures a new press for
// rebinding and runs the vibration timer. Without a controller the text panel and play take the
// touch controls' virtual pad in its place.
class GamepadDevice final : public InputDeviceInterface {
public:
    // A menu step needs the left stick past this.
    static constexpr float StickStepThreshold = 0.8f;
    // A play vector counts past this length.
    static constexpr float PlayVectorThreshold = 0.2f;
    static constexpr float LongestVibration = 1.0f;
    static constexpr float LeftDeadZone = 0.24f;
    static constexpr float RightDeadZone = 0.265f;

    explicit GamepadDevice(std::int32_t playerIndex);

    std::int32_t GetActivePadIndex() const override { return playerIndex_; }
    bool IsPadConnected() const override { return connected_; }
    bool IsPadAvailable() const override { return connected_; }
    bool HasFullPadProfile() const override;
    bool IsPointerMode() const override { return false; }
    std::int32_t GetActiveDeviceKind() const override { return KindPad; }
    std::optional<fw::IntPoint2> GetPointerPosition() const override { return std::nullopt; }

    bool HandleMenuInput(bool enabled) override;
    bool HandleTextPanelInput(bool enabled) override;
    bool DetectPointerMotion(bool) override { return false; }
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

    // v past the dead zone d, rescaled to 0..1 (computed in double precision).
    static float ApplyAxisDeadZone(float value, float deadZone) noexcept;
    static fw::Vec2f ApplyAxisDeadZone(fw::Vec2f value, float deadZone) noexcept;
    // The vector's length past the dead zone, rescaled; its direction kept.
    static fw::Vec2f ApplyRadialDeadZone(fw::Vec2f value, float deadZone) noexcept;

    float VibrationTimer() const noexcept { return vibrationTimer_; }
    float VibrationStrength() const noexcept { return vibrationStrength_; }
    const std::array<InputStateValue, InputBindings::ActionCount>& ActionBindings() const noexcept {
        return actionBindings_;
    }

private:
    enum MenuButton : std::size_t { MenuBack, MenuConfirm, MenuThird, MenuPause, MenuPreviousTab, MenuNextTab };
    struct Directions {
        bool Up = false;
        bool Down = false;
        bool Right = false;
        bool Left = false;
    };

    fw::PadState ReadState(fw::StickDeadZone mode) const;
    // Reads the menu state; none (nothing stored) when the pad is not connected.
    std::optional<fw::PadState> ReadMenuState();
    // Confirm and back trade places while the settings swap them.
    const InputStateValue& ConfirmButton() const;
    const InputStateValue& BackButton() const;
    bool NewlyPressed(const InputStateValue& button, const fw::PadState& now) const noexcept;
    void RefreshTriggers(const fw::PadState& now) noexcept;
    // The directions by their action bindings or by the left stick crossing the step threshold.
    Directions MenuDirections(const fw::PadState& now) const noexcept;
    void SuppressRole(std::int32_t code);
    // Calls the screen operation of every role that fired, in the roles' order (confirm, back,
    // third, previous tab, next tab, up, down, right, left); answers whether any was called.
    struct ScreenRoutes;
    bool RouteRoles(const fw::PadState& now, const ScreenRoutes& routes, bool confirmFlag);

    fw::PadState captureBaseline_;
    std::array<InputStateValue, InputBindings::ActionCount> actionBindings_{};
    std::array<InputStateValue, 6> menuButtons_;
    std::int32_t playerIndex_;
    bool connected_ = true;
    fw::PadState previousState_;
    float vibrationTimer_ = 0.0f;
    float vibrationStrength_ = 0.0f;
    float leftDeadZone_ = LeftDeadZone;
    float rightDeadZone_ = RightDeadZone;
};

}  // namespace game

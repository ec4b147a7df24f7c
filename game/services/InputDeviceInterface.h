#pragma once

#include <cstdint>
#include <optional>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"

namespace game {

// The one interface through which the game reads input. A device does not report pressed actions:
// each screen has a handler that reads the input, calls the screen operations the input means and
// answers whether it acted; the play handler writes the floor's input block instead. The game keeps
// one implementation (the input manager) in the device slot of InputBindings.
class InputDeviceInterface {
public:
    // Device kinds.
    static constexpr std::int32_t KindPad = 0;
    static constexpr std::int32_t KindKeyboard = 1;

    virtual ~InputDeviceInterface() = default;

    // The pad the device stands for: the manager's active pad, a pad device's index, 0 otherwise.
    virtual std::int32_t GetActivePadIndex() const = 0;
    // Whether that pad is connected; the keyboard device answers true.
    virtual bool IsPadConnected() const = 0;
    // The same answer as IsPadConnected.
    virtual bool IsPadAvailable() const = 0;
    // The pad offers the extended control profile; the keyboard device answers true.
    virtual bool HasFullPadProfile() const = 0;
    // True when play is not driven by a connected pad.
    virtual bool IsPointerMode() const = 0;
    // The manager's active kind (KindPad or KindKeyboard); both device classes answer 0.
    virtual std::int32_t GetActiveDeviceKind() const = 0;
    // The pointer in 480x270 game units, or none when no pointer is in use.
    virtual std::optional<fw::IntPoint2> GetPointerPosition() const = 0;

    // Screen handlers: each calls the screen's input operations and answers whether it acted.
    virtual bool HandleMenuInput(bool enabled) = 0;
    virtual bool HandleTextPanelInput(bool enabled) = 0;
    // Polls the pointer and answers whether it moved; the flag is read by no device.
    virtual bool DetectPointerMotion(bool active) = 0;
    virtual bool HandlePauseMenuInput(bool enabled) = 0;
    virtual bool HandlePanelScreenInput(bool enabled) = 0;
    // Writes the floor's input block (vectors and held flags); playerPosition in room units.
    virtual bool HandlePlayInput(bool enabled, bool menuMode, fw::Vec2f playerPosition, float elapsedSeconds,
                                 std::int32_t kind) = 0;

    // A newly pressed key or mouse button, for rebinding (kind 0 key, 1 mouse).
    virtual bool TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton, std::int32_t& kind) = 0;
    // A newly pressed pad button code, for rebinding.
    virtual bool TryCapturePadButton(std::int32_t& code) = 0;
    // Makes the current input the baseline of the two captures.
    virtual void ResyncPreviousState() = 0;

    // Counts the vibration timer down by the step length.
    virtual void UpdateVibration(float elapsedSeconds) = 0;
    // Clear the floor's held flag of every play action that shares the back, confirm or third input.
    virtual void SuppressBackAction() = 0;
    virtual void SuppressConfirmAction() = 0;
    virtual void SuppressThirdAction() = 0;
    virtual void Vibrate(float strength, float durationSeconds) = 0;
    // Stops vibration at once.
    virtual void StopVibration() = 0;
    // Copies the binding tables of InputBindings into the device.
    virtual void ApplyBindings() = 0;
};

}  // namespace game

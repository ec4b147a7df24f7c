#pragma once

#include <cstdint>

#include "framework/host/PadFeatures.h"
#include "framework/host/PadState.h"
#include "framework/host/PlayerSlot.h"
#include "framework/host/StickDeadZone.h"

namespace platform {
class GameController;
}

namespace fw {

// Gamepad access by player slot over the platform's controller list. Every read asks the platform
// afresh; the only lasting effect is the binding of an unassigned controller to a slot when the slot
// is first read. Main thread only.
class PadInput {
public:
    static constexpr std::int32_t MaxPadCount() noexcept { return 4; }

    static PadState GetState(PlayerSlot slot);
    static PadState GetState(std::int32_t slot);
    static PadState GetStateWithDeadZone(PlayerSlot slot, StickDeadZone mode);
    static PadState GetStateWithDeadZone(std::int32_t slot, StickDeadZone mode);
    static PadState GetStateWithDeadZones(PlayerSlot slot, StickDeadZone leftMode, StickDeadZone rightMode);
    static PadState GetStateWithDeadZones(std::int32_t slot, StickDeadZone leftMode, StickDeadZone rightMode);

    static PadFeatures GetCapabilities(PlayerSlot slot);
    static PadFeatures GetCapabilities(std::int32_t slot);

    // Vibration is not offered here: every form reports false and does nothing.
    static bool SetVibration(PlayerSlot slot, float leftMotor, float rightMotor) noexcept;
    static bool SetVibration(std::int32_t slot, float leftMotor, float rightMotor) noexcept;
    static bool SetVibrationWithTriggers(PlayerSlot slot, float leftMotor, float rightMotor, float leftTrigger,
                                         float rightTrigger) noexcept;
    static bool SetVibrationWithTriggers(std::int32_t slot, float leftMotor, float rightMotor, float leftTrigger,
                                         float rightTrigger) noexcept;

    static bool IsSlotAssigned(std::int32_t slot);
    static void AssignSlot(std::int32_t slot);
    static PadState ReadPlatformState(std::int32_t slot, StickDeadZone leftMode, StickDeadZone rightMode);
    static PadFeatures ReadPlatformCapabilities(std::int32_t slot);
    static PadFeatures CapabilitiesOf(const platform::GameController& controller);

private:
    static bool IsValidSlot(std::int32_t slot) noexcept { return static_cast<std::uint32_t>(slot) < 4u; }
};

}  // namespace fw

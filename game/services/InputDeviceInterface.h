#pragma once

namespace game {

// The one interface through which the game reads input. Until the input devices land it carries only
// what the game object calls every step and at unload; the devices add the rest.
class InputDeviceInterface {
public:
    virtual ~InputDeviceInterface() = default;

    // Counts the vibration timer down by the step length.
    virtual void UpdateVibration(float elapsedSeconds) = 0;
    // Polls the pointer and answers whether it moved; the flag is read by no device.
    virtual bool DetectPointerMotion(bool active) = 0;
    // Stops vibration at once.
    virtual void StopVibration() = 0;
};

}  // namespace game

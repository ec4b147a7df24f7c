/*
 * Turns the platform's controllers into PadState and PadFeatures values for a slot. The public
 * overloads narrow down to one slot check, after which the platform functions first bind a
 * controller to the slot if none holds it and then walk the controller list for that index. For a
 * state, button flags, pad directions and raw axes are gathered in a Reading, and shaping and
 * clamping happen only when the PadState is built from it. Nothing is cached between calls; the
 * index kept by each controller is what links it to a slot.
 */
#include "framework/host/PadInput.h"

#include "platform/gamecontroller/ControllerList.h"

namespace fw {
namespace {

using platform::ControllerButtonInput;
using platform::ControllerDirectionPad;

// Gathers raw input for one slot before any dead zone applies. Its defaults are the neutral
// values, so a control that a profile lacks reads as released or zero.
struct Reading {
    PadButton flags = PadButton::None;
    PadDirectionPad directions;
    Vec2f left;
    Vec2f right;
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
};

// Only ever adds the flag and never clears it, so readings from several elements or controllers
// merge as a union.
void ReadButton(const ControllerButtonInput& element, PadButton flag, Reading& reading) {
    if (element.isPressed) {
        reading.flags |= flag;
    }
}

// Records each direction twice, as a flag in the buttons word and as a field of the direction pad,
// because PadState stores the two separately. Opposite directions are not cancelled.
void ReadPad(const ControllerDirectionPad& pad, Reading& reading) {
    if (pad.up.isPressed) {
        reading.flags |= PadButton::DirectionUp;
        reading.directions.Up = ButtonPressState::Pressed;
    }
    if (pad.down.isPressed) {
        reading.flags |= PadButton::DirectionDown;
        reading.directions.Down = ButtonPressState::Pressed;
    }
    if (pad.left.isPressed) {
        reading.flags |= PadButton::DirectionLeft;
        reading.directions.Left = ButtonPressState::Pressed;
    }
    if (pad.right.isPressed) {
        reading.flags |= PadButton::DirectionRight;
        reading.directions.Right = ButtonPressState::Pressed;
    }
}

void ReadExtended(const platform::ExtendedGamepad& profile, Reading& reading) {
    ReadButton(profile.buttonA, PadButton::FaceA, reading);
    ReadButton(profile.buttonB, PadButton::FaceB, reading);
    ReadButton(profile.buttonX, PadButton::FaceX, reading);
    ReadButton(profile.buttonY, PadButton::FaceY, reading);
    ReadButton(profile.leftShoulder, PadButton::ShoulderLeft, reading);
    ReadButton(profile.rightShoulder, PadButton::ShoulderRight, reading);
    // The triggers count as buttons by the platform's own isPressed; their analogue values are
    // taken separately below.
    ReadButton(profile.leftTrigger, PadButton::TriggerLeft, reading);
    ReadButton(profile.rightTrigger, PadButton::TriggerRight, reading);
    ReadButton(profile.buttonMenu, PadButton::Menu, reading);
    ReadButton(profile.buttonOptions, PadButton::Options, reading);
    ReadPad(profile.dpad, reading);
    // The axes stay raw here, since PadThumbSticks needs the unshaped positions for its
    // stick-direction flags as well as for shaping.
    reading.left = Vec2f(profile.leftThumbstick.xAxis.value, profile.leftThumbstick.yAxis.value);
    reading.right = Vec2f(profile.rightThumbstick.xAxis.value, profile.rightThumbstick.yAxis.value);
    reading.leftTrigger = profile.leftTrigger.value;
    reading.rightTrigger = profile.rightTrigger.value;
}

// Sticks and triggers are left untouched, so they keep the neutral values of the Reading unless an
// extended profile filled them earlier.
void ReadBasic(const platform::BasicGamepad& profile, Reading& reading) {
    ReadButton(profile.buttonA, PadButton::FaceA, reading);
    ReadButton(profile.buttonB, PadButton::FaceB, reading);
    ReadButton(profile.buttonX, PadButton::FaceX, reading);
    ReadButton(profile.buttonY, PadButton::FaceY, reading);
    ReadPad(profile.dpad, reading);
}

}  // namespace

PadState PadInput::GetState(PlayerSlot slot) { return GetState(static_cast<std::int32_t>(slot)); }
// Without a stated mode both sticks get the per-axis dead zone, not the unshaped form.
PadState PadInput::GetState(std::int32_t slot) {
    return GetStateWithDeadZones(slot, StickDeadZone::PerAxis, StickDeadZone::PerAxis);
}
PadState PadInput::GetStateWithDeadZone(PlayerSlot slot, StickDeadZone mode) {
    return GetStateWithDeadZone(static_cast<std::int32_t>(slot), mode);
}
PadState PadInput::GetStateWithDeadZone(std::int32_t slot, StickDeadZone mode) {
    return GetStateWithDeadZones(slot, mode, mode);
}
PadState PadInput::GetStateWithDeadZones(PlayerSlot slot, StickDeadZone leftMode, StickDeadZone rightMode) {
    return GetStateWithDeadZones(static_cast<std::int32_t>(slot), leftMode, rightMode);
}

PadState PadInput::GetStateWithDeadZones(std::int32_t slot, StickDeadZone leftMode, StickDeadZone rightMode) {
    // An invalid slot returns before the platform is asked, so it can never bind a controller.
    // Valid slots are 0 to 3; -1 becomes 4294967295 in the unsigned comparison and fails as well.
    if (!IsValidSlot(slot)) {
        return PadState::Default;
    }
    return ReadPlatformState(slot, leftMode, rightMode);
}

PadFeatures PadInput::GetCapabilities(PlayerSlot slot) { return GetCapabilities(static_cast<std::int32_t>(slot)); }
PadFeatures PadInput::GetCapabilities(std::int32_t slot) {
    if (!IsValidSlot(slot)) {
        return PadFeatures{};
    }
    return ReadPlatformCapabilities(slot);
}

bool PadInput::SetVibration(PlayerSlot, float, float) noexcept { return false; }
bool PadInput::SetVibration(std::int32_t, float, float) noexcept { return false; }
bool PadInput::SetVibrationWithTriggers(PlayerSlot, float, float, float, float) noexcept { return false; }
bool PadInput::SetVibrationWithTriggers(std::int32_t, float, float, float, float) noexcept { return false; }

bool PadInput::IsSlotAssigned(std::int32_t slot) {
    const std::int64_t index = slot;
    for (const auto& controller : platform::ControllerList::controllers()) {
        if (controller && controller->playerIndex() == index) {
            return true;
        }
    }
    return false;
}

// Gives the slot the first unassigned controller in list order, and does nothing if the slot is
// already held or no controller is free. With one controller at index 0 and two unassigned, a call
// for slot 1 binds the earlier of the two and leaves the other for a later slot.
void PadInput::AssignSlot(std::int32_t slot) {
    if (IsSlotAssigned(slot)) {
        return;
    }
    const std::int64_t index = slot;
    for (const auto& controller : platform::ControllerList::controllers()) {
        if (!controller) {
            continue;
        }
        if (controller->playerIndex() == index) {
            return;
        }
        if (controller->playerIndex() == platform::GameController::UnassignedIndex) {
            controller->setPlayerIndex(index);
            // Stopping here keeps one call from binding every free controller to the same slot.
            return;
        }
    }
}

// Merges all controllers that carry the slot's index. Button flags and directions add up, while
// sticks and triggers come from the last one with an extended profile.
PadState PadInput::ReadPlatformState(std::int32_t slot, StickDeadZone leftMode, StickDeadZone rightMode) {
    // Must come before the loop, or a controller that is still unassigned would be missed by this
    // read.
    AssignSlot(slot);
    const std::int64_t index = slot;
    Reading reading;
    bool connected = false;
    for (const auto& controller : platform::ControllerList::controllers()) {
        if (!controller || controller->playerIndex() != index) {
            continue;
        }
        // The extended profile is preferred because it also supplies sticks, triggers, menu and
        // options; the basic one is only the fallback.
        if (const auto* extended = controller->extendedGamepad()) {
            ReadExtended(*extended, reading);
        } else if (const auto* basic = controller->gamepad()) {
            ReadBasic(*basic, reading);
        }
        // Set even when the controller has neither profile: it then counts as connected with
        // nothing pressed.
        connected = true;
    }
    PadState state(PadThumbSticks(reading.left, reading.right, leftMode, rightMode),
                   PadTriggers(reading.leftTrigger, reading.rightTrigger), PadButtonSet(reading.flags),
                   reading.directions);
    // The PadState constructor marks every state as connected, so the real result has to overwrite
    // it.
    state.Connected = connected;
    return state;
}

// Binds a free controller just as a state read does, then describes the first match only, without
// merging several.
PadFeatures PadInput::ReadPlatformCapabilities(std::int32_t slot) {
    AssignSlot(slot);
    const std::int64_t index = slot;
    for (const auto& controller : platform::ControllerList::controllers()) {
        if (controller && controller->playerIndex() == index) {
            return CapabilitiesOf(*controller);
        }
    }
    return PadFeatures{};
}

// Derives the record from which profiles exist, not from the single elements. Fields not set here,
// such as the label, the tag and the extra features, keep their defaults.
PadFeatures PadInput::CapabilitiesOf(const platform::GameController& controller) {
    const bool extended = controller.extendedGamepad() != nullptr;
    // The face buttons and directions are read from either profile, so having one of them is
    // enough.
    const bool either = extended || controller.gamepad() != nullptr;
    PadFeatures f;
    f.Connected = true;
    f.Kind = PadKind::Controller;
    f.HasFaceA = f.HasFaceB = f.HasFaceX = f.HasFaceY = either;
    f.HasDirectionDown = f.HasDirectionLeft = f.HasDirectionRight = f.HasDirectionUp = either;
    f.HasShoulderLeft = f.HasShoulderRight = either;
    f.HasOptions = f.HasMenu = extended;
    f.HasLeftStickX = f.HasLeftStickY = f.HasRightStickX = f.HasRightStickY = extended;
    f.HasTriggerLeft = f.HasTriggerRight = extended;
    return f;
}

}  // namespace fw

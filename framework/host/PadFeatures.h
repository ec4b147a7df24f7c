/*
 * Carries the answer to a controller query as plain data that starts out false, absent or NoDevice
 * throughout. PadInput returns it by value, so a copy a caller keeps does not follow later changes
 * of the controller. Both the equality operator and OperatorNotEqual go through OperatorEqual,
 * which leaves one definition of equality to maintain.
 */
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/host/PadKind.h"

namespace fw {

// Which controls the controller in a player slot offers. The all-zero record stands for no controller.
struct PadFeatures {
    // Stays false when no controller holds the slot; PadInput::CapabilitiesOf sets it together
    // with Kind.
    bool Connected = false;
    std::optional<std::string> DisplayLabel;
    std::optional<std::string> DeviceTag;
    bool HasFaceA = false;
    bool HasOptions = false;
    bool HasFaceB = false;
    bool HasDirectionDown = false;
    bool HasDirectionLeft = false;
    bool HasDirectionRight = false;
    bool HasDirectionUp = false;
    bool HasShoulderLeft = false;
    // PadInput::CapabilitiesOf leaves this and the other Aux fields at false, whatever the
    // controller's profile.
    bool HasAux6 = false;
    bool HasShoulderRight = false;
    bool HasAux7 = false;
    bool HasMenu = false;
    bool HasFaceX = false;
    bool HasFaceY = false;
    bool HasAux11 = false;
    bool HasLeftStickX = false;
    bool HasLeftStickY = false;
    bool HasRightStickX = false;
    bool HasRightStickY = false;
    bool HasTriggerLeft = false;
    bool HasTriggerRight = false;
    bool HasExtraFeature1 = false;
    bool HasExtraFeature2 = false;
    bool HasExtraFeature3 = false;
    PadKind Kind = PadKind::NoDevice;

    // Texts compare as texts; an absent text differs from an empty one.
    static bool OperatorEqual(const PadFeatures& a, const PadFeatures& b) noexcept;
    static bool OperatorNotEqual(const PadFeatures& a, const PadFeatures& b) noexcept { return !OperatorEqual(a, b); }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const PadFeatures& a, const PadFeatures& b) noexcept { return OperatorEqual(a, b); }
};

}  // namespace fw

/*
 * Describes a joystick-style device as a plain value that starts out disconnected, with no tag or
 * label and zero counts. Both operators and EqualsObject go through OperatorEqual, so a new field
 * that matters to equality has to be added there.
 */
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace fw {

// What a joystick-style device offers. DisplayLabel does not take part in equality.
struct StickDeviceFeatures {
    bool Connected = false;
    // An absent tag and a present but empty one compare as different, by the rules of
    // std::optional.
    std::optional<std::string> DeviceTag;
    std::optional<std::string> DisplayLabel;
    bool IsGamepad = false;
    std::int32_t AxisCount = 0;
    std::int32_t ButtonCount = 0;
    std::int32_t HatCount = 0;

    static bool OperatorEqual(const StickDeviceFeatures& a, const StickDeviceFeatures& b) noexcept;
    static bool OperatorNotEqual(const StickDeviceFeatures& a, const StickDeviceFeatures& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const StickDeviceFeatures& a, const StickDeviceFeatures& b) noexcept {
        return OperatorEqual(a, b);
    }
};

}  // namespace fw

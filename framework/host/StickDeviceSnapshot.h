#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/ButtonPressState.h"
#include "framework/host/StickDeviceHat.h"

namespace fw {

// One reading of a joystick-style device. The arrays are shared, as handed in; an absent array reads
// as an empty one in equality, hash and text.
struct StickDeviceSnapshot {
    bool Connected = false;
    std::shared_ptr<const std::vector<std::int32_t>> Axes;
    std::shared_ptr<const std::vector<ButtonPressState>> Buttons;
    std::shared_ptr<const std::vector<StickDeviceHat>> Hats;

    static bool OperatorEqual(const StickDeviceSnapshot& a, const StickDeviceSnapshot& b) noexcept;
    static bool OperatorNotEqual(const StickDeviceSnapshot& a, const StickDeviceSnapshot& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const StickDeviceSnapshot& a, const StickDeviceSnapshot& b) noexcept {
        return OperatorEqual(a, b);
    }
};

}  // namespace fw

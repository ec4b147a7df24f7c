#pragma once

#include <cstdint>
#include <string>

namespace fw {

// Pieces shared by the text forms of the input records, so that the gamepad, capability and
// joystick texts read alike.
struct InputTextParts {
    static constexpr const char* Close = "}";
    static constexpr const char* DeviceTagLabel = " DeviceTag:";
    static constexpr const char* DisplayLabelLabel = " DisplayLabel:";

    static std::string Bool(bool value) { return value ? "True" : "False"; }
    // The fixed numeric format of sample ids and joystick axes.
    static std::string Number(std::int32_t value) { return std::to_string(value); }
};

}  // namespace fw

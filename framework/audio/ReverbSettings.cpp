/*
 * Gives checked access by index to the fixed array of reverb parameters, with the reads and writes
 * of single values sharing one bounds check, and copies all the values out in array order.
 */
#include "framework/audio/ReverbSettings.h"

#include <string>

#include "framework/base/Errors.h"

namespace fw {

const DspParameter& ReverbSettings::Parameter(std::int32_t index) const {
    if (index < 0 || index >= ParameterCount) {
        throw IndexOutOfRangeError("reverb parameter " + std::to_string(index) + " does not exist");
    }
    return parameters_[static_cast<std::size_t>(index)];
}

DspParameter& ReverbSettings::Parameter(std::int32_t index) {
    // The const overload does the bounds check; casting const away is valid because this object is
    // itself non-const.
    return const_cast<DspParameter&>(static_cast<const ReverbSettings&>(*this).Parameter(index));
}

float ReverbSettings::Get(std::int32_t index) const { return Parameter(index).Value; }

void ReverbSettings::SetParameter(std::int32_t index, float value) { Parameter(index).SetValue(value); }

std::array<float, ReverbSettings::ParameterCount> ReverbSettings::Values() const noexcept {
    std::array<float, ParameterCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Needs no bounds check, since the result and the parameter array have the same length.
        values[i] = parameters_[i].Value;
    }
    return values;
}

}  // namespace fw

/*
 * Prints value and bounds through std::to_string, so 0.5 appears as 0.500000.
 */
#include "framework/audio/DspParameter.h"

namespace fw {

std::string DspParameter::ToString() const {
    return "{Value:" + std::to_string(Value) + " Minimum:" + std::to_string(Minimum) +
           " Maximum:" + std::to_string(Maximum) + "}";
}

}  // namespace fw

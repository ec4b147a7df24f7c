#pragma once

#include <string>

namespace fw {

// One reverb parameter of the settings file: a value kept within its bounds.
struct DspParameter {
    float Value = 0.0f;
    float Minimum = 0.0f;
    float Maximum = 0.0f;

    void SetValue(float value) noexcept {
        if (value < Minimum) {
            value = Minimum;
        } else if (value > Maximum) {
            value = Maximum;
        }
        Value = value;
    }
    std::string ToString() const;
};

}  // namespace fw

#pragma once

#include <array>
#include <cstdint>

#include "framework/audio/DspParameter.h"

namespace fw {

// The engine's one reverb preset: 22 parameters in file order, handed to the sound-clip layer's
// reverb effect as plain values.
class ReverbSettings {
public:
    static constexpr std::int32_t ParameterCount = 22;

    float Get(std::int32_t index) const;
    // Clamped to the parameter's bounds; an index outside 0..21 raises IndexOutOfRangeError.
    void SetParameter(std::int32_t index, float value);
    DspParameter& Parameter(std::int32_t index);
    const DspParameter& Parameter(std::int32_t index) const;
    std::array<float, ParameterCount> Values() const noexcept;

private:
    std::array<DspParameter, ParameterCount> parameters_{};
};

}  // namespace fw

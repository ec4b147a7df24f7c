/*
 * Converts the one-byte volume codes to decibels and linear gain, and owns the random source that
 * its callers share.
 */
#include "framework/audio/CueVolumeMath.h"

#include <chrono>
#include <cmath>

namespace fw {

float CueVolumeMath::ParseDecibels(std::uint8_t code) noexcept {
    const double ratio = static_cast<double>(code) / 80.1748600297963;
    // For code 0 the power term is 0, leaving -163.74 + 67.74 = -96 dB.
    return static_cast<float>(-163.7385212334047 / (1.0 + std::pow(ratio, 0.432254984608615)) + 67.7385212334047);
}

float CueVolumeMath::DecibelsToLinear(float decibels) noexcept {
    // Amplitude scale: 0 dB gives 1 and -20 dB gives 0.1.
    return static_cast<float>(std::pow(10.0, static_cast<double>(decibels) / 20.0));
}

float CueVolumeMath::ParseVolume(std::uint8_t code) noexcept { return DecibelsToLinear(ParseDecibels(code)); }

CueRandom& CueVolumeMath::SharedRandom() noexcept {
    static CueRandom random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

}  // namespace fw

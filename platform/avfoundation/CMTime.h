/*
 * Holds a time as a whole count of 1/timescale seconds, so 22050 at timescale 44100 is 0.5
 * seconds; a zero timescale reads as 0 instead of dividing by it.
 */
#pragma once

#include <cstdint>

namespace platform {

// A rational time: value / timescale seconds.
struct CMTime {
    std::int64_t value = 0;
    std::int32_t timescale = 1;

    static constexpr CMTime Make(std::int64_t value, std::int32_t timescale) noexcept { return {value, timescale}; }
    static CMTime MakeWithSeconds(double seconds, std::int32_t timescale) noexcept;
    double Seconds() const noexcept {
        return timescale == 0 ? 0.0 : static_cast<double>(value) / static_cast<double>(timescale);
    }
};

}  // namespace platform

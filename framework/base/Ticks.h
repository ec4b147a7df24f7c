#pragma once

#include <cstdint>

namespace fw {

// Durations are signed 64-bit counts of ticks of 100 ns.
inline constexpr std::int64_t TicksPerMillisecond = 10'000;
inline constexpr std::int64_t TicksPerSecond = 10'000'000;
inline constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;

inline constexpr double TicksToSeconds(std::int64_t ticks) noexcept {
    return static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
}

}  // namespace fw

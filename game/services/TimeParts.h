#pragma once

#include <cstdint>

namespace game {

// A time in seconds split for display into whole minutes, seconds and milliseconds, each truncated
// toward zero (a negative time gives negative parts).
struct TimeParts {
    explicit TimeParts(float seconds) noexcept;

    // Milliseconds + 1000 x Seconds + 60000 x Minutes, wrapping like the int32 sum it is.
    std::int32_t TotalMilliseconds() const noexcept;

    std::int32_t Milliseconds = 0;
    std::int32_t Seconds = 0;
    std::int32_t Minutes = 0;
};

}  // namespace game

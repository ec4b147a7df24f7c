#pragma once

#include <cstdint>

namespace fw {

// The time record handed to every update and draw. The host keeps one and changes it in place.
class FrameTime {
public:
    FrameTime() = default;
    FrameTime(std::int64_t total, std::int64_t elapsed) : Total(total), Elapsed(elapsed) {}
    FrameTime(std::int64_t total, std::int64_t elapsed, bool runningSlowly)
        : Total(total), Elapsed(elapsed), RunningSlowly(runningSlowly) {}

    // Total game time: the sum of every step run so far, in ticks of 100 ns.
    std::int64_t Total = 0;
    // In an update: that update's step. In the draw: the time the whole tick covered.
    std::int64_t Elapsed = 0;
    // Set while the fixed-step loop cannot keep up.
    bool RunningSlowly = false;
};

}  // namespace fw

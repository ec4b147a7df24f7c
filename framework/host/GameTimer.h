#pragma once

#include <cstdint>

#include "framework/host/HostClock.h"

namespace fw {

// A started stopwatch over the host's clock.
class GameTimer {
public:
    explicit GameTimer(HostClock& clock) : clock_(&clock), start_(clock.NowTicks()) {}

    std::int64_t ElapsedTicks() const { return clock_->NowTicks() - start_; }
    void Restart() { start_ = clock_->NowTicks(); }

private:
    HostClock* clock_;
    std::int64_t start_;
};

}  // namespace fw

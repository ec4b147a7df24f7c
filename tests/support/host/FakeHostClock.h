#pragma once

#include <cstdint>
#include <vector>

#include "framework/host/HostClock.h"

namespace fw::testsupport {

// A clock that moves only when told to, when slept on, and by a small step on every reading (as real
// time passes while the loop re-reads the timer).
class FakeHostClock final : public HostClock {
public:
    std::int64_t NowTicks() override {
        const std::int64_t now = now_;
        now_ += readStep_;
        ++reads_;
        return now;
    }

    void SleepMilliseconds(std::int32_t milliseconds) override {
        sleeps_.push_back(milliseconds);
        now_ += static_cast<std::int64_t>(milliseconds) * 10'000;
    }

    void Advance(std::int64_t ticks) { now_ += ticks; }
    void SetReadStep(std::int64_t ticks) { readStep_ = ticks; }
    std::int64_t Now() const { return now_; }
    const std::vector<std::int32_t>& Sleeps() const { return sleeps_; }
    void ClearSleeps() { sleeps_.clear(); }
    std::int64_t Reads() const { return reads_; }

private:
    std::int64_t now_ = 1'000'000'000;
    std::int64_t readStep_ = 0;
    std::int64_t reads_ = 0;
    std::vector<std::int32_t> sleeps_;
};

}  // namespace fw::testsupport

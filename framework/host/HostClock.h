#pragma once

#include <cstdint>

namespace fw {

// Where the host reads real time and how it waits. Tests put a clock of their own here so that the
// loop runs without sleeping.
class HostClock {
public:
    virtual ~HostClock() = default;
    // A monotonic reading in ticks of 100 ns.
    virtual std::int64_t NowTicks() = 0;
    virtual void SleepMilliseconds(std::int32_t milliseconds) = 0;
};

// The monotonic system clock and a real sleep of the calling thread.
class SystemHostClock final : public HostClock {
public:
    static SystemHostClock& Instance();
    std::int64_t NowTicks() override;
    void SleepMilliseconds(std::int32_t milliseconds) override;
};

}  // namespace fw

/*
 * Implements the host's clock on the standard steady clock and thread sleep, behind one shared
 * instance.
 */
#include "framework/host/HostClock.h"

#include <chrono>
#include <thread>

namespace fw {

SystemHostClock& SystemHostClock::Instance() {
    static SystemHostClock clock;
    return clock;
}

std::int64_t SystemHostClock::NowTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The epoch is unspecified, so only differences between readings mean anything.
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SystemHostClock::SleepMilliseconds(std::int32_t milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace fw

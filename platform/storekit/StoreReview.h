#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Stand-in for the store's rating prompt: a request is only counted (and noted on standard error),
// never shown, and no rating goes anywhere. Any thread.
class StoreReview {
public:
    static void RequestReview();
    static std::int32_t RequestCount() noexcept;
    // Count back to 0 (tests).
    static void Reset() noexcept;
};

}  // namespace platform

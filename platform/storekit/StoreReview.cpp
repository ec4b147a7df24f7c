/*
 * Counts rating requests in one process-wide atomic, so threads can request, read and reset
 * without a lock. Each request also prints a note on standard error.
 */
#include "platform/storekit/StoreReview.h"

#include <cstdio>

namespace platform {

namespace {

std::atomic<std::int32_t>& Count() {
    static std::atomic<std::int32_t> count{0};
    return count;
}

}  // namespace

void StoreReview::RequestReview() {
    Count().fetch_add(1);
    std::fprintf(stderr, "stonewake: the game asked for a rating (no prompt on this platform)\n");
}

std::int32_t StoreReview::RequestCount() noexcept { return Count().load(); }

void StoreReview::Reset() noexcept { Count().store(0); }

}  // namespace platform

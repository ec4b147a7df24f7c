/*
 * Sets two glibc malloc thresholds, once per process.
 */
#include "platform/eagl/HeapTuning.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepHeapAcrossFrames() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Setting these also stops glibc from adjusting the mapping threshold by itself.
        constexpr int mappedFrom = 8 * 1024 * 1024;
        constexpr int trimmedFrom = 64 * 1024 * 1024;
        mallopt(M_MMAP_THRESHOLD, mappedFrom);
        mallopt(M_TRIM_THRESHOLD, trimmedFrom);
    });
#endif
}

}  // namespace platform

/*
 * Keeps returned byte buffers for reuse and hands them out again by size. Get and Return both ask
 * FindFit for a position in the sorted idle list: Get takes the buffer at that position out,
 * Return inserts its buffer there, and so the order the search relies on is preserved. One mutex
 * guards the list, and both hold it across the search and the change that follows, since an index
 * is stale once another thread alters the list.
 */
#include "framework/content/ByteBufferPool.h"

#include <algorithm>
#include <utility>

#include "framework/base/Errors.h"

namespace fw {

ByteBufferPool::ByteBufferPool(std::int32_t minimumSizeBytes, std::int32_t maximumFreeCount)
    : minimumSize(minimumSizeBytes), maximumFree(maximumFreeCount) {
    if (minimumSizeBytes < 0) {
        throw ArgumentOutOfRangeError("the minimum buffer size must not be negative");
    }
    if (maximumFreeCount < 0) {
        throw ArgumentOutOfRangeError("the maximum free buffer count must not be negative");
    }
}

std::int32_t ByteBufferPool::FindFit(std::size_t size) const noexcept {
    // The early return also protects the unsigned subtraction below, which would wrap around for
    // an empty list.
    if (idleBuffers.empty()) {
        return -1;
    }
    // Binary search for the shortest buffer that is long enough; idleBuffers is sorted by length.
    std::size_t lo = 0;
    std::size_t hi = idleBuffers.size() - 1;
    while (lo <= hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::size_t length = idleBuffers[mid].size();
        if (length < size) {
            // A buffer that is too short at the upper end means none is long enough.
            if (mid < hi) {
                lo = mid + 1;
            } else {
                return -1;
            }
        } else if (length == size) {
            return static_cast<std::int32_t>(mid);
        } else {
            if (lo == mid) {
                return static_cast<std::int32_t>(mid);
            }
            // Position mid stays in range because it may be the answer. For lengths 4, 8, 16 and a
            // request of 5, hi drops to 1, length 4 moves lo to 1, and index 1 is returned.
            hi = mid;
        }
    }
    return -1;
}

ByteBufferPool::Buffer ByteBufferPool::Get(std::int32_t size) {
    if (size < 0) {
        throw ArgumentOutOfRangeError("a buffer size must not be negative");
    }
    const std::size_t wanted = static_cast<std::size_t>(std::max(size, minimumSize));
    {
        std::lock_guard<std::mutex> guard(lock_);
        const std::int32_t fit = FindFit(wanted);
        if (fit != -1) {
            const auto position = idleBuffers.begin() + fit;
            // A reused buffer keeps its old bytes and length, whereas a new one is zero-filled, so
            // callers must not expect cleared memory.
            Buffer lent = std::move(*position);
            idleBuffers.erase(position);
            return lent;
        }
        // None is long enough: the shortest idle buffer is the least likely to fit later requests,
        // so it goes, keeping memory bounded while requests grow.
        if (!idleBuffers.empty()) {
            idleBuffers.erase(idleBuffers.begin());
        }
    }
    return Buffer(wanted, 0);
}

void ByteBufferPool::Return(Buffer buffer) {
    std::lock_guard<std::mutex> guard(lock_);
    if (std::cmp_greater_equal(idleBuffers.size(), maximumFree)) {
        return;
    }
    const std::int32_t fit = FindFit(buffer.size());
    // No idle buffer is as long as this one, so appending keeps the list sorted.
    if (fit == -1) {
        idleBuffers.push_back(std::move(buffer));
    } else {
        idleBuffers.insert(idleBuffers.begin() + fit, std::move(buffer));
    }
}

std::int32_t ByteBufferPool::FreeCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<std::int32_t>(idleBuffers.size());
}

}  // namespace fw

#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace fw {

// Lends large byte arrays for texture and buffer transfers so that loading does not allocate a
// fresh megabyte-sized array per resource. Idle buffers are kept sorted by length; a request gets
// the smallest idle buffer that holds it. Safe to share between loading threads.
class ByteBufferPool {
public:
    using Buffer = std::vector<std::uint8_t>;

    // A negative minimum size or maximum free count raises ArgumentOutOfRangeError.
    ByteBufferPool(std::int32_t minimumSize, std::int32_t maximumFree);

    // A buffer of at least max(size, minimum size) bytes; its length may exceed the request. A
    // negative size raises ArgumentOutOfRangeError.
    Buffer Get(std::int32_t size);
    // Keeps the buffer for later requests unless the pool already holds its maximum.
    void Return(Buffer buffer);
    std::int32_t FreeCount() const;

private:
    // Index of the shortest idle buffer whose length is at least size, or -1. Caller holds lock_.
    std::int32_t FindFit(std::size_t size) const noexcept;

    mutable std::mutex lock_;
    std::vector<Buffer> idleBuffers;
    std::int32_t minimumSize;
    std::int32_t maximumFree;
};

}  // namespace fw

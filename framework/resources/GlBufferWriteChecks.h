#pragma once

#include <cstdint>

namespace fw {

// The range checks shared by index and vertex buffer writes, all in 64 bits: no negative start,
// count or offset, the elements inside the caller's array, the bytes inside the buffer.
struct GlBufferWriteChecks {
    // ArgumentOutOfRangeError for a negative start or count, or one that reaches past the array.
    static void RequireArrayRange(std::int64_t length, std::int32_t startIndex, std::int32_t elementCount,
                                  const char* name);
    // ArgumentOutOfRangeError for a negative offset; ArgumentError when the bytes end past the buffer.
    static void RequireBufferRange(std::int32_t byteOffset, std::int64_t bytes, std::int64_t bufferSize);
};

}  // namespace fw

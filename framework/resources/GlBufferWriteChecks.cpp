/*
 * Checks a write from both ends, the elements against the caller's array and the bytes against the
 * GL buffer, and throws at the first rule broken.
 */
#include "framework/resources/GlBufferWriteChecks.h"

#include <string>

#include "framework/base/Errors.h"

namespace fw {

void GlBufferWriteChecks::RequireArrayRange(std::int64_t length, std::int32_t startIndex, std::int32_t elementCount,
                                            const char* name) {
    if (startIndex < 0) {
        throw ArgumentOutOfRangeError("startIndex: negative");
    }
    if (elementCount < 0) {
        throw ArgumentOutOfRangeError("elementCount: negative");
    }
    // Widened before adding, since 2147483647 + 1 would overflow 32 bits. With length 5, start 2
    // and count 3 just fit, and start 5 with count 0 passes too.
    if (static_cast<std::int64_t>(startIndex) + elementCount > length) {
        throw ArgumentOutOfRangeError(std::string(name) + ": start index plus element count passes the array's end");
    }
}

void GlBufferWriteChecks::RequireBufferRange(std::int32_t byteOffset, std::int64_t bytes, std::int64_t bufferSize) {
    if (byteOffset < 0) {
        throw ArgumentOutOfRangeError("offsetInBytes: negative");
    }
    // Ending exactly at the buffer's end is allowed: offset 12 plus 8 bytes fits 20, offset 16
    // does not.
    if (static_cast<std::int64_t>(byteOffset) + bytes > bufferSize) {
        throw ArgumentError("offsetInBytes: the write ends past the buffer (" +
                            std::to_string(static_cast<std::int64_t>(byteOffset) + bytes) + " of " +
                            std::to_string(bufferSize) + " bytes)");
    }
}

}  // namespace fw

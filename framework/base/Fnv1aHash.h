#pragma once

#include <cstdint>
#include <istream>
#include <span>

namespace fw {

// A well-mixed 32-bit hash of bytes: FNV-1a followed by a final avalanche, so that keys differing
// only in their last bytes still spread over the whole range (shader caches key on it).
class Fnv1aHash {
public:
    static std::int32_t HashBytes(std::span<const std::uint8_t> bytes) noexcept;

    // Hashes the whole stream from its start, whatever its position, and leaves the position where
    // it was. A stream that cannot seek raises ArgumentError.
    static std::int32_t HashStream(std::istream& stream);

private:
    static std::uint32_t Accumulate(std::uint32_t h, std::span<const std::uint8_t> bytes) noexcept;
    static std::int32_t Finish(std::uint32_t h) noexcept;
};

}  // namespace fw

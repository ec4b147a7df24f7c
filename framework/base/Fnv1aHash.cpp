/*
 * Hashes a byte span or a whole stream to a signed 32-bit value. Both routes start from the same
 * basis, fold the bytes into one running value and mix it once at the end, so a stream gives the
 * same hash as a span of its bytes, wherever the chunks split.
 */
#include "framework/base/Fnv1aHash.h"

#include <array>

#include "framework/base/Errors.h"

namespace fw {

namespace {

constexpr std::uint32_t OffsetBasis = 0x811C9DC5u;
constexpr std::uint32_t Prime = 0x01000193u;

// Right shift that fills with the sign bit of h read as a signed 32-bit value.
std::uint32_t ArithmeticShiftRight(std::uint32_t h, unsigned count) noexcept {
    const std::uint32_t shifted = h >> count;
    if ((h & 0x80000000u) == 0) {
        return shifted;
    }
    // Sets the top count bits, as a signed shift would: 0x80000000 shifted by 7 is 0x01000000 and
    // becomes 0xFF000000.
    return shifted | ~(0xFFFFFFFFu >> count);
}

}  // namespace

std::uint32_t Fnv1aHash::Accumulate(std::uint32_t h, std::span<const std::uint8_t> bytes) noexcept {
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * Prime;
    }
    return h;
}

std::int32_t Fnv1aHash::Finish(std::uint32_t h) noexcept {
    h += h << 13;
    h ^= ArithmeticShiftRight(h, 7);
    h += h << 3;
    h ^= ArithmeticShiftRight(h, 17);
    h += h << 5;
    return static_cast<std::int32_t>(h);
}

std::int32_t Fnv1aHash::HashBytes(std::span<const std::uint8_t> bytes) noexcept {
    return Finish(Accumulate(OffsetBasis, bytes));
}

std::int32_t Fnv1aHash::HashStream(std::istream& stream) {
    const std::istream::pos_type remembered = stream.tellg();
    if (remembered == std::istream::pos_type(-1)) {
        throw ArgumentError("the stream to hash cannot tell its position");
    }
    stream.seekg(0, std::ios::beg);
    if (!stream) {
        throw ArgumentError("the stream to hash cannot seek");
    }
    std::array<std::uint8_t, 1024> chunk{};
    std::uint32_t h = OffsetBasis;
    for (;;) {
        stream.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = stream.gcount();
        if (got <= 0) {
            break;
        }
        h = Accumulate(h, std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(got)));
    }
    // The read that met the end left eofbit and failbit set, and seekg does nothing while failbit
    // is set, so clearing must come before restoring the position.
    stream.clear();
    stream.seekg(remembered);
    return Finish(h);
}

}  // namespace fw

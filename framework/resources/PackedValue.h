#pragma once

#include <cstdint>
#include <type_traits>

namespace fw {

// The shared part of the packed texel and vertex formats: one unsigned integer, laid out exactly as
// GL reads it, compared and hashed by its bits. Derived types add no fields.
template <typename Derived, typename Bits>
class PackedValue {
public:
    using PackedType = Bits;

    Bits GetPackedValue() const noexcept { return packedValue_; }
    // Stores the bits unchanged.
    void SetPackedValue(Bits value) noexcept { packedValue_ = value; }

    bool Equals(const Derived& other) const noexcept { return packedValue_ == other.packedValue_; }
    // True only for a value of the same packed type with the same bits.
    template <typename Other>
    bool EqualsAny(const Other& other) const noexcept {
        if constexpr (std::is_same_v<Other, Derived>) {
            return Equals(other);
        } else {
            return false;
        }
    }
    friend bool operator==(const Derived& a, const Derived& b) noexcept { return a.Equals(b); }

    // The bits zero-extended; a 64-bit value folds its halves with XOR.
    std::int32_t GetHashCode() const noexcept {
        if constexpr (sizeof(Bits) == 8) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(packedValue_) ^
                                             static_cast<std::uint32_t>(packedValue_ >> 32));
        } else {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(packedValue_));
        }
    }

protected:
    PackedValue() noexcept = default;
    explicit PackedValue(Bits value) noexcept : packedValue_(value) {}

    // The unsigned value of `width` bits starting at bit `shift`.
    std::uint32_t Field(unsigned shift, unsigned width) const noexcept {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(packedValue_) >> shift) &
                                          ((std::uint64_t{1} << width) - 1u));
    }

    Bits packedValue_ = 0;
};

}  // namespace fw

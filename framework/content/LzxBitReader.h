#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace fw {

// Reads the bits of one LZX frame: 16-bit little-endian words, each taken most significant bit
// first. Reading past the frame yields 1-bits, as a source at its end would; the decoder checks
// afterwards that no bit it consumed lay past the frame, so those bits never reach the output.
class LzxBitReader {
public:
    explicit LzxBitReader(std::span<const std::uint8_t> source) noexcept : source_(source) {}

    // Makes at least n (at most 32) bits available.
    void RequireBits(std::uint32_t n) noexcept {
        if (bitCount_ < n) {
            Refill();
        }
    }
    // The next n (at most 32) bits, which must be available; 0 bits give 0.
    std::uint32_t PeekBits(std::uint32_t n) const noexcept {
        return n == 0 ? 0u : static_cast<std::uint32_t>(bits_ >> (64u - n));
    }
    // Drops n available bits (n below 64).
    void DropBits(std::uint32_t n) noexcept {
        bits_ <<= n;
        bitCount_ -= n;
    }
    std::uint32_t TakeBits(std::uint32_t n) noexcept {
        RequireBits(n);
        const std::uint32_t value = PeekBits(n);
        DropBits(n);
        return value;
    }

    // Bits consumed from the frame's start so far; may pass the frame's end in corrupt data.
    std::uint64_t ConsumedBits() const noexcept { return static_cast<std::uint64_t>(position_) * 8u - bitCount_; }
    bool ConsumedWithinFrame() const noexcept { return ConsumedBits() <= static_cast<std::uint64_t>(source_.size()) * 8u; }

    // Skips the rest of the current 16-bit word, or the whole next word when no part of a word is
    // held, and empties the bit buffer: the stored bytes of an uncompressed block follow there.
    // Words count from where the bits began, which need not be an even offset in the frame.
    void AlignToWord() noexcept {
        if (bitCount_ == 0) {
            position_ += 2;
        } else {
            position_ -= 2 * static_cast<std::size_t>((bitCount_ - 1) / 16);
        }
        bits_ = 0;
        bitCount_ = 0;
    }
    // Byte-level reads; the bit buffer must be empty.
    void SkipByte() noexcept { ++position_; }
    bool ReadBytes(std::uint8_t* destination, std::size_t count) noexcept {
        if (position_ > source_.size() || count > source_.size() - position_) {
            return false;
        }
        if (count != 0) {
            std::memcpy(destination, source_.data() + position_, count);
        }
        position_ += count;
        return true;
    }

private:
    void Refill() noexcept {
        // Tops the buffer up to at least 49 bits, a word at a time; three words at once while
        // the frame has them.
        if (bitCount_ <= 16 && source_.size() >= 6 && position_ <= source_.size() - 6) {
            const std::uint8_t* at = source_.data() + position_;
            const std::uint64_t words = (static_cast<std::uint64_t>(at[0] | at[1] << 8) << 32) |
                                        (static_cast<std::uint64_t>(at[2] | at[3] << 8) << 16) |
                                        static_cast<std::uint64_t>(at[4] | at[5] << 8);
            bits_ |= words << (16u - bitCount_);
            bitCount_ += 48;
            position_ += 6;
            return;
        }
        while (bitCount_ <= 48) {
            std::uint32_t word = 0xFFFFu;
            if (position_ + 1 < source_.size()) {
                word = static_cast<std::uint32_t>(source_[position_]) | (static_cast<std::uint32_t>(source_[position_ + 1]) << 8);
            } else if (position_ < source_.size()) {
                word = static_cast<std::uint32_t>(source_[position_]) | 0xFF00u;
            }
            position_ += 2;
            bits_ |= static_cast<std::uint64_t>(word) << (48u - bitCount_);
            bitCount_ += 16;
        }
    }

    std::span<const std::uint8_t> source_;
    std::size_t position_ = 0;
    std::uint64_t bits_ = 0;
    std::uint32_t bitCount_ = 0;
};

}  // namespace fw

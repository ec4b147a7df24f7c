#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// Writes bits the way the LZX decoder reads them: most significant bit first into 16-bit words
// that are stored little-endian. Bytes may also be appended directly once the word is complete.
class LzxBitWriter {
public:
    void Put(std::uint32_t value, std::uint32_t count) {
        for (std::uint32_t bit = count; bit-- > 0;) {
            word_ = (word_ << 1) | ((value >> bit) & 1u);
            if (++wordBits_ == 16) {
                bytes_.push_back(static_cast<std::uint8_t>(word_));
                bytes_.push_back(static_cast<std::uint8_t>(word_ >> 8));
                word_ = 0;
                wordBits_ = 0;
            }
        }
    }
    // Completes the current word with zero bits, if one is begun.
    void FinishWord() {
        if (wordBits_ != 0) {
            Put(0, 16 - wordBits_);
        }
    }
    // The padding before stored bytes: the rest of the current word, or a whole word.
    void AlignForStoredBytes() { Put(0, wordBits_ == 0 ? 16 : 16 - wordBits_); }
    void PutByte(std::uint8_t value) { bytes_.push_back(value); }
    void PutUInt32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    bool WordBegun() const noexcept { return wordBits_ != 0; }
    // The finished bytes; the writer starts empty again.
    std::vector<std::uint8_t> Take() {
        FinishWord();
        std::vector<std::uint8_t> out;
        out.swap(bytes_);
        return out;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t word_ = 0;
    std::uint32_t wordBits_ = 0;
};

}  // namespace testsupport

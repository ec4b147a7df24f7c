/*
 * Stores the pressed keys as bits in eight 32-bit words. Word picks the word for a key code and
 * Bit the position inside it, and testing, setting and clearing go through that pair. Listing the
 * keys walks the words from low to high, so codes come out ascending. Counting comes first, to
 * size or check the destination.
 */
#include "framework/host/KeyMaskSnapshot.h"

#include "framework/base/Errors.h"

namespace fw {
namespace {

// Key 65 gives 65 & 31 = 1, so the mask is 2; its word is 65 >> 5 = 2.
std::uint32_t Bit(std::int32_t key) noexcept { return 1u << (static_cast<std::uint32_t>(key) & 31u); }

}  // namespace

const KeyMaskSnapshot::KeyArray& KeyMaskSnapshot::EmptyKeys() {
    static const KeyArray empty = std::make_shared<const std::vector<std::int32_t>>();
    return empty;
}

// Repeated codes set the same bit again and out-of-range codes are dropped by SetKey, so the list
// needs no cleaning beforehand.
KeyMaskSnapshot::KeyMaskSnapshot(ArrayArg<const std::int32_t> keys, bool flagA, bool flagB) noexcept
    : Flags(static_cast<std::uint8_t>((flagA ? 1u : 0u) | (flagB ? 2u : 0u))) {
    if (!keys) {
        return;
    }
    for (std::int32_t key : *keys) {
        SetKey(key);
    }
}

// Casting const away is allowed here because this overload is called on a non-const object.
std::uint32_t* KeyMaskSnapshot::Word(std::int32_t key) noexcept {
    return const_cast<std::uint32_t*>(static_cast<const KeyMaskSnapshot*>(this)->Word(key));
}

// The shift keeps the sign, so -1 stays -1 and 256 becomes 8. Both reach the default, and callers
// must check for null.
const std::uint32_t* KeyMaskSnapshot::Word(std::int32_t key) const noexcept {
    switch (key >> 5) {
        case 0: return &KeyBits0;
        case 1: return &KeyBits1;
        case 2: return &KeyBits2;
        case 3: return &KeyBits3;
        case 4: return &KeyBits4;
        case 5: return &KeyBits5;
        case 6: return &KeyBits6;
        case 7: return &KeyBits7;
        default: return nullptr;
    }
}

bool KeyMaskSnapshot::TestKey(std::int32_t key) const noexcept {
    const std::uint32_t* word = Word(key);
    return word != nullptr && (*word & Bit(key)) != 0;
}

void KeyMaskSnapshot::SetKey(std::int32_t key) noexcept {
    if (std::uint32_t* word = Word(key)) {
        *word |= Bit(key);
    }
}

void KeyMaskSnapshot::ClearKey(std::int32_t key) noexcept {
    if (std::uint32_t* word = Word(key)) {
        *word &= ~Bit(key);
    }
}

void KeyMaskSnapshot::ClearAll() noexcept {
    KeyBits0 = KeyBits1 = KeyBits2 = KeyBits3 = KeyBits4 = KeyBits5 = KeyBits6 = KeyBits7 = 0;
}

// Adds up neighbouring bits in pairs, nibbles and bytes; the multiplication then sums the four
// bytes into the top one. For 0xF0 the steps give 0xA0, 0x40 and 0x04, and the result is 4.
std::int32_t KeyMaskSnapshot::CountBits(std::uint32_t word) noexcept {
    word = word - ((word >> 1) & 0x55555555u);
    word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0Fu;
    return static_cast<std::int32_t>((word * 0x01010101u) >> 24);
}

std::int32_t KeyMaskSnapshot::PressedKeyCount() const noexcept {
    std::int32_t count = 0;
    for (std::uint32_t word : Words()) {
        count += CountBits(word);
    }
    return count;
}

std::int32_t KeyMaskSnapshot::AppendKeys(std::uint32_t word, std::int32_t base, std::span<std::int32_t> destination,
                                         std::int32_t startIndex) {
    const std::int64_t needed = CountBits(word);
    const auto size = static_cast<std::int64_t>(destination.size());
    // The sum is done in 64 bits so that a large start index cannot overflow and slip past the
    // check.
    if (startIndex < 0 || static_cast<std::int64_t>(startIndex) + needed > size) {
        throw IndexOutOfRangeError("the destination is too short for the keys of this word");
    }
    std::int32_t index = startIndex;
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
        if ((word & (1u << bit)) != 0) {
            // With base 64, a word of 6 has bits 1 and 2 set and yields 65 and 66.
            destination[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(base) + bit);
            ++index;
        }
    }
    return index;
}

KeyMaskSnapshot::KeyArray KeyMaskSnapshot::GetPressedKeys() const {
    const std::int32_t count = PressedKeyCount();
    if (count == 0) {
        return EmptyKeys();
    }
    auto keys = std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(count));
    GetPressedKeys(std::span<std::int32_t>(*keys));
    return keys;
}

void KeyMaskSnapshot::GetPressedKeys(ArrayArg<std::int32_t> destination) const {
    if (!destination) {
        throw ArgumentNullError("destination");
    }
    // Checked for the whole mask before the first write, so a short destination is left unchanged.
    if (static_cast<std::int64_t>(destination->size()) < PressedKeyCount()) {
        throw ArgumentOutOfRangeError("destination is shorter than the number of pressed keys");
    }
    std::int32_t index = 0;
    const auto words = Words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != 0) {
            index = AppendKeys(words[i], static_cast<std::int32_t>(32 * i), *destination, index);
        }
    }
}

// Folding the words with XOR lets different masks collide: key 0 alone and key 32 alone both hash
// to 1.
std::int32_t KeyMaskSnapshot::HashCode() const noexcept {
    std::uint32_t h = 0;
    for (std::uint32_t word : Words()) {
        h ^= word;
    }
    return static_cast<std::int32_t>(h);
}

bool KeyMaskSnapshot::OperatorEqual(const KeyMaskSnapshot& a, const KeyMaskSnapshot& b) noexcept {
    return a.Words() == b.Words();
}

bool KeyMaskSnapshot::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing.
    const auto* snapshot = std::any_cast<KeyMaskSnapshot>(&other);
    return snapshot != nullptr && OperatorEqual(*this, *snapshot);
}

}  // namespace fw

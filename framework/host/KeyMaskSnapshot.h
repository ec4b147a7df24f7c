#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/host/KeyPosition.h"
#include "framework/math/ArrayArg.h"

namespace fw {

// The keyboard as a 256-key bit mask: key k is bit (k & 31) of word k >> 5. Codes outside 0..255
// are never stored and always read as up.
struct KeyMaskSnapshot {
    using KeyArray = std::shared_ptr<const std::vector<std::int32_t>>;

    std::uint32_t KeyBits0 = 0;
    std::uint32_t KeyBits1 = 0;
    std::uint32_t KeyBits2 = 0;
    std::uint32_t KeyBits3 = 0;
    std::uint32_t KeyBits4 = 0;
    std::uint32_t KeyBits5 = 0;
    std::uint32_t KeyBits6 = 0;
    std::uint32_t KeyBits7 = 0;
    std::uint8_t Flags = 0;

    // The array GetPressedKeys hands out when no key is down, the same every time.
    static const KeyArray& EmptyKeys();

    constexpr KeyMaskSnapshot() noexcept = default;
    // A missing list gives an empty mask.
    KeyMaskSnapshot(ArrayArg<const std::int32_t> keys, bool flagA, bool flagB) noexcept;
    explicit KeyMaskSnapshot(ArrayArg<const std::int32_t> keys) noexcept : KeyMaskSnapshot(keys, false, false) {}

    bool TestKey(std::int32_t key) const noexcept;
    void SetKey(std::int32_t key) noexcept;
    void ClearKey(std::int32_t key) noexcept;
    // Clears the key words; the flags stay.
    void ClearAll() noexcept;
    bool FlagA() const noexcept { return (Flags & 1u) != 0; }
    bool FlagB() const noexcept { return (Flags & 2u) != 0; }

    KeyPosition KeyStateOf(std::int32_t key) const noexcept {
        return TestKey(key) ? KeyPosition::Down : KeyPosition::Up;
    }
    bool IsKeyDown(std::int32_t key) const noexcept { return TestKey(key); }
    bool IsKeyUp(std::int32_t key) const noexcept { return !TestKey(key); }
    std::int32_t PressedKeyCount() const noexcept;
    static std::int32_t CountBits(std::uint32_t word) noexcept;
    // Writes base + b for every set bit b of the word, rising, from the start index on; returns the
    // index after the last one written. Raises IndexOutOfRangeError, writing nothing, when the
    // destination is missing or too short from the start index for all the word's bits.
    static std::int32_t AppendKeys(std::uint32_t word, std::int32_t base, std::span<std::int32_t> destination,
                                   std::int32_t startIndex);
    // The pressed codes in ascending order, or EmptyKeys() when none is down.
    KeyArray GetPressedKeys() const;
    // Writes the pressed codes from index 0; later elements stay. ArgumentNullError for a missing
    // destination, ArgumentOutOfRangeError for one shorter than the pressed count.
    void GetPressedKeys(ArrayArg<std::int32_t> destination) const;

    // The flags take no part in equality or hash.
    std::int32_t HashCode() const noexcept;
    static bool OperatorEqual(const KeyMaskSnapshot& a, const KeyMaskSnapshot& b) noexcept;
    static bool OperatorNotEqual(const KeyMaskSnapshot& a, const KeyMaskSnapshot& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;

    friend bool operator==(const KeyMaskSnapshot& a, const KeyMaskSnapshot& b) noexcept { return OperatorEqual(a, b); }

private:
    std::array<std::uint32_t, 8> Words() const noexcept {
        return {KeyBits0, KeyBits1, KeyBits2, KeyBits3, KeyBits4, KeyBits5, KeyBits6, KeyBits7};
    }
    std::uint32_t* Word(std::int32_t key) noexcept;
    const std::uint32_t* Word(std::int32_t key) const noexcept;
};

}  // namespace fw

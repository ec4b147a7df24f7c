/*
 * Fills a fixed-width hex string from its last digit backwards.
 */
#include "framework/resources/PackedChannels.h"

namespace fw::packed {

std::string HexText(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    // 0x2A in four digits gives 002A; bits above the width are dropped.
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
        value >>= 4;
    }
    return text;
}

}  // namespace fw::packed

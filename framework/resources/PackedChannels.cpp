#include "framework/resources/PackedChannels.h"

#include <charconv>

namespace fw::packed {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string VectorText(float x, float y) { return "{X:" + FloatText(x) + " Y:" + FloatText(y) + "}"; }

std::string VectorText(float x, float y, float z) {
    return "{X:" + FloatText(x) + " Y:" + FloatText(y) + " Z:" + FloatText(z) + "}";
}

std::string VectorText(float x, float y, float z, float w) {
    return "{X:" + FloatText(x) + " Y:" + FloatText(y) + " Z:" + FloatText(z) + " W:" + FloatText(w) + "}";
}

std::string HexText(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
        value >>= 4;
    }
    return text;
}

}  // namespace fw::packed

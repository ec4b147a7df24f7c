/*
 * Builds the text form of a vertex element. Format and usage codes are positions in the two name
 * tables, so the order of names there must follow the numeric codes.
 */
#include "framework/resources/VertexElementValue.h"

#include <array>

namespace fw {
namespace {

constexpr std::array<const char*, 12> kFormatNames{"Single", "Vector2", "Vector3", "Vector4", "Color",
                                                   "Byte4",  "Short2",  "Short4",  "NormalizedShort2",
                                                   "NormalizedShort4", "HalfVector2", "HalfVector4"};
constexpr std::array<const char*, 4> kUsageNames{"Position", "Color", "TextureCoordinate", "Normal"};

// A code outside the table, negative or too large, is printed as its number: usage 3 gives
// "Normal", usage 7 gives "7".
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, std::int32_t code) {
    if (code >= 0 && static_cast<std::size_t>(code) < N) {
        return names[static_cast<std::size_t>(code)];
    }
    return std::to_string(code);
}

}  // namespace

std::string VertexElementValue::ToText() const {
    return "{Offset:" + std::to_string(Offset) + " Format:" + NameOf(kFormatNames, Format) +
           " Usage:" + NameOf(kUsageNames, Usage) + " UsageIndex:" + std::to_string(UsageIndex) + "}";
}

}  // namespace fw

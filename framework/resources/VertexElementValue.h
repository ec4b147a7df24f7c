#pragma once

#include <cstdint>
#include <string>

namespace fw {

// One element of a vertex: byte offset, component format, usage and usage index.
//
// Formats: 0..3 one to four floats, 4 and 5 four unsigned bytes, 6 and 8 two shorts, 7 and 9 four
// shorts (8 and 9 normalised), 10 and 11 half-float pairs and quads that no attribute accepts.
// Usages: 0 position, 1 colour, 2 texture coordinate, 3 normal.
struct VertexElementValue {
    std::int32_t Offset = 0;
    std::int32_t Format = 0;
    std::int32_t Usage = 0;
    std::int32_t UsageIndex = 0;

    constexpr VertexElementValue() noexcept = default;
    constexpr VertexElementValue(std::int32_t offset, std::int32_t format, std::int32_t usage,
                                 std::int32_t usageIndex) noexcept
        : Offset(offset), Format(format), Usage(usage), UsageIndex(usageIndex) {}

    std::int32_t GetHash() const noexcept {
        const auto h = static_cast<std::uint32_t>(Offset) ^ static_cast<std::uint32_t>(Format) << 9 ^
                       static_cast<std::uint32_t>(Usage) << 13 ^ static_cast<std::uint32_t>(UsageIndex) << 17;
        return static_cast<std::int32_t>(h);
    }
    friend constexpr bool operator==(const VertexElementValue&, const VertexElementValue&) = default;

    std::string ToText() const;
};

}  // namespace fw

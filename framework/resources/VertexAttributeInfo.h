#pragma once

#include <cstdint>
#include <vector>

namespace fw {

// One attribute pointer a layout sets up for one program.
struct VertexAttributeElement {
    std::int32_t Offset = 0;
    std::int32_t Location = 0;
    std::int32_t ComponentCount = 0;
    std::uint32_t GlType = 0;
    bool Normalised = false;
};

// What a layout sets up for one program: the attribute pointers and, per attribute location, whether
// its array is enabled.
struct VertexAttributeInfo {
    // One flag (0 or 1) per attribute location, up to the device's attribute count.
    std::vector<std::uint8_t> Enabled;
    std::vector<VertexAttributeElement> Elements;
};

}  // namespace fw

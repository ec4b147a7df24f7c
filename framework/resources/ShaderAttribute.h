#pragma once

#include <cstdint>
#include <string>

namespace fw {

// One vertex input of a vertex shader: the element usage and index it takes, its GLSL name and the
// location the effect file gave it.
struct ShaderAttribute {
    std::int32_t Usage = 0;
    std::int32_t UsageIndex = 0;
    std::string Name;
    std::int32_t Location = -1;
};

}  // namespace fw

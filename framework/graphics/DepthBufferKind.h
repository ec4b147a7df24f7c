/*
 * Numbers the depth buffer formats, with or without stencil, as 32-bit values.
 */
#pragma once

#include <cstdint>

namespace fw {

enum class DepthBufferKind : std::int32_t {
    None = 0,
    Bits16 = 1,
    Bits24 = 2,
    Bits24Stencil8 = 3,
};

}  // namespace fw

#pragma once

#include <cstdint>

namespace fw {

// How the sprite batch orders its quads. Any other value behaves as QueuedOrder.
struct QuadSortMode {
    static constexpr std::int32_t QueuedOrder = 0;
    // States applied at Begin; every draw call is drawn before it returns.
    static constexpr std::int32_t DrawAtOnce = 1;
    // By the textures' creation order.
    static constexpr std::int32_t GroupByTexture = 2;
    static constexpr std::int32_t DepthDescending = 3;
    static constexpr std::int32_t DepthAscending = 4;
};

// Mirroring of a quad's texture coordinates; other bits are ignored.
struct QuadFlip {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t MirrorX = 1;
    static constexpr std::int32_t MirrorY = 2;
};

}  // namespace fw

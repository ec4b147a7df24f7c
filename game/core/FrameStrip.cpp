/*
 * Builds rows of source rectangles in one loop, which the side-by-side form reaches by passing the
 * width as its step, and joins rows into longer strips.
 */
#include "game/core/FrameStrip.h"

namespace game {

FrameStrip MakeStrip(std::int32_t n, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) {
    return MakeSteppedStrip(n, w, h, x, y, w);
}

FrameStrip MakeSteppedStrip(std::int32_t n, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                            std::int32_t step) {
    FrameStrip strip;
    // n must not be negative: the cast would turn it into a huge count and reserve would throw.
    strip.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        strip.emplace_back(x + k * step, y, w, h);
    }
    return strip;
}

FrameStrip Concat(FrameStrip a, const FrameStrip& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace game

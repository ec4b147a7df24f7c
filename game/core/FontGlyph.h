#pragma once

#include <cstdint>

#include "framework/math/IntRect.h"

namespace game {

// One character of a bitmap font: where it sits on which page and how it is placed and advanced.
struct FontGlyph {
    std::uint32_t id = 0;
    // Rectangle on the page texture, texels.
    fw::IntRect source;
    // From the pen position to the glyph's top-left corner, font pixels.
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t advance = 0;
    std::int32_t page = 0;
    std::int32_t channel = 0;

    bool operator==(const FontGlyph&) const = default;
};

}  // namespace game

#pragma once

#include <string>

#include "framework/math/IntRect.h"

namespace fw {

// One character of a sprite font: its cell in the glyph sheet, the cell's offset from the pen
// (cropping x, y; the cropping height is the glyph's line height) and its advance.
struct GlyphRecord {
    char16_t Character = 0;
    IntRect BoundsInTexture{};
    IntRect Cropping{};
    float LeftBearing = 0.0f;
    float RightBearing = 0.0f;
    float Width = 0.0f;
    float WidthWithBearings = 0.0f;

    std::string ToText() const;
};

// A run of consecutive characters of a font and the glyph index of its first character.
struct GlyphCharRange {
    char16_t First = 0;
    char16_t Last = 0;
    std::int32_t StartIndex = 0;

    GlyphCharRange() = default;
    GlyphCharRange(char16_t character, std::int32_t index) : First(character), Last(character), StartIndex(index) {}
};

}  // namespace fw

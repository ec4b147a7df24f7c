#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/GlyphFont.h"

namespace fw {

// Sprite font assets: the glyph sheet (a texture object), the lists of glyph bounds, croppings and
// characters, the line spacing, the letter spacing, the kerning list, and an optional default
// character. Reading into an existing font refreshes only its sheet; the rest is read and dropped.
class GlyphFontReader final : public TypedReader<std::shared_ptr<GlyphFont>> {
public:
    using TypedReader::Read;
    std::shared_ptr<GlyphFont> Read(AssetReader& input, std::shared_ptr<GlyphFont> existing) override;
};

}  // namespace fw

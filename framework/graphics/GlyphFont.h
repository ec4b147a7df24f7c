#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/graphics/GlyphRecord.h"
#include "framework/graphics/TextSource.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

class Texture2DObject;

// A bitmap font over one glyph sheet: glyph records in character order, a sorted table of
// character runs for lookup, line spacing, letter spacing and an optional default character for
// characters the font lacks.
class GlyphFont {
public:
    // Characters must be strictly ascending (InvalidOperationError); fewer bounds, croppings or
    // kerning entries than characters is ArgumentOutOfRangeError. Kerning is (left bearing, width,
    // right bearing) per character.
    GlyphFont(std::shared_ptr<Texture2DObject> texture, std::span<const IntRect> bounds,
              std::span<const IntRect> croppings, std::span<const char16_t> characters, std::int32_t lineSpacing,
              float spacing, std::span<const Vec3f> kerning, std::optional<char16_t> defaultCharacter);

    const std::shared_ptr<Texture2DObject>& GetTexture() const noexcept { return texture_; }
    const std::vector<GlyphRecord>& GetGlyphRecords() const noexcept { return glyphs_; }
    std::unordered_map<char16_t, GlyphRecord> GetGlyphMap() const;
    const std::vector<char16_t>& GetCharacters() const noexcept { return characters_; }
    std::optional<char16_t> GetDefaultCharacter() const noexcept { return defaultCharacter_; }
    // ArgumentError for a character the font lacks; the default character is then unchanged.
    void SetDefaultCharacter(std::optional<char16_t> character);
    std::int32_t GetLineSpacing() const noexcept { return lineSpacing_; }
    void SetLineSpacing(std::int32_t lineSpacing) noexcept { lineSpacing_ = lineSpacing; }
    float GetSpacing() const noexcept { return spacing_; }
    void SetSpacing(float spacing) noexcept { spacing_ = spacing; }

    Vec2f Measure(std::string_view text) const;
    Vec2f MeasureBuilder(const std::u32string& builder) const;
    Vec2f MeasureText(const TextSource& source) const;

    // The glyph index of the character, or -1.
    std::int32_t FindGlyph(char32_t character) const noexcept;
    // The glyph index, else the default character's; ArgumentError naming the character's text
    // when neither exists.
    std::int32_t ResolveGlyph(char32_t character) const;
    std::int32_t ResolveGlyph(char32_t character, const TextSource& text) const;

private:
    std::vector<GlyphRecord> glyphs_;
    std::vector<GlyphCharRange> ranges_;
    std::shared_ptr<Texture2DObject> texture_;
    std::vector<char16_t> characters_;
    std::optional<char16_t> defaultCharacter_;
    std::int32_t defaultGlyphIndex_ = -1;
    std::int32_t lineSpacing_;
    float spacing_;
};

}  // namespace fw

/*
 * Builds a bitmap font's lookup tables, finds glyphs and measures text. The constructor turns
 * parallel per-character arrays into glyph records plus a sorted list of character runs, which
 * FindGlyph searches. ResolveGlyph adds the fallback to the default character, or an ArgumentError
 * when there is none. The string and builder overloads wrap their text in a TextSource, and
 * MeasureText walks it once, resolving every character except carriage returns and line feeds.
 */
#include "framework/graphics/GlyphFont.h"

#include <algorithm>
#include <cstdio>

#include "framework/base/Errors.h"

namespace fw {

std::string GlyphRecord::ToText() const {
    std::string text("{");
    text += std::to_string(static_cast<std::uint32_t>(Character));
    text += ", ";
    text += BoundsInTexture.ToString();
    text += ", ";
    text += Cropping.ToString();
    text += ", ";
    text += std::to_string(LeftBearing);
    text += ", ";
    text += std::to_string(Width);
    text += ", ";
    text += std::to_string(RightBearing);
    text += "}";
    return text;
}

// The index counts code points, not bytes. A builder is indexed directly, but UTF-8 text is
// decoded from its start up to the index, so calling this in a loop over such text takes quadratic
// time.
char32_t TextSource::GetChar(std::int32_t index) const {
    if (index < 0 || index >= length_) {
        throw IndexOutOfRangeError("character index " + std::to_string(index) + " of " + std::to_string(length_));
    }
    if (builder_ != nullptr) {
        return (*builder_)[static_cast<std::size_t>(index)];
    }
    std::size_t position = 0;
    char32_t c = 0;
    for (std::int32_t i = 0; i <= index; ++i) {
        c = utf8::DecodeAt(text_, position);
    }
    return c;
}

GlyphFont::GlyphFont(std::shared_ptr<Texture2DObject> texture, std::span<const IntRect> bounds,
                     std::span<const IntRect> croppings, std::span<const char16_t> characters,
                     std::int32_t lineSpacing, float spacing, std::span<const Vec3f> kerning,
                     std::optional<char16_t> defaultCharacter)
    : texture_(std::move(texture)),
      characters_(characters.begin(), characters.end()),
      lineSpacing_(lineSpacing),
      spacing_(spacing) {
    // Only a shortage throws; surplus entries are ignored. The check must precede the loop, which
    // indexes all four spans with the same i.
    if (bounds.size() < characters.size() || croppings.size() < characters.size() ||
        kerning.size() < characters.size()) {
        throw ArgumentOutOfRangeError("a sprite font needs bounds, cropping and kerning for every character");
    }
    glyphs_.resize(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        GlyphRecord& g = glyphs_[i];
        g.Character = characters[i];
        g.BoundsInTexture = bounds[i];
        g.Cropping = croppings[i];
        g.LeftBearing = kerning[i].X;
        g.Width = kerning[i].Y;
        g.RightBearing = kerning[i].Z;
        g.WidthWithBearings = static_cast<float>(static_cast<double>(kerning[i].X) + kerning[i].Y + kerning[i].Z);
        const char16_t c = characters[i];
        // Last + 1 is computed as int, so a run ending at 0xFFFF does not wrap to 0. Characters
        // 32, 33, 34, 65 give the runs 32-34 starting at glyph 0 and 65-65 starting at glyph 3; a
        // repeated or lower character reaches the throw.
        if (ranges_.empty() || c > ranges_.back().Last + 1) {
            ranges_.emplace_back(c, static_cast<std::int32_t>(i));
        } else if (c == ranges_.back().Last + 1) {
            ranges_.back().Last = c;
        } else {
            throw InvalidOperationError("sprite font characters must be strictly ascending");
        }
    }
    // Has to follow the loop, because it looks the character up in the finished ranges_.
    SetDefaultCharacter(defaultCharacter);
}

std::unordered_map<char16_t, GlyphRecord> GlyphFont::GetGlyphMap() const {
    std::unordered_map<char16_t, GlyphRecord> map(glyphs_.size());
    for (const GlyphRecord& glyph : glyphs_) {
        map.emplace(glyph.Character, glyph);
    }
    return map;
}

void GlyphFont::SetDefaultCharacter(std::optional<char16_t> character) {
    if (character) {
        const std::int32_t index = FindGlyph(*character);
        if (index < 0) {
            defaultGlyphIndex_ = -1;
            throw ArgumentError("the default character is not in the font");
        }
        defaultGlyphIndex_ = index;
    } else {
        defaultGlyphIndex_ = -1;
    }
    defaultCharacter_ = character;
}

// Binary search over runs that the constructor leaves sorted and disjoint. With the runs 32-34 at
// 0 and 65-65 at 3, character 34 gives 0 + (34 - 32) = 2, while 50 lies between them and gives -1.
std::int32_t GlyphFont::FindGlyph(char32_t character) const noexcept {
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(ranges_.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const GlyphCharRange& range = ranges_[static_cast<std::size_t>(mid)];
        if (range.Last < character) {
            lo = mid + 1;
        } else if (range.First > character) {
            hi = mid - 1;
        } else {
            return range.StartIndex + static_cast<std::int32_t>(character - range.First);
        }
    }
    return -1;
}

std::int32_t GlyphFont::ResolveGlyph(char32_t character) const {
    const std::u32string text(1, character);
    return ResolveGlyph(character, TextSource::FromBuilder(text));
}

std::int32_t GlyphFont::ResolveGlyph(char32_t character, const TextSource& text) const {
    const std::int32_t index = FindGlyph(character);
    if (index >= 0) {
        return index;
    }
    if (defaultGlyphIndex_ >= 0) {
        return defaultGlyphIndex_;
    }
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character));
    throw ArgumentError("the text \"" + text.ToUtf8() + "\" holds character " + codePoint +
                        " that the font lacks, and the font has no default character");
}

Vec2f GlyphFont::Measure(std::string_view text) const { return MeasureText(TextSource::FromString(text)); }

Vec2f GlyphFont::MeasureBuilder(const std::u32string& builder) const {
    return MeasureText(TextSource::FromBuilder(builder));
}

Vec2f GlyphFont::MeasureText(const TextSource& source) const {
    if (source.Length() == 0) {
        return Vec2f(0.0f, 0.0f);
    }
    float width = 0.0f;
    auto lineHeight = static_cast<float>(lineSpacing_);
    float x = 0.0f;
    float y = 0.0f;
    bool firstOfLine = true;
    source.ForEach([&](char32_t c) {
        if (c == U'\r') {
            return;
        }
        if (c == U'\n') {
            x = 0.0f;
            // The pen drops by the line spacing alone, so a taller glyph on an earlier line does
            // not push later lines down. A trailing line feed still adds a line: with spacing 20,
            // "\n" measures 40 high.
            y = static_cast<float>(static_cast<double>(y) + lineSpacing_);
            lineHeight = static_cast<float>(lineSpacing_);
            firstOfLine = true;
            return;
        }
        const GlyphRecord& glyph = glyphs_[static_cast<std::size_t>(ResolveGlyph(c, source))];
        // A negative left bearing is dropped at the start of a line but pulls later glyphs back.
        // With spacing 1 and a glyph of bearings -1 and 2 and width 10, the first leaves x and
        // width at 12; a second starts at 1 - 1 + 12 = 12 and ends at 24.
        if (firstOfLine) {
            x = std::max(0.0f, glyph.LeftBearing);
        } else {
            x = static_cast<float>(static_cast<double>(spacing_) + glyph.LeftBearing + x);
        }
        x += glyph.Width;
        // A negative right bearing moves the pen back for the next glyph but does not shrink the
        // measured width.
        width = std::max(width, static_cast<float>(static_cast<double>(x) + std::max(0.0f, glyph.RightBearing)));
        x += glyph.RightBearing;
        lineHeight = std::max(lineHeight, static_cast<float>(glyph.Cropping.Height));
        firstOfLine = false;
    });
    return Vec2f(width, static_cast<float>(static_cast<double>(y) + lineHeight));
}

}  // namespace fw

// The text draws of the sprite batch: one quad per glyph, laid out as GlyphFont::MeasureText
// measures.
#include <algorithm>
#include <cmath>

#include "framework/base/Errors.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/Precision.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

// Results are rounded to float once, when they are stored.
using precision::Narrow;

// Called before the layout starts, so a font without a texture throws while the queue is still
// untouched.
const Texture2DObject& FontTexture(const GlyphFont& font) {
    if (!font.GetTexture()) {
        throw ArgumentNullError("the font has no texture");
    }
    return *font.GetTexture();
}

}  // namespace

void QuadBatch::DrawText(const GlyphFont* font, std::string_view text, const Vec2f& position, PackedColor color) {
    CheckTextDraw(font, true);
    QueueText(*font, TextSource::FromString(text), position, color);
    FlushIfDirect();
}

void QuadBatch::DrawBuilderText(const GlyphFont* font, const std::u32string* builder, const Vec2f& position,
                                PackedColor color) {
    // The builder is dereferenced on the next line, so this check has to come first.
    CheckTextDraw(font, builder != nullptr);
    QueueText(*font, TextSource::FromBuilder(*builder), position, color);
    FlushIfDirect();
}

void QuadBatch::DrawTextEx(const GlyphFont* font, std::string_view text, const Vec2f& position, PackedColor color,
                           float rotation, const Vec2f& origin, const Vec2f& scale, std::int32_t flip, float depth) {
    CheckTextDraw(font, true);
    QueueTextEx(*font, TextSource::FromString(text), position, color, rotation, origin, scale, flip, depth);
    // Flushed after the whole string: the glyphs share one texture, so in DrawAtOnce mode they go
    // out together.
    FlushIfDirect();
}

void QuadBatch::DrawTextUniformScale(const GlyphFont* font, std::string_view text, const Vec2f& position,
                                     PackedColor color, float rotation, const Vec2f& origin, float scale,
                                     std::int32_t flip, float depth) {
    DrawTextEx(font, text, position, color, rotation, origin, Vec2f(scale, scale), flip, depth);
}

void QuadBatch::DrawBuilderTextEx(const GlyphFont* font, const std::u32string* builder, const Vec2f& position,
                                  PackedColor color, float rotation, const Vec2f& origin, const Vec2f& scale,
                                  std::int32_t flip, float depth) {
    CheckTextDraw(font, builder != nullptr);
    QueueTextEx(*font, TextSource::FromBuilder(*builder), position, color, rotation, origin, scale, flip, depth);
    FlushIfDirect();
}

void QuadBatch::QueueText(const GlyphFont& font, const TextSource& text, const Vec2f& position, PackedColor color) {
    const Texture2DObject& sheet = FontTexture(font);
    // One key serves the whole string, as every glyph comes from the same sheet.
    const float key = sortMode_ == QuadSortMode::GroupByTexture ? static_cast<float>(sheet.GetSortKey()) : 0.0f;
    const std::vector<GlyphRecord>& glyphs = font.GetGlyphRecords();
    // The pen position relative to the text's top left corner; the caller's position is added only
    // when a quad is placed.
    float x = 0.0f;
    float y = 0.0f;
    bool firstOfLine = true;
    text.ForEach([&](char32_t c) {
        // Skipped without moving the pen, so a carriage return followed by a line feed counts as
        // one line break.
        if (c == U'\r') {
            return;
        }
        if (c == U'\n') {
            x = 0.0f;
            y += static_cast<float>(font.GetLineSpacing());
            firstOfLine = true;
            return;
        }
        const GlyphRecord& glyph = glyphs[static_cast<std::size_t>(font.ResolveGlyph(c, text))];
        // The first glyph of a line gets no spacing, and a negative bearing is raised to 0 so that
        // the line does not start left of its position. Elsewhere both are added: with spacing 1,
        // bearing -2 and the pen at 10, x becomes 9, whereas at a line start it becomes 0.
        x = firstOfLine ? std::max(0.0f, glyph.LeftBearing)
                        : Narrow(static_cast<double>(font.GetSpacing()) + glyph.LeftBearing + x);
        // The cropping offset shifts the quad but not the pen, so it has no effect on where the
        // next glyph goes.
        const float px = x + static_cast<float>(glyph.Cropping.X) + position.X;
        const float py = y + static_cast<float>(glyph.Cropping.Y) + position.Y;
        QuadBatchItem& item = batcher_.NextItem();
        batcher_.SetItemTexture(item, font.GetTexture());
        item.SortKey = key;
        Vec2f size;
        SourceCoordinates(sheet, glyph.BoundsInTexture, size);
        item.SetAxisAligned(px, py, size.X, size.Y, color, texTopLeft_, texBottomRight_, 0.0f);
        // The spacing is left for the next glyph to add, so none trails the line. From 9, a width
        // of 8 and a right bearing of 1 bring the pen to 18.
        x = Narrow(static_cast<double>(glyph.Width) + glyph.RightBearing + x);
        firstOfLine = false;
    });
}

// Lays the text out unscaled, as QueueText does, and sends each glyph's corner through one matrix
// that scales, mirrors, rotates and moves it. The quad is then built from that corner with the
// same sine and cosine.
void QuadBatch::QueueTextEx(const GlyphFont& font, const TextSource& text, const Vec2f& position, PackedColor color,
                            float rotation, Vec2f origin, const Vec2f& scale, std::int32_t flip, float depth) {
    const Texture2DObject& sheet = FontTexture(font);
    const float key = SortKeyFor(sheet, depth);
    const bool mirrorX = (flip & QuadFlip::MirrorX) != 0;
    const bool mirrorY = (flip & QuadFlip::MirrorY) != 0;
    const std::int32_t lineSpacing = font.GetLineSpacing();
    Vec2f adjust(0.0f, 0.0f);
    // Only mirroring needs the size of the whole text, so the extra walk over the characters is
    // skipped otherwise.
    if (mirrorX || mirrorY) {
        const Vec2f size = font.MeasureText(text);
        if (mirrorX) {
            // The matrix mirrors by a negative scale, so the origin changes sign and the block is
            // shifted by its width. In text 100 wide at scale 1 with origin 0, a glyph 10 wide at
            // x 0 is placed at 100 - 10 = 90 and becomes the last one.
            origin.X = -origin.X;
            adjust.X = -size.X;
        }
        if (mirrorY) {
            origin.Y = -origin.Y;
            adjust.Y = static_cast<float>(lineSpacing) - size.Y;
        }
    }
    const double sx = mirrorX ? -static_cast<double>(scale.X) : scale.X;
    const double sy = mirrorY ? -static_cast<double>(scale.Y) : scale.Y;
    // Folding the origin into the offset makes the matrix carry the origin point exactly to the
    // position, up to rounding.
    const double ax = static_cast<double>(adjust.X) - origin.X;
    const double ay = static_cast<double>(adjust.Y) - origin.Y;
    Matrix4 m = Matrix4::Identity();
    float s = 0.0f;
    float c = 1.0f;
    // Without rotation the off-diagonal terms keep the zeros of the identity matrix, and each axis
    // is handled alone.
    if (rotation == 0.0f) {
        m.M11 = Narrow(sx);
        m.M22 = Narrow(sy);
        m.M41 = Narrow(ax * m.M11 + position.X);
        m.M42 = Narrow(ay * m.M22 + position.Y);
    } else {
        c = Narrow(std::cos(static_cast<double>(rotation)));
        s = Narrow(std::sin(static_cast<double>(rotation)));
        m.M11 = Narrow(sx * c);
        m.M12 = Narrow(sx * s);
        m.M21 = Narrow(-(sy * s));
        m.M22 = Narrow(sy * c);
        // Points are row vectors, so the translation sits in the fourth row. The offset goes
        // through scale and rotation before the position is added, which makes the text turn about
        // its origin.
        m.M41 = Narrow(ax * m.M11 - ay * (sy * s) + position.X);
        m.M42 = Narrow(ax * m.M12 + ay * m.M22 + position.Y);
    }
    const std::vector<GlyphRecord>& glyphs = font.GetGlyphRecords();
    float x = 0.0f;
    float y = 0.0f;
    bool firstOfLine = true;
    text.ForEach([&](char32_t ch) {
        if (ch == U'\r') {
            return;
        }
        if (ch == U'\n') {
            x = 0.0f;
            y += static_cast<float>(lineSpacing);
            firstOfLine = true;
            return;
        }
        const GlyphRecord& glyph = glyphs[static_cast<std::size_t>(font.ResolveGlyph(ch, text))];
        x = firstOfLine ? std::max(0.0f, glyph.LeftBearing)
                        : Narrow(static_cast<double>(font.GetSpacing()) + glyph.LeftBearing + x);
        Vec2f p(x, y);
        // After mirroring, a glyph's far edge becomes its near one, so the corner to transform
        // moves across by the glyph's width.
        if (mirrorX) {
            p.X += static_cast<float>(glyph.BoundsInTexture.Width);
        }
        p.X += static_cast<float>(glyph.Cropping.X);
        if (mirrorY) {
            // The line spacing subtracted here cancels the one added to adjust.Y. A glyph 12 high,
            // uncropped on the first line of text 40 high, ends up at y 40 - 12 = 28.
            p.Y += static_cast<float>(glyph.BoundsInTexture.Height - lineSpacing);
        }
        p.Y += static_cast<float>(glyph.Cropping.Y);
        Vec2f t;
        Vec2f::TransformRef(p, m, t);
        QuadBatchItem& item = batcher_.NextItem();
        batcher_.SetItemTexture(item, font.GetTexture());
        item.SortKey = key;
        Vec2f size;
        SourceCoordinates(sheet, glyph.BoundsInTexture, size);
        // The matrix only moves the glyphs; this mirrors the image inside each one. Width and
        // height below use the scale without the mirror's sign, so mirroring does not reverse the
        // winding.
        ApplyFlip(flip);
        const float w = size.X * scale.X;
        const float h = size.Y * scale.Y;
        if (rotation == 0.0f) {
            item.SetAxisAligned(t.X, t.Y, w, h, color, texTopLeft_, texBottomRight_, depth);
        } else {
            // The offsets are zero because the corner has already been rotated about the text's
            // origin; the quad only has to turn about that corner.
            item.SetRotated(t.X, t.Y, 0.0f, 0.0f, w, h, s, c, color, texTopLeft_, texBottomRight_, depth);
        }
        // The pen stays in unscaled units, since the matrix applies the scale.
        x = Narrow(static_cast<double>(glyph.Width) + glyph.RightBearing + x);
        firstOfLine = false;
    });
}

}  // namespace fw

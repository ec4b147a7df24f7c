/*
 * Bakes a set of characters from a TrueType face into square RGBA pages and a font file that
 * describes them. Each character is first measured, then packed onto as many pages as needed, with
 * its pixels drawn as soon as its place is known. The boxes, rectangles and page numbers share one
 * index, which joins the three again when the character records are written. Any character that
 * can't be baked raises an error instead of being left out.
 */
#include "tools/contentgen/FontBaker.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/writers/FontFileWriter.h"

namespace contentgen {

namespace {

// Space between glyphs on a page, so linear filtering never bleeds a neighbour in.
constexpr int GlyphPadding = 1;

// Pixel bounds relative to the pen position on the baseline, with y growing downwards, so a glyph
// standing on the line has a negative y0.
struct GlyphBox {
    char32_t character = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int advance = 0;
};

// Pads to at least four digits: the letter A gives U+0041.
std::string Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

BakedFont BakeFont(const std::vector<std::uint8_t>& ttf, float pixelHeight, const std::u32string& charset,
                   std::int32_t pageSize, const std::string& faceName, bool withKerning) {
    stbtt_fontinfo face;
    // The empty test comes first, so the face lookup never reads from a vector without data. The
    // face keeps pointing into ttf, which must outlive all the calls below.
    if (ttf.empty() || stbtt_InitFont(&face, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
        throw std::runtime_error("the TrueType face could not be read");
    }
    const float scale = stbtt_ScaleForPixelHeight(&face, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face, &ascent, &descent, &lineGap);
    const int base = static_cast<int>(std::lround(ascent * scale));
    // The descent is negative below the baseline, so subtracting it adds height. With ascent 800,
    // descent -200, no line gap and 32 pixels, the scale is 0.032, the base rounds from 25.6 to 26
    // and the line height is 32.
    const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));

    std::vector<GlyphBox> boxes;
    for (const char32_t c : charset) {
        if (c > 0xFFFF) {
            throw std::runtime_error("character " + Hex(c) + " is beyond 16 bits");
        }
        // Index 0 is the face's "missing glyph"; without this test its placeholder shape would be
        // baked as if it were the character.
        if (stbtt_FindGlyphIndex(&face, static_cast<int>(c)) == 0) {
            throw std::runtime_error("the face has no glyph for " + Hex(c));
        }
        GlyphBox box;
        box.character = c;
        stbtt_GetCodepointBitmapBox(&face, static_cast<int>(c), scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
        int advanceWidth = 0, leftBearing = 0;
        stbtt_GetCodepointHMetrics(&face, static_cast<int>(c), &advanceWidth, &leftBearing);
        box.advance = static_cast<int>(std::lround(advanceWidth * scale));
        boxes.push_back(box);
    }

    // Pack page by page until every glyph has a place.
    std::vector<stbrp_rect> rects(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // Padding is added on both sides, so a 10 by 12 glyph takes 12 by 14. A blank one such as
        // the space still takes 2 by 2 and so goes through packing like the others.
        rects[i].w = boxes[i].x1 - boxes[i].x0 + 2 * GlyphPadding;
        rects[i].h = boxes[i].y1 - boxes[i].y0 + 2 * GlyphPadding;
        rects[i].was_packed = 0;
        // Such a glyph would find no place even on an empty page, so it is refused here, where the
        // message can name it.
        if (rects[i].w > pageSize || rects[i].h > pageSize) {
            throw std::runtime_error("the glyph of " + Hex(boxes[i].character) + " is larger than a page");
        }
    }
    std::vector<int> pageOf(boxes.size(), -1);
    // One node per pixel of page width, the number the packer needs to work at full horizontal
    // precision.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(pageSize));
    BakedFont baked;
    baked.pageSize = pageSize;
    std::size_t placed = 0;
    while (placed < boxes.size()) {
        // Only glyphs without a page are offered again. The packer writes into this copy, and the
        // id leads each result back to its box.
        std::vector<stbrp_rect> pending;
        for (const stbrp_rect& r : rects) {
            if (pageOf[static_cast<std::size_t>(r.id)] < 0) {
                pending.push_back(r);
            }
        }
        stbrp_context context;
        stbrp_init_target(&context, pageSize, pageSize, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&context, pending.data(), static_cast<int>(pending.size()));
        const int page = static_cast<int>(baked.pages.size());
        std::vector<std::uint8_t> image(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize) * 4, 0);
        std::size_t placedHere = 0;
        for (const stbrp_rect& r : pending) {
            if (!r.was_packed) {
                continue;
            }
            const auto i = static_cast<std::size_t>(r.id);
            // Keeps the packed position, which the character records read after the loop.
            rects[i] = r;
            pageOf[i] = page;
            ++placedHere;
            const GlyphBox& box = boxes[i];
            const int w = box.x1 - box.x0;
            const int h = box.y1 - box.y0;
            // Blank glyphs have no pixels to draw, but keep their place and still get a record
            // with their advance.
            if (w > 0 && h > 0) {
                std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                stbtt_MakeCodepointBitmap(&face, coverage.data(), w, h, w, scale, scale, static_cast<int>(box.character));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const unsigned char a = coverage[static_cast<std::size_t>(y * w + x)];
                        // Four bytes per pixel, row by row, moved inwards by the padding. On a 512
                        // page, the first pixel of a rectangle at (10, 20) is at (21 * 512 + 11) *
                        // 4 = 43052.
                        const std::size_t at = (static_cast<std::size_t>(r.y + GlyphPadding + y) * static_cast<std::size_t>(pageSize) +
                                                static_cast<std::size_t>(r.x + GlyphPadding + x)) * 4;
                        // Coverage goes into colour and alpha alike, which makes the glyph white
                        // with premultiplied alpha.
                        image[at] = image[at + 1] = image[at + 2] = image[at + 3] = a;
                    }
                }
            }
        }
        // A round that places nothing would repeat forever, as the next one would start with the
        // same glyphs.
        if (placedHere == 0) {
            throw std::runtime_error("the glyphs do not fit on a page");
        }
        placed += placedHere;
        baked.pages.push_back(std::move(image));
    }

    testsupport::FontFileWriter::Info info;
    info.fontSize = static_cast<std::int16_t>(std::lround(pixelHeight));
    info.faceName = faceName;
    info.paddingUp = info.paddingRight = info.paddingDown = info.paddingLeft = GlyphPadding;
    testsupport::FontFileWriter::Common common;
    common.lineHeight = static_cast<std::uint16_t>(lineHeight);
    common.baseLine = static_cast<std::uint16_t>(base);
    common.textureWidth = static_cast<std::uint16_t>(pageSize);
    common.textureHeight = static_cast<std::uint16_t>(pageSize);
    common.pageCount = static_cast<std::uint16_t>(baked.pages.size());
    std::vector<std::string> pageNames;
    for (std::size_t p = 0; p < baked.pages.size(); ++p) {
        // Names follow the order of baked.pages, so a character's page number selects both the
        // name and the image.
        pageNames.push_back(faceName + "_" + std::to_string(p) + ".png");
    }
    std::vector<testsupport::FontFileWriter::Char> chars;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const GlyphBox& box = boxes[i];
        testsupport::FontFileWriter::Char c;
        c.id = static_cast<std::uint32_t>(box.character);
        // Position and size describe the bare glyph; the padding around it stays outside the
        // record.
        c.x = static_cast<std::uint16_t>(rects[i].x + GlyphPadding);
        c.y = static_cast<std::uint16_t>(rects[i].y + GlyphPadding);
        c.width = static_cast<std::uint16_t>(box.x1 - box.x0);
        c.height = static_cast<std::uint16_t>(box.y1 - box.y0);
        c.offsetX = static_cast<std::int16_t>(box.x0);
        // Moves the offset from the baseline to the top of the line: with a base of 26 and a y0 of
        // -20, the glyph starts 6 pixels down.
        c.offsetY = static_cast<std::int16_t>(base + box.y0);
        c.advance = static_cast<std::int16_t>(box.advance);
        c.page = static_cast<std::uint8_t>(pageOf[i]);
        chars.push_back(c);
    }
    testsupport::FontFileWriter writer;
    writer.AddInfo(info).AddCommon(common).AddPages(pageNames).AddChars(chars);
    if (withKerning) {
        std::vector<testsupport::FontFileWriter::KerningPair> pairs;
        // Tries every ordered pair, since kerning depends on which character comes first; the work
        // grows with the square of the charset.
        for (const char32_t first : charset) {
            for (const char32_t second : charset) {
                const int kern = stbtt_GetCodepointKernAdvance(&face, static_cast<int>(first), static_cast<int>(second));
                const auto amount = static_cast<std::int16_t>(std::lround(kern * scale));
                // Amounts are whole pixels, so small ones vanish: at scale 0.032, -10 units round
                // to 0 and are dropped, while -50 become -2.
                if (amount != 0) {
                    pairs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second), amount});
                }
            }
        }
        // A face without usable kerning adds no kerning block, rather than an empty one.
        if (!pairs.empty()) {
            writer.AddKerning(pairs);
        }
    }
    baked.file = writer.Bytes();
    return baked;
}

}  // namespace contentgen

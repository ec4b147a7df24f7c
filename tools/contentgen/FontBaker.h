#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// A bitmap font rasterised from a TrueType face: the font file and its page images.
struct BakedFont {
    std::vector<std::uint8_t> file;
    // Page images, RGBA, white glyphs with premultiplied alpha (the batch blends premultiplied).
    std::vector<std::vector<std::uint8_t>> pages;
    std::int32_t pageSize = 0;
};

// Rasterises every character of the charset at the pixel height and packs the glyphs onto square
// pages, as many as they need. A character the face does not cover is an error: a font that
// silently lacks text the game shows would only be noticed on screen.
BakedFont BakeFont(const std::vector<std::uint8_t>& ttf, float pixelHeight, const std::u32string& charset,
                   std::int32_t pageSize, const std::string& faceName, bool withKerning);

}  // namespace contentgen

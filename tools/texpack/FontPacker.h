#pragma once

#include <string>
#include <vector>

#include "tools/writers/ResourceAssetWriters.h"

namespace texpack {

// Packs a sprite font from a PNG glyph sheet and a glyph table text file:
//
//   # comment
//   line-spacing 12
//   spacing 1
//   default 63                (optional: the character drawn for ones the font lacks)
//   glyph <char> <x> <y> <w> <h> <crop x> <crop y> <crop w> <crop h> <left> <width> <right>
//
// Characters are code points, decimal or 0x-prefixed hex; the glyph lines may come in any order.
class FontPacker {
public:
    // font [--lz4] sheet.png glyphs.txt output.asset (the arguments after "font"); answers the exit code.
    static int Run(const std::vector<std::string>& arguments);

    // Fills the font's glyph tables from the text; false with a message naming the line otherwise.
    static bool ParseGlyphTable(const std::string& text, testsupport::ResourceAssetWriters::GlyphFontSource& font,
                                std::string& error);
};

}  // namespace texpack

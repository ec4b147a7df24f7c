/*
 * Turns a glyph sheet image and a text table into one font asset. Run reads the table first, then
 * decodes the sheet, checks each glyph rectangle against the sheet's size, and hands the filled
 * font to the asset writer. ParseGlyphTable does the text half and touches no files, so it can be
 * called on a string alone. Glyph data lives in four parallel arrays (characters, bounds,
 * croppings, kerning) in which one index means one glyph, so code that adds or reorders entries
 * must treat all four alike.
 */
#include "tools/texpack/FontPacker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sstream>

#include <stb/stb_image.h>

#include "tools/texpack/PackedFile.h"

namespace texpack {

namespace {

using testsupport::ResourceAssetWriters;

// Base 0 lets strtol pick the base from the prefix: "65" and "0x41" both give 65, but a leading
// zero means octal, so "065" gives 53. The whole word must be consumed, so "65x" fails, and values
// outside 0 to 0xFFFF are refused because they do not fit a char16_t.
bool ParseCharacter(const std::string& word, char16_t& out) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 0);
    if (errno != 0 || end == word.c_str() || *end != '\0' || value < 0 || value > 0xFFFF) {
        return false;
    }
    out = static_cast<char16_t>(value);
    return true;
}

// Sorts the glyphs by character (the font looks characters up in ascending order) and refuses repeats.
bool SortGlyphs(ResourceAssetWriters::GlyphFontSource& font, std::string& error) {
    // Indices are sorted instead of the characters, so that one permutation can be applied to all
    // the parallel arrays. Characters 66, 65 give the order 1, 0.
    std::vector<std::size_t> order(font.characters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return font.characters[a] < font.characters[b]; });
    // Copying the whole font carries over its spacing fields and default character and sizes the
    // arrays. The caller's font is replaced only after the loop succeeds.
    ResourceAssetWriters::GlyphFontSource sorted = font;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.characters[i] = font.characters[order[i]];
        sorted.bounds[i] = font.bounds[order[i]];
        sorted.croppings[i] = font.croppings[order[i]];
        sorted.kerning[i] = font.kerning[order[i]];
        // Equal characters are neighbours once sorted, so comparing with the previous one finds
        // every repeat.
        if (i > 0 && sorted.characters[i] == sorted.characters[i - 1]) {
            error = "character " + std::to_string(sorted.characters[i]) + " has two glyphs";
            return false;
        }
    }
    font = std::move(sorted);
    return true;
}

}  // namespace

// Appends to whatever glyphs the font already holds, so pass a fresh one. On failure the font may
// be partly filled and should be dropped. Errors found after the last line has been read carry no
// line number.
bool FontPacker::ParseGlyphTable(const std::string& text, ResourceAssetWriters::GlyphFontSource& font,
                                 std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword.front() == '#') {
            continue;
        }
        bool ok = true;
        if (keyword == "line-spacing") {
            ok = static_cast<bool>(words >> font.lineSpacing);
        } else if (keyword == "spacing") {
            ok = static_cast<bool>(words >> font.spacing);
        } else if (keyword == "default") {
            std::string word;
            char16_t c = 0;
            ok = (words >> word) && ParseCharacter(word, c);
            font.defaultCharacter = c;
        } else if (keyword == "glyph") {
            std::string word;
            char16_t c = 0;
            fw::IntRect bounds;
            fw::IntRect crop;
            fw::Vec3f kerning;
            // The chain stops at the first word that does not parse. The pushes below run even
            // then, which keeps the arrays equally long; the malformed entry is reported right
            // after.
            ok = (words >> word) && ParseCharacter(word, c) &&
                 (words >> bounds.X >> bounds.Y >> bounds.Width >> bounds.Height) &&
                 (words >> crop.X >> crop.Y >> crop.Width >> crop.Height) &&
                 (words >> kerning.X >> kerning.Y >> kerning.Z);
            font.characters.push_back(c);
            font.bounds.push_back(bounds);
            font.croppings.push_back(crop);
            font.kerning.push_back(kerning);
        } else {
            error = where + "unknown entry '" + keyword + "'";
            return false;
        }
        std::string extra;
        // A leftover word is an error too, so a glyph line with one number too many is refused
        // instead of silently cut.
        if (!ok || (words >> extra)) {
            error = where + "malformed '" + keyword + "' entry";
            return false;
        }
    }
    if (font.characters.empty()) {
        error = "no glyph entries";
        return false;
    }
    if (!SortGlyphs(font, error)) {
        return false;
    }
    // The binary search relies on SortGlyphs having run just before.
    if (font.defaultCharacter &&
        !std::binary_search(font.characters.begin(), font.characters.end(), *font.defaultCharacter)) {
        error = "the default character has no glyph";
        return false;
    }
    return true;
}

// Returns 2 for a wrong command line, 1 for a failure with the files or their contents, and 0 on
// success.
int FontPacker::Run(const std::vector<std::string>& arguments) {
    const PackerArguments parsed = ParsePackerArguments(arguments);
    const std::vector<std::string>& paths = parsed.Paths;
    if (paths.size() != 3) {
        std::fprintf(stderr, "usage: stonewake-texpack font [--lz4] sheet.png glyphs.txt output.asset\n");
        return 2;
    }
    std::vector<std::uint8_t> table;
    if (!ReadSourceFile(paths[1], table)) {
        return 1;
    }
    ResourceAssetWriters::GlyphFontSource font;
    std::string error;
    if (!ParseGlyphTable(std::string(table.begin(), table.end()), font, error)) {
        std::fprintf(stderr, "stonewake-texpack: %s: %s\n", paths[1].c_str(), error.c_str());
        return 1;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which the
    // size computed below depends on.
    stbi_uc* pixels = stbi_load(paths[0].c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "stonewake-texpack: cannot read %s: %s\n", paths[0].c_str(), stbi_failure_reason());
        return 1;
    }
    font.width = width;
    font.height = height;
    font.levels.emplace_back(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(pixels);
    for (std::size_t i = 0; i < font.bounds.size(); ++i) {
        const fw::IntRect& r = font.bounds[i];
        // Subtracting on the right avoids overflowing X + Width. On a sheet 64 wide, a glyph at X
        // 60 may be 4 wide, while 5 > 64 - 60 is refused. Empty rectangles pass.
        if (r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0 || r.Width > width - r.X || r.Height > height - r.Y) {
            std::fprintf(stderr, "stonewake-texpack: the glyph of character %d lies outside the %dx%d sheet\n",
                         static_cast<int>(font.characters[i]), width, height);
            return 1;
        }
    }
    return WritePackedFile(paths[2], ResourceAssetWriters::BuildGlyphFontAsset(font, PackedContainer(parsed.Lz4))) ? 0 : 1;
}

}  // namespace texpack

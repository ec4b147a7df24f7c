#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/core/FontGlyph.h"

namespace fw {
class AssetManager;
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

// A font file that is not a bitmap font of the supported version, or whose blocks are damaged.
class FontFormatError : public fw::ContentLoadError {
public:
    using fw::ContentLoadError::ContentLoadError;
};

// The game's bitmap font: page textures, glyphs by 16-bit character code, a two-level kerning map
// and the line height, read from a binary font file (version 3) in the bundle. Page textures are
// ordinary texture assets loaded through a content manager; the font keeps them until Unload.
//
// A file is a 4-byte header followed by blocks of (type byte, 32-bit size, size bytes). Every
// block is consumed by its stated size, so a block type this reader does not know, or bytes left
// over after a block's last whole record, never derail the next block. The file may end only
// between blocks; ending inside one is an error.
//
// Text (TextRendererLayout.cpp): positions and box sizes are game units of the 480x270 screen; glyphs
// are queued in DrawCommandList at four times that, for the current layer's 1920x1080 text target;
// measures come back in game units. Texts are UTF-8 and indexes count code points. A character the
// font lacks is drawn and measured as its question mark (nothing when it has none), and reported
// once. Layout and measuring run on any thread that owns the font; drawing on the main thread.
class TextRenderer {
public:
    static constexpr const char* BadSignatureMessage = "the font file does not start with the bitmap font signature";
    static constexpr const char* BadVersionMessage = "the font file is not of version 3";
    static constexpr std::uint8_t FormatVersion = 3;
    static constexpr std::int32_t CharRecordSize = 20;
    static constexpr std::int32_t KerningRecordSize = 10;

    using KerningMap = std::unordered_map<char16_t, std::unordered_map<char16_t, std::int32_t>>;
    using GlyphMap = std::unordered_map<char16_t, FontGlyph>;

    // One text-layer pixel is a quarter of a game unit.
    static constexpr float TextLayerFactor = 4.0f;
    // Each character of a revealed text appears this many seconds after the one before it.
    static constexpr float RevealStep = 0.025f;
    static constexpr std::array<float, 2> revealLift = {-3.0f, -1.0f};
    static constexpr std::array<char16_t, 10> digitCharacters = {u'0', u'1', u'2', u'3', u'4',
                                                                 u'5', u'6', u'7', u'8', u'9'};
    static constexpr char16_t MinusSign = u'-';
    static constexpr char16_t ReplacementCharacter = u'?';
    // The box of a text without wrapping, alignment or clipping.
    static constexpr fw::Vec2f NoLimits{0.0f, 0.0f};
    static constexpr std::int32_t AlignLeft = 0;
    static constexpr std::int32_t AlignCentre = 1;
    static constexpr std::int32_t AlignRight = 2;
    // Characters that may not begin or end a line, by language: A for ids 7 and 11, B for 8, C for 9.
    static const std::array<char16_t, 44> noLineStartA;
    static const std::array<char16_t, 35> noLineEndA;
    static const std::array<char16_t, 78> noLineStartB;
    static const std::array<char16_t, 27> noLineEndB;
    static const std::array<char16_t, 33> noLineStartC;
    static const std::array<char16_t, 34> noLineEndC;

    explicit TextRenderer(std::string assetName = {});

    // Reads the font file of assetName (and appends appendName's when given). Without a content
    // manager the page names are read but no texture is loaded.
    static std::shared_ptr<TextRenderer> Load(const std::string& assetName, fw::AssetManager* content,
                                              const std::optional<std::string>& appendName = std::nullopt);
    // Merges a second font file into this one: its pages follow this font's pages, and characters
    // and kerning pairs this font lacks are taken over. The font must have pages of its own
    // (InvalidOperationError otherwise).
    void AppendFont(const std::string& appendName, fw::AssetManager* content);
    // Reads a whole font file from the reader into this font.
    void Parse(fw::BinaryReader& reader, fw::AssetManager* content);

    // Disposes every page texture not yet disposed and clears the page slots. Glyphs and kerning
    // stay.
    void Unload();

    std::int32_t GetLineHeight() const noexcept { return lineHeight; }
    bool HasGlyph(char16_t character) const { return glyphs.contains(character); }
    // The glyph of a character, or nullptr.
    const FontGlyph* FindGlyph(char16_t character) const;
    // The kerning amount between two characters, 0 when the pair has none.
    std::int32_t GetKerning(char16_t first, char16_t second) const;

    // Queues one command per visible glyph on the current layer. A box width above 0 wraps and
    // aligns (0 left, 1 centre, 2 right); a box height above 0 clips. A negative revealTime shows
    // everything at once; scrollOffset moves the text up.
    void DrawString(std::string_view text, fw::Vec2f position, fw::Vec2f boxSize, fw::PackedColor colour,
                    std::int32_t alignment, float revealTime, float scrollOffset, float scale) const;
    // Lays the text out as DrawString does and draws, through batch, a box in colour behind each
    // line (3 units beyond its glyphs on either side). Returns the union of those boxes, or an empty
    // rectangle when no line had a visible glyph.
    fw::IntRect DrawStringGetBounds(fw::QuadBatch& batch, std::string_view text, fw::Vec2f position,
                                    fw::Vec2f boxSize, fw::PackedColor colour, std::int32_t alignment,
                                    float revealTime, float scrollOffset, float scale) const;
    // How many glyphs DrawString would draw at least partly inside the box at this scroll.
    std::int32_t CountVisibleGlyphs(std::string_view text, fw::Vec2f boxSize, float scrollOffset, float scale) const;
    // (width, height) of characters start..end (end 0 or less, or past the text: its end) with
    // DrawString's wrapping at boxSize.X; with stopAtLineEnd the first line alone. A negative start
    // raises IndexOutOfRangeError.
    fw::Vec2f MeasureString(std::string_view text, std::int32_t start, std::int32_t end, bool stopAtLineEnd,
                            fw::Vec2f boxSize, float scale) const;
    // Decimal digits on one line; a negative value gets the font's minus sign first.
    void DrawNumber(std::int32_t value, fw::Vec2f position, fw::PackedColor colour, float scale) const;
    float MeasureNumber(std::int32_t value, float scale) const;
    // The line-break rule of the languages with break tables (ids 7, 8, 9, 11); false for others.
    bool MustBreakBefore(std::string_view text, std::int32_t lineStart, std::int32_t next, float x, float boxWidth,
                         float scale) const;
    // The same for code points instead of a string: no alignment, reveal or break tables, the word
    // before a wrap measured at the call's scale, and the width without the last glyph's edge.
    void DrawCharacters(std::span<const char32_t> characters, fw::Vec2f position, fw::Vec2f boxSize,
                        fw::PackedColor colour, float scrollOffset, float scale) const;
    fw::Vec2f MeasureCharacters(std::span<const char32_t> characters, std::int32_t start, std::int32_t end,
                                float boxWidth, float scale) const;

    const std::string& AssetName() const noexcept { return assetName; }
    const std::string& FaceName() const noexcept { return faceName; }
    // Absent before a pages block was read.
    const std::optional<std::vector<std::shared_ptr<fw::Texture2DObject>>>& PageTextures() const noexcept {
        return pageTextures;
    }
    // The texture of a page, or nullptr when the page is absent or out of range.
    std::shared_ptr<fw::Texture2DObject> GetPage(std::int32_t page) const;
    // The same without a copy: an empty pointer when the page is absent or out of range.
    const std::shared_ptr<fw::Texture2DObject>& PageAt(std::int32_t page) const noexcept;
    const GlyphMap& Glyphs() const noexcept { return glyphs; }
    // Absent when the file has no kerning block.
    const std::optional<KerningMap>& Kerning() const noexcept { return kerning; }

    // Info and common block values, stored as read.
    std::int32_t fontSize = 0;
    std::int32_t infoFlags = 0;
    std::int32_t charSet = 0;
    std::int32_t stretchHeight = 0;
    std::int32_t antiAliasing = 0;
    std::int32_t paddingUp = 0;
    std::int32_t paddingRight = 0;
    std::int32_t paddingDown = 0;
    std::int32_t paddingLeft = 0;
    std::int32_t spacingHorizontal = 0;
    std::int32_t spacingVertical = 0;
    std::int32_t outline = 0;
    std::int32_t lineHeight = 0;
    std::int32_t baseLine = 0;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
    std::int32_t pageCount = 0;
    std::int32_t commonFlags = 0;
    std::int32_t alphaChannel = 0;
    std::int32_t redChannel = 0;
    std::int32_t greenChannel = 0;
    std::int32_t blueChannel = 0;

private:
    friend struct TextLayoutEngine;

    // The glyph a character is drawn with (its own, else the question mark), or nullptr. drawn
    // receives the character whose glyph it is.
    const FontGlyph* ResolveGlyph(char32_t character, char32_t& drawn) const;
    static void ReportMissing(char32_t character);
    void RebuildGlyphIndex();

    void ReadInfoBlock(fw::BinaryReader& block);
    void ReadCommonBlock(fw::BinaryReader& block);
    void ReadPagesBlock(fw::BinaryReader& block, fw::AssetManager* content);
    void ReadCharsBlock(fw::BinaryReader& block, std::int32_t count);
    void ReadKerningBlock(fw::BinaryReader& block, std::int32_t count);
    static std::string ReadTerminatedString(fw::BinaryReader& block);
    static std::shared_ptr<TextRenderer> ReadFontFile(const std::string& assetName, fw::AssetManager* content);

    std::string assetName;
    std::string faceName;
    std::optional<std::vector<std::shared_ptr<fw::Texture2DObject>>> pageTextures;
    GlyphMap glyphs;
    std::optional<KerningMap> kerning;
    // Direct lookup for the first 256 characters, rebuilt whenever the glyph map changes.
    // Copies, so that a copied font never points into another font's map.
    std::array<FontGlyph, 256> latinGlyphs_{};
    std::array<bool, 256> latinPresent_{};
};

}  // namespace game

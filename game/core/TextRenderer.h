#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/content/ContentLoadError.h"
#include "game/core/FontGlyph.h"

namespace fw {
class AssetManager;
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
class TextRenderer {
public:
    static constexpr const char* BadSignatureMessage = "the font file does not start with the bitmap font signature";
    static constexpr const char* BadVersionMessage = "the font file is not of version 3";
    static constexpr std::uint8_t FormatVersion = 3;
    static constexpr std::int32_t CharRecordSize = 20;
    static constexpr std::int32_t KerningRecordSize = 10;

    using KerningMap = std::unordered_map<char16_t, std::unordered_map<char16_t, std::int32_t>>;
    using GlyphMap = std::unordered_map<char16_t, FontGlyph>;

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

    const std::string& AssetName() const noexcept { return assetName; }
    const std::string& FaceName() const noexcept { return faceName; }
    // Absent before a pages block was read.
    const std::optional<std::vector<std::shared_ptr<fw::Texture2DObject>>>& PageTextures() const noexcept {
        return pageTextures;
    }
    // The texture of a page, or nullptr when the page is absent or out of range.
    std::shared_ptr<fw::Texture2DObject> GetPage(std::int32_t page) const;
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
};

}  // namespace game

/*
 * Loads a binary bitmap font and answers lookups of glyphs, kerning and page textures. Load reads
 * the main file through Parse, which hands each block to its own reader, then merges a second font
 * if one is named. The common block has to come before the pages and chars blocks, because both go
 * by pageCount. The glyph map is the source for a smaller table of copies for the low character
 * codes, which RebuildGlyphIndex has to refresh after each change. Unload disposes the pages but
 * keeps glyphs and kerning.
 */
#include "game/core/TextRenderer.h"

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"

namespace game {

namespace {

enum BlockType : std::uint8_t { InfoBlock = 1, CommonBlock = 2, PagesBlock = 3, CharsBlock = 4, KerningBlock = 5 };

constexpr std::uint32_t FirstWideCharacter = 0x10000;

// Field readers of the block bytes, little-endian, one byte at a time as the file lays them out.
std::uint16_t ReadU16(fw::BinaryReader& r) {
    // Read in a statement of its own: within one expression the order of the two reads would be
    // open. Bytes 0x34, 0x12 give 0x1234.
    const std::uint16_t low = r.ReadByte();
    return static_cast<std::uint16_t>(low | (r.ReadByte() << 8));
}
std::int16_t ReadS16(fw::BinaryReader& r) { return static_cast<std::int16_t>(ReadU16(r)); }
std::uint32_t ReadU32(fw::BinaryReader& r) {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        value |= static_cast<std::uint32_t>(r.ReadByte()) << shift;
    }
    return value;
}

}  // namespace

TextRenderer::TextRenderer(std::string name) : assetName(std::move(name)) {}

std::shared_ptr<TextRenderer> TextRenderer::ReadFontFile(const std::string& name, fw::AssetManager* content) {
    auto font = std::make_shared<TextRenderer>(name);
    const std::unique_ptr<std::istream> stream = fw::BundleStreamOpener::OpenBundleFile(ContentNames::FontFilePath(name));
    fw::BinaryReader reader(*stream);
    font->Parse(reader, content);
    return font;
}

std::shared_ptr<TextRenderer> TextRenderer::Load(const std::string& name, fw::AssetManager* content,
                                                 const std::optional<std::string>& appendName) {
    std::shared_ptr<TextRenderer> font = ReadFontFile(name, content);
    if (appendName) {
        font->AppendFont(*appendName, content);
    }
    return font;
}

void TextRenderer::Parse(fw::BinaryReader& reader, fw::AssetManager* content) {
    const std::uint8_t b = reader.ReadByte();
    const std::uint8_t m = reader.ReadByte();
    const std::uint8_t f = reader.ReadByte();
    if (b != 0x42 || m != 0x4D || f != 0x46) {
        throw FontFormatError(BadSignatureMessage);
    }
    if (reader.ReadByte() != FormatVersion) {
        throw FontFormatError(BadVersionMessage);
    }
    for (;;) {
        std::uint8_t type = 0;
        // The file may end between blocks, nowhere else.
        try {
            type = reader.ReadByte();
        } catch (const fw::EndOfDataError&) {
            return;
        }
        const std::uint32_t size = ReadU32(reader);
        // Tested before the bytes are read, and it keeps the counts worked out below within a
        // signed 32-bit number.
        if (size > static_cast<std::uint32_t>(INT32_MAX)) {
            throw FontFormatError("a block of the font file states a negative size");
        }
        const std::vector<std::uint8_t> bytes = reader.ReadBytes(size);
        // Each block gets a reader over its own bytes, so a damaged block cannot read into the
        // next one, and bytes after the known fields are passed over.
        fw::BinaryReader block(bytes);
        switch (type) {
            case InfoBlock:
                ReadInfoBlock(block);
                break;
            case CommonBlock:
                ReadCommonBlock(block);
                break;
            case PagesBlock:
                ReadPagesBlock(block, content);
                break;
            case CharsBlock:
                ReadCharsBlock(block, static_cast<std::int32_t>(size / CharRecordSize));
                break;
            case KerningBlock:
                ReadKerningBlock(block, static_cast<std::int32_t>(size / KerningRecordSize));
                break;
            default:
                // Unknown blocks are skipped whole.
                break;
        }
    }
}

void TextRenderer::ReadInfoBlock(fw::BinaryReader& block) {
    fontSize = ReadS16(block);
    infoFlags = block.ReadByte();
    charSet = block.ReadByte();
    stretchHeight = ReadU16(block);
    antiAliasing = block.ReadByte();
    paddingUp = block.ReadByte();
    paddingRight = block.ReadByte();
    paddingDown = block.ReadByte();
    paddingLeft = block.ReadByte();
    spacingHorizontal = block.ReadByte();
    spacingVertical = block.ReadByte();
    outline = block.ReadByte();
    faceName = ReadTerminatedString(block);
}

void TextRenderer::ReadCommonBlock(fw::BinaryReader& block) {
    lineHeight = ReadU16(block);
    baseLine = ReadU16(block);
    textureWidth = ReadU16(block);
    textureHeight = ReadU16(block);
    pageCount = ReadU16(block);
    commonFlags = block.ReadByte();
    alphaChannel = block.ReadByte();
    redChannel = block.ReadByte();
    greenChannel = block.ReadByte();
    blueChannel = block.ReadByte();
}

void TextRenderer::ReadPagesBlock(fw::BinaryReader& block, fw::AssetManager* content) {
    // Filled aside and moved in at the end, so a failed load leaves the old pages in place. Slots
    // without content stay null but keep their numbers.
    std::vector<std::shared_ptr<fw::Texture2DObject>> pages(static_cast<std::size_t>(pageCount));
    for (std::int32_t i = 0; i < pageCount; ++i) {
        // The file's own page names are not used: pages are named after the font.
        ReadTerminatedString(block);
        if (content != nullptr) {
            pages[static_cast<std::size_t>(i)] =
                content->Load<std::shared_ptr<fw::Texture2DObject>>(ContentNames::FontPageName(assetName, i));
        }
    }
    pageTextures = std::move(pages);
}

// Each pass takes 4 + 8 + 6 + 2 = 20 bytes, which CharRecordSize has to match. Of two records with
// the same id the later one stays.
void TextRenderer::ReadCharsBlock(fw::BinaryReader& block, std::int32_t count) {
    GlyphMap map;
    map.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        FontGlyph glyph;
        glyph.id = ReadU32(block);
        const std::int32_t x = ReadU16(block);
        const std::int32_t y = ReadU16(block);
        const std::int32_t width = ReadU16(block);
        const std::int32_t height = ReadU16(block);
        glyph.source = fw::IntRect(x, y, width, height);
        glyph.offsetX = ReadS16(block);
        glyph.offsetY = ReadS16(block);
        glyph.advance = ReadS16(block);
        glyph.page = block.ReadByte();
        glyph.channel = block.ReadByte();
        // Characters beyond 16 bits cannot be keyed, and a glyph on a page the font does not have
        // could never be drawn.
        if (glyph.id < FirstWideCharacter && glyph.page < pageCount) {
            map.insert_or_assign(static_cast<char16_t>(glyph.id), glyph);
        }
    }
    glyphs = std::move(map);
    RebuildGlyphIndex();
}

// Builds a map per first character; a pass takes 4 + 4 + 2 = 10 bytes. The pair is ordered, so an
// amount for A then V says nothing of V then A.
void TextRenderer::ReadKerningBlock(fw::BinaryReader& block, std::int32_t count) {
    KerningMap map;
    map.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto first = static_cast<char16_t>(ReadU32(block) & 0xFFFFu);
        const auto second = static_cast<char16_t>(ReadU32(block) & 0xFFFFu);
        const std::int32_t amount = ReadS16(block);
        map[first].insert_or_assign(second, amount);
    }
    kerning = std::move(map);
}

std::string TextRenderer::ReadTerminatedString(fw::BinaryReader& block) {
    std::string text;
    for (;;) {
        // A name without its terminator inside the block is damage, not the end of the file.
        const std::uint8_t byte = block.ReadByte();
        if (byte == 0) {
            return text;
        }
        text.push_back(static_cast<char>(byte));
    }
}

// Adds what this font lacks and never replaces its glyphs or pairs; sizes such as lineHeight stay
// this font's own. The appended object goes away at the end, while its pages live on through the
// shared pointers copied here.
void TextRenderer::AppendFont(const std::string& appendName, fw::AssetManager* content) {
    if (!pageTextures) {
        throw fw::InvalidOperationError("font " + assetName + " has no pages to append " + appendName + " to");
    }
    const std::shared_ptr<TextRenderer> appended = ReadFontFile(appendName, content);
    // Taken before the pages are added: with 2 pages here, the appended font's page 0 becomes page
    // 2.
    const auto offset = static_cast<std::int32_t>(pageTextures->size());
    if (appended->pageTextures) {
        pageTextures->insert(pageTextures->end(), appended->pageTextures->begin(), appended->pageTextures->end());
    }
    if (appended->kerning) {
        if (!kerning) {
            kerning.emplace();
        }
        for (const auto& [first, pairs] : *appended->kerning) {
            auto& mine = (*kerning)[first];
            for (const auto& [second, amount] : pairs) {
                mine.try_emplace(second, amount);
            }
        }
    }
    const auto pages = static_cast<std::int64_t>(pageTextures->size());
    for (const auto& [character, glyph] : appended->glyphs) {
        // Checked against the joined pages: with 2 here and 1 appended, page 0 goes to 2, and page
        // 1 would be 3 and is dropped. An appended font without pages adds no glyphs at all.
        if (glyphs.contains(character) || offset + static_cast<std::int64_t>(glyph.page) >= pages) {
            continue;
        }
        FontGlyph moved = glyph;
        moved.page += offset;
        glyphs.emplace(character, moved);
    }
    RebuildGlyphIndex();
}

// Stores copies, so a glyph added to the map later is not seen here until the next call.
// latinPresent_ tells a missing character from a glyph with empty fields.
void TextRenderer::RebuildGlyphIndex() {
    for (std::size_t c = 0; c < latinGlyphs_.size(); ++c) {
        const FontGlyph* glyph = FindGlyph(static_cast<char16_t>(c));
        latinPresent_[c] = glyph != nullptr;
        latinGlyphs_[c] = glyph != nullptr ? *glyph : FontGlyph{};
    }
}

// The slots stay and hold null, so GetPage gives null rather than a disposed texture, and a second
// call finds nothing to do. Disposal hits everyone who shares the page.
void TextRenderer::Unload() {
    if (!pageTextures) {
        return;
    }
    for (auto& page : *pageTextures) {
        if (page && !page->IsDisposed()) {
            page->Dispose();
        }
        page.reset();
    }
}

// The pointer leads into the map, which reading a chars block replaces, so it should not be kept
// across a load.
const FontGlyph* TextRenderer::FindGlyph(char16_t character) const {
    const auto found = glyphs.find(character);
    return found == glyphs.end() ? nullptr : &found->second;
}

std::int32_t TextRenderer::GetKerning(char16_t first, char16_t second) const {
    if (!kerning) {
        return 0;
    }
    const auto row = kerning->find(first);
    if (row == kerning->end()) {
        return 0;
    }
    const auto found = row->second.find(second);
    return found == row->second.end() ? 0 : found->second;
}

// Hands out a copy that keeps the page object alive; PageAt gives a reference, good only while
// pageTextures is unchanged.
std::shared_ptr<fw::Texture2DObject> TextRenderer::GetPage(std::int32_t page) const { return PageAt(page); }

const std::shared_ptr<fw::Texture2DObject>& TextRenderer::PageAt(std::int32_t page) const noexcept {
    // A lasting empty pointer, so that a reference can be returned for a page out of range.
    static const std::shared_ptr<fw::Texture2DObject> none;
    if (!pageTextures || page < 0 || static_cast<std::size_t>(page) >= pageTextures->size()) {
        return none;
    }
    return (*pageTextures)[static_cast<std::size_t>(page)];
}

}  // namespace game

/*
 * Checks how TextRenderer reads binary font files: which records it keeps, which data it refuses,
 * and how fonts are loaded with their pages, joined and unloaded. The parsing tests build bytes
 * with FontFileWriter and read them without an asset manager, so page slots exist but hold no
 * texture. The loading tests first write the font and its page assets to a bundle folder, then
 * load them through the fixture's manager and compare texture pointers to tell pages apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/TextRenderer.h"
#include "tools/writers/AssetWriter.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

using testsupport::FontFileWriter;
using Bytes = std::vector<std::uint8_t>;
using TexturePtr = std::shared_ptr<fw::Texture2DObject>;

// The null manager keeps parsing free of assets. Refused or cut-off data leaves here as an
// exception from Parse.
TextRenderer ParseBytes(const Bytes& bytes) {
    TextRenderer font("N");
    fw::BinaryReader reader(bytes);
    font.Parse(reader, nullptr);
    return font;
}

// A glyph whose page is at or above this count is dropped, so tests that expect characters to be
// kept add this block before them.
FontFileWriter::Common Pages(std::uint16_t count) {
    FontFileWriter::Common common;
    common.pageCount = count;
    return common;
}

// Kerning and PageTextures have no value until a block supplies them, which differs from holding
// an empty table.
TEST(TextRendererParse, AHeaderAloneIsAnEmptyFont) {
    const TextRenderer font = ParseBytes(FontFileWriter().Bytes());
    EXPECT_TRUE(font.Glyphs().empty());
    EXPECT_FALSE(font.Kerning().has_value());
    EXPECT_FALSE(font.PageTextures().has_value());
}

TEST(TextRendererParse, SignatureVersionAndShortHeadersAreRefused) {
    struct Case {
        Bytes bytes;
        const char* message;
    };
    // The first three bytes spell BMF and the fourth is the version, of which 3 is accepted. The
    // last case has a good version, so only its signature can be refused.
    const std::vector<Case> cases = {
        {{0x42, 0x4D, 0x46, 2}, TextRenderer::BadVersionMessage},
        {{0x42, 0x4D, 0x46, 4}, TextRenderer::BadVersionMessage},
        {{0x42, 0x4D, 0x47, 3}, TextRenderer::BadSignatureMessage},
    };
    for (const Case& c : cases) {
        try {
            ParseBytes(c.bytes);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const FontFormatError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_THROW(ParseBytes(Bytes{0x42, 0x4D, 0x46}), fw::EndOfDataError);
}

TEST(TextRendererParse, ReadsEveryBlockField) {
    FontFileWriter::Info info;
    info.fontSize = -24;
    info.stretchHeight = 150;
    info.paddingLeft = 3;
    info.outline = 2;
    info.faceName = "Fa\xC3\xA7";
    FontFileWriter::Common common = Pages(2);
    common.lineHeight = 31;
    common.baseLine = 25;
    common.blueChannel = 9;
    // The glyph is on page 1, so it is kept only because the page count above is 2. Its values all
    // differ, so two swapped fields would show.
    FontFileWriter::Char a{0x41, 10, 20, 7, 9, -1, 3, 8, 1, 15};
    const TextRenderer font =
        ParseBytes(FontFileWriter().AddInfo(info).AddCommon(common).AddPages({"p0.png", "p1.png"}).AddChars({a}).Bytes());
    EXPECT_EQ(font.fontSize, -24);
    EXPECT_EQ(font.stretchHeight, 150);
    EXPECT_EQ(font.paddingLeft, 3);
    EXPECT_EQ(font.outline, 2);
    EXPECT_EQ(font.FaceName(), "Fa\xC3\xA7");
    EXPECT_EQ(font.GetLineHeight(), 31);
    EXPECT_EQ(font.baseLine, 25);
    EXPECT_EQ(font.blueChannel, 9);
    ASSERT_TRUE(font.PageTextures().has_value());
    EXPECT_EQ(font.PageTextures()->size(), 2u);
    EXPECT_EQ(font.PageTextures()->at(0), nullptr);
    const FontGlyph* glyph = font.FindGlyph(u'A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(*glyph, (FontGlyph{0x41, fw::IntRect(10, 20, 7, 9), -1, 3, 8, 1, 15}));
}

// An id of 0x10000 cut to 16 bits would be 0, hence the check that glyph 0 is absent. With two
// pages, page 1 is the last valid one, so 0x42 stays and 0x43 goes.
TEST(TextRendererParse, CharacterIdsAboveSixteenBitsAndMissingPagesAreDropped) {
    const TextRenderer font = ParseBytes(FontFileWriter()
                                             .AddCommon(Pages(2))
                                             .AddChars({{0xFFFF, 1, 1, 1, 1, 0, 0, 1, 0, 0},
                                                        {0x10000, 2, 2, 2, 2, 0, 0, 1, 0, 0},
                                                        {0x42, 3, 3, 3, 3, 0, 0, 1, 1, 0},
                                                        {0x43, 4, 4, 4, 4, 0, 0, 1, 2, 0}})
                                             .Bytes());
    EXPECT_TRUE(font.HasGlyph(0xFFFF));
    EXPECT_FALSE(font.HasGlyph(0x0000));
    EXPECT_TRUE(font.HasGlyph(u'B'));
    EXPECT_FALSE(font.HasGlyph(u'C'));
    EXPECT_EQ(font.Glyphs().size(), 2u);
}

// Unlike glyph ids, kerning ids are cut rather than dropped: 0x10041 becomes 0x41 and 0x20042
// becomes 0x42. The order within a pair matters, and an unlisted pair gives 0.
TEST(TextRendererParse, KerningKeysUseTheLowSixteenBits) {
    const TextRenderer font =
        ParseBytes(FontFileWriter().AddKerning({{0x10041, 0x20042, -3}, {0x41, 0x43, 5}, {0x41, 0x43, 6}}).Bytes());
    ASSERT_TRUE(font.Kerning().has_value());
    EXPECT_EQ(font.GetKerning(u'A', u'B'), -3);
    // A repeated pair: the later record holds.
    EXPECT_EQ(font.GetKerning(u'A', u'C'), 6);
    EXPECT_EQ(font.GetKerning(u'B', u'A'), 0);
}

// Every block is consumed by its stated size: bytes left after the last whole record and blocks of
// unknown type are skipped, and the blocks after them read normally.
TEST(TextRendererParse, BlocksAreSkippedByTheirStatedSize) {
    FontFileWriter::Char records[2] = {{0x41, 1, 0, 1, 1, 0, 0, 1, 0, 0}, {0x42, 2, 0, 1, 1, 0, 0, 1, 0, 0}};
    FontFileWriter charsOnly;
    charsOnly.AddChars({records[0], records[1]});
    Bytes chars(charsOnly.Bytes().begin() + 4 + 5, charsOnly.Bytes().end());
    chars.push_back(0x05);  // one stray byte: size 41
    // The 41 bytes hold two whole 20-byte records and one byte over. The kerning block comes last
    // because it reads correctly only if both skips end exactly where a block starts.
    const TextRenderer font = ParseBytes(FontFileWriter()
                                             .AddCommon(Pages(1))
                                             .AddBlock(4, chars)
                                             .AddBlock(9, Bytes{1, 2, 3, 4, 5, 6, 7})
                                             .AddKerning({{0x41, 0x42, 2}})
                                             .Bytes());
    EXPECT_EQ(font.Glyphs().size(), 2u);
    EXPECT_EQ(font.GetKerning(u'A', u'B'), 2);
}

TEST(TextRendererParse, DataEndingInsideABlockIsAnError) {
    // The last block is 25 bytes: one for its type, four for its size and 20 for the record.
    // Cutting 1 leaves 19 bytes of the record, 20 leaves none, 23 leaves one byte of the size and
    // 24 leaves the type alone.
    const Bytes whole = FontFileWriter().AddCommon(Pages(1)).AddChars({{0x41, 1, 0, 1, 1, 0, 0, 1, 0, 0}}).Bytes();
    // Cut inside the chars block's records, inside its size field, and after its type byte.
    for (const std::size_t cut : {whole.size() - 1, whole.size() - 20, whole.size() - 23, whole.size() - 24}) {
        EXPECT_THROW(ParseBytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))),
                     fw::EndOfDataError)
            << cut;
    }
    // A common block shorter than its fields, and a page name without its terminator.
    EXPECT_THROW(ParseBytes(FontFileWriter().AddBlock(2, Bytes{1, 2, 3}).Bytes()), fw::EndOfDataError);
    // The common block announces one page name, and the read for its closing zero runs off the end
    // of the data.
    EXPECT_THROW(ParseBytes(FontFileWriter().AddCommon(Pages(1)).AddBlock(3, Bytes{'a', 'b'}).Bytes()),
                 fw::EndOfDataError);
}

// A page name pads the index to two digits and carries no content root, while the font file path
// includes both root and extension.
TEST(TextRendererNames, PagesAreNamedAfterTheFont) {
    EXPECT_EQ(ContentNames::FontPageName("N", 7), "N_07");
    EXPECT_EQ(ContentNames::FontPageName("N", 12), "N_12");
    EXPECT_EQ(ContentNames::FontFilePath("Fonts/Main"), "Content/Fonts/Main.fnt");
}

// Fonts read from a bundle folder, their pages loaded as textures on headless GL.
class TextRendererLoad : public testsupport::ContentDeviceFixture {
protected:
    // Pages are loaded by name without a root, so the manager's root has to match the folder
    // WriteFont writes to.
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        manager_->SetAssetRoot(ContentNames::ContentRoot);
    }

    // Writes a font file and a 1x1 asset for each page. The shade p * 16 differs for up to 16
    // pages; at p = 16 the byte wraps to 0. An empty kerning list writes no kerning block.
    void WriteFont(const std::string& name, std::uint16_t pages, const std::vector<FontFileWriter::Char>& chars,
                   const std::vector<FontFileWriter::KerningPair>& kerning) {
        std::vector<std::string> pageNames;
        for (std::uint16_t p = 0; p < pages; ++p) {
            pageNames.push_back("page" + std::to_string(p) + ".png");
            const std::uint8_t shade = static_cast<std::uint8_t>(p * 16);
            bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::FontPageName(name, p) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{shade, shade, shade, 255}}, {}));
        }
        FontFileWriter writer;
        writer.AddInfo({}).AddCommon(Pages(pages)).AddPages(pageNames).AddChars(chars);
        if (!kerning.empty()) {
            writer.AddKerning(kerning);
        }
        bundle_.Write(ContentNames::FontFilePath(name), writer.Bytes());
    }

    // Loading a name again returns the texture the font already holds, so pointers can be
    // compared.
    TexturePtr PageAsset(const std::string& name, std::int32_t page) {
        return manager_->Load<TexturePtr>(ContentNames::FontPageName(name, page));
    }
};

TEST_F(TextRendererLoad, LoadsEveryPageUnderItsName) {
    WriteFont("Fonts/Big", 13, {{0x41, 0, 0, 1, 1, 0, 0, 1, 12, 0}}, {});
    const auto font = TextRenderer::Load("Fonts/Big", manager_.get());
    ASSERT_EQ(font->PageTextures()->size(), 13u);
    EXPECT_EQ(font->GetPage(7), PageAsset("Fonts/Big", 7));
    EXPECT_EQ(font->GetPage(12), PageAsset("Fonts/Big", 12));
    EXPECT_NE(font->GetPage(7), font->GetPage(12));
    EXPECT_EQ(font->FindGlyph(u'A')->page, 12);
}

// Fonts/A has pages 0 to 2, so page 1 of Fonts/B becomes 3 + 1 = 4. Where both fonts define a
// glyph or pair, the first font's entry stays: A keeps advance 5 and the pair A, B keeps 1.
TEST_F(TextRendererLoad, AppendedFontsFollowTheFirstFontsPages) {
    WriteFont("Fonts/A", 3, {{0x41, 1, 1, 1, 1, 0, 0, 5, 2, 0}}, {{0x41, 0x42, 1}});
    WriteFont("Fonts/B", 2, {{0x41, 9, 9, 9, 9, 0, 0, 9, 0, 0}, {0x42, 2, 2, 2, 2, 0, 0, 6, 1, 0}},
              {{0x41, 0x42, 7}, {0x41, 0x43, 3}, {0x44, 0x41, 4}});
    const auto font = TextRenderer::Load("Fonts/A", manager_.get(), std::string("Fonts/B"));
    ASSERT_EQ(font->PageTextures()->size(), 5u);
    EXPECT_EQ(font->GetPage(4), PageAsset("Fonts/B", 1));
    EXPECT_EQ(font->FindGlyph(u'B')->page, 4);
    EXPECT_EQ(font->FindGlyph(u'A')->page, 2);
    EXPECT_EQ(font->FindGlyph(u'A')->advance, 5);
    EXPECT_EQ(font->GetKerning(u'A', u'B'), 1);
    EXPECT_EQ(font->GetKerning(u'A', u'C'), 3);
    EXPECT_EQ(font->GetKerning(u'D', u'A'), 4);
}

// The second font is complete, so the error comes from the first having no pages for the new ones
// to follow.
TEST_F(TextRendererLoad, AppendingToAFontWithoutPagesIsRefused) {
    bundle_.Write(ContentNames::FontFilePath("Fonts/Bare"), FontFileWriter().AddCommon(Pages(0)).Bytes());
    WriteFont("Fonts/B", 1, {}, {});
    EXPECT_THROW(TextRenderer::Load("Fonts/Bare", manager_.get(), std::string("Fonts/B")), fw::InvalidOperationError);
}

TEST_F(TextRendererLoad, UnloadLeavesPagesDisposedElsewhereAloneAndClearsEverySlot) {
    WriteFont("Fonts/U", 2, {{0x41, 0, 0, 1, 1, 0, 0, 1, 0, 0}}, {});
    const auto font = TextRenderer::Load("Fonts/U", manager_.get());
    // These pointers are taken before Unload sets the slots to null, so the textures can still be
    // checked afterwards.
    const TexturePtr first = font->GetPage(0);
    const TexturePtr second = font->GetPage(1);
    first->Dispose();
    font->Unload();
    EXPECT_TRUE(second->IsDisposed());
    EXPECT_EQ(font->GetPage(0), nullptr);
    EXPECT_EQ(font->GetPage(1), nullptr);
    EXPECT_TRUE(font->HasGlyph(u'A'));
    // The manager's own unload disposes them a second time without complaint.
    manager_->Unload();
}

}  // namespace
}  // namespace game

/*
 * Generates parts of the sample content into test bundles and reads them back through the game's
 * own classes, so that writer and reader are tested against each other. The tests without a device
 * cover names, language files and failures that must surface as exceptions. The tests on
 * ContentGenOnDevice write fonts or atlas sheets into the fixture's bundle, load them as textures
 * and look at single pixels. Those pixel checks rest on premultiplied alpha, where no colour
 * channel exceeds the pixel's alpha.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/base/Utf8.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/FontBaker.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

namespace names = game::ContentNames;

// Gathers the names of sheets, fonts, font pages, languages, data files and banks, and two event
// paths, and looks for an '@' in each, the mark of a scale variant such as a name ending in @2x.
TEST(ContentGenNames, NoNameLooksLikeAScaleVariant) {
    std::set<std::string> sheets;
    for (std::int32_t set = 0; set < game::SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < game::SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)];
             ++index) {
            sheets.insert(names::AtlasSheetName(set, index));
        }
    }
    // The names are collected in a set, so two sheets sharing a name would lower this count just
    // as a missing sheet would.
    EXPECT_EQ(sheets.size(), 46u);
    std::vector<std::string> all(sheets.begin(), sheets.end());
    for (const char* font : {names::AuxiliaryFontName, names::MainFontName, names::MainFontAppendName}) {
        all.push_back(names::FontFilePath(font));
        all.push_back(names::FontPageName(font, 3));
    }
    for (std::int32_t l = 0; l < names::LanguageCount; ++l) {
        all.push_back(names::LanguageFilePath(l));
    }
    all.insert(all.end(), {names::EffectDataFile, names::ProjectileDataFile, names::WeaponDataFile,
                           names::TemplateBDataFile, names::TemplateADataFile, names::RoomLibraryFile,
                           names::FloorLayoutFile, names::BankFiles[0], names::BankFiles[1],
                           names::EventPath(1), names::EventPath(757)});
    for (const std::string& name : all) {
        EXPECT_EQ(name.find('@'), std::string::npos) << name;
    }
}

TEST(ContentGenLanguages, EveryLanguageFileReadsBackWithItsLabels) {
    testsupport::AssetBundleFolder bundle;
    BundleGenerator::WriteLanguages(bundle.Path());
    game::TextTables tables;
    tables.SetLayoutRefresh({});
    // One TextTables object loads the languages in turn, so each round also shows that the
    // previous language's texts were replaced: section 8 text 0 carries the language number.
    for (std::int32_t l = 0; l < names::LanguageCount; ++l) {
        tables.LoadLanguage(l);
        EXPECT_EQ(tables.GetSection8Text(0), "Language " + std::to_string(l));
        EXPECT_EQ(tables.GetEntryName(3), "Item 3");
        EXPECT_EQ(tables.GetEntryName(52), "Weapon 52");
        EXPECT_EQ(tables.GetEntryDescription(71), "Description of weapon 71");
        EXPECT_EQ(tables.GetKindLabel(9), "Kind 9");
        EXPECT_EQ(tables.GetTypeDescription(9), "Description of item 50");
        EXPECT_EQ(tables.GetSection7Text(131), "The cloud copy");
        // The two escaped bytes are the UTF-8 form of U+00F1, so this also shows that text outside
        // ASCII survives the round trip.
        EXPECT_EQ(tables.GetSection3Text(200 + 4), "Espa\xC3\xB1ol");
    }
    EXPECT_EQ(tables.FilesRead(), 12);
}

TEST(ContentGenFonts, AnUncoveredCharacterFailsTheBake) {
    const std::vector<std::uint8_t> ttf = BundleGenerator::ReadFile(STONEWAKE_FONT_FACE);
    EXPECT_THROW(BakeFont(ttf, 16, U"A\u4E00", 256, "face", false), std::runtime_error);
    // The only character asked for here is a plain A, so it is the empty font data that has to be
    // refused.
    EXPECT_THROW(BakeFont({}, 16, U"A", 256, "face", false), std::runtime_error);
}

TEST(ContentGenSheets, AFailingSheetStopsTheWorkersAndIsRaised) {
    // A file where the bundle's folder should be: no sheet can be written below it.
    testsupport::AssetBundleFolder bundle;
    const std::vector<std::uint8_t> noFolder = {1};
    bundle.Write("blocked", noFolder);
    // The expectation names the base class, so a file system error and a runtime error both count.
    // What matters is that the failure reaches the calling thread.
    EXPECT_THROW(BundleGenerator::WriteSheets(bundle.Path() + "/blocked"), std::exception);
}

class ContentGenOnDevice : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // The font test loads through the manager directly, so the root is set here. The sheet
        // tests hand the same root to their catalog.
        manager_->SetAssetRoot(names::ContentRoot);
    }
};

TEST_F(ContentGenOnDevice, FontsCoverEveryGeneratedCharacterOnWhitePremultipliedPages) {
    BundleGenerator::WriteFonts(bundle_.Path(), BundleGenerator::ReadFile(STONEWAKE_FONT_FACE));
    const auto main = game::TextRenderer::Load(names::MainFontName, manager_.get(), std::string(names::MainFontAppendName));
    const auto auxiliary = game::TextRenderer::Load(names::AuxiliaryFontName, manager_.get());
    const std::u32string charset = BundleGenerator::Charset();
    EXPECT_TRUE(charset.find(U'\u00F1') != std::u32string::npos);
    for (const char32_t c : charset) {
        // HasGlyph takes a single UTF-16 unit, so this check speaks for characters up to U+FFFF;
        // the cast would cut off the upper bits of a higher one.
        EXPECT_TRUE(main->HasGlyph(static_cast<char16_t>(c))) << static_cast<unsigned>(c);
        EXPECT_TRUE(auxiliary->HasGlyph(static_cast<char16_t>(c))) << static_cast<unsigned>(c);
    }
    // The roll's texts are in no language table; the fonts hold them all the same.
    std::vector<std::string> rollTexts(names::RollLines.begin(), names::RollLines.end());
    for (const names::RollRow& row : names::RollRows) {
        rollTexts.push_back(row.label);
        rollTexts.push_back(row.value);
    }
    // So are the counters' and times' own texts.
    rollTexts.insert(rollTexts.end(), game::UiManager::FixedTexts.begin(), game::UiManager::FixedTexts.end());
    for (const std::string& text : rollTexts) {
        for (const char32_t c : fw::utf8::Decode(text)) {
            EXPECT_TRUE(main->HasGlyph(static_cast<char16_t>(c))) << text;
        }
    }
    EXPECT_GT(main->GetLineHeight(), 30);
    // With more than one page, a glyph's page number matters, and the lookup further down cannot
    // simply assume the first page.
    EXPECT_GT(main->PageTextures()->size(), 1u);
    EXPECT_NE(main->GetKerning(u'A', u'V'), 0);

    // The glyph of a character from the appended font lies on one of its pages, drawn in white with
    // premultiplied alpha.
    const game::FontGlyph* glyph = main->FindGlyph(u'\u00F1');
    ASSERT_NE(glyph, nullptr);
    const auto page = main->GetPage(glyph->page);
    ASSERT_NE(page, nullptr);
    const std::vector<fw::PackedColor> pixels = page->GetColorData();
    std::uint8_t strongest = 0;
    for (std::int32_t y = glyph->source.Y; y < glyph->source.Y + glyph->source.Height; ++y) {
        for (std::int32_t x = glyph->source.X; x < glyph->source.X + glyph->source.Width; ++x) {
            // Pixels are stored row by row: on a page 256 wide, x 3 and y 2 give 2 * 256 + 3 =
            // 515.
            const fw::PackedColor p = pixels[static_cast<std::size_t>(y * page->Width() + x)];
            // White scaled by its alpha has every channel equal to that alpha: an edge pixel of
            // alpha 128 has red 128, where unscaled white would have 255.
            EXPECT_EQ(p.R(), p.A());
            strongest = std::max(strongest, p.A());
        }
    }
    // Without this, a blank glyph would pass the loop above, since red and alpha are both 0 in an
    // empty pixel.
    EXPECT_EQ(strongest, 255);
}

TEST_F(ContentGenOnDevice, SheetsReadBackThroughTheCatalog) {
    // WriteSheet takes the set before the index, while EnsureTexture and GetTexture take the index
    // before the set. Here the set is 3.
    BundleGenerator::WriteSheet(bundle_.Path(), 3, game::ScreenTransition::StripSheet);
    BundleGenerator::WriteSheet(bundle_.Path(), 1, 5);
    game::SpriteAtlasCatalog catalog;
    catalog.SetUpContent(&services_, names::ContentRoot, device_.get());
    catalog.EnsureTexture(game::ScreenTransition::StripSheet, 3);
    catalog.EnsureTexture(5, 1);

    const auto shared = catalog.GetTexture(game::ScreenTransition::StripSheet, 3);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Width(), SheetPainter::SheetSize);
    std::vector<fw::PackedColor> pixels = shared->GetColorData();
    // Captures pixels by reference, so the same lambda reads the room sheet once pixels is
    // assigned again below. It takes the row length from SheetSize, not from the texture.
    auto at = [&](std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)];
    };
    for (const fw::IntRect& texel : {catalog.GetSolidTexel1(), catalog.GetSolidTexel6(), catalog.GetSolidTexel7()}) {
        EXPECT_EQ(at(texel.X, texel.Y), fw::PackedColor::White);
    }
    const fw::IntRect strip = game::ScreenTransition::WipeStrip(0);
    EXPECT_EQ(at(strip.X + strip.Width / 2, strip.Y + strip.Height / 2), SheetPainter::CoverColour());
    // An assertion ends the test at the first bad pixel, where an expectation could report nearly
    // every pixel of the sheet.
    for (const fw::PackedColor p : pixels) {
        ASSERT_LE(std::max({p.R(), p.G(), p.B()}), p.A());
    }

    const auto room = catalog.GetTexture(5, 1);
    ASSERT_NE(room, nullptr);
    pixels = room->GetColorData();
    const fw::IntRect banner = catalog.GetRoomBannerFrame();
    // The left edge at half height lies on the banner's opaque outline, and the middle on its
    // fill, which has the painter's own alpha. Checking both tells an outlined frame from a solid
    // block.
    EXPECT_EQ(at(banner.X, banner.Y + banner.Height / 2).A(), 255);
    EXPECT_EQ(at(banner.X + banner.Width / 2, banner.Y + banner.Height / 2).A(), SheetPainter::FillAlpha);
    // Nothing is painted where no table of the sheet lies.
    EXPECT_EQ(at(2040, 2040).A(), 0);
}

TEST_F(ContentGenOnDevice, TheRollSheetHoldsItsPiecesAndItsWhiteTexel) {
    using game::TextOverlayPanel;
    BundleGenerator::WriteSheet(bundle_.Path(), TextOverlayPanel::SheetSet, TextOverlayPanel::SheetIndex);
    game::SpriteAtlasCatalog catalog;
    catalog.SetUpContent(&services_, names::ContentRoot, device_.get());
    catalog.EnsureTexture(TextOverlayPanel::SheetIndex, TextOverlayPanel::SheetSet);
    const auto sheet = catalog.GetTexture(TextOverlayPanel::SheetIndex, TextOverlayPanel::SheetSet);
    ASSERT_NE(sheet, nullptr);
    const std::vector<fw::PackedColor> pixels = sheet->GetColorData();
    auto at = [&](std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)];
    };
    EXPECT_EQ(at(1052, 156), fw::PackedColor::White);
    for (const fw::IntRect& piece : TextOverlayPanel::SheetPieces) {
        // The top left corner of a piece belongs to its outline, so full alpha there shows that
        // the piece was painted at exactly this position.
        EXPECT_EQ(at(piece.X, piece.Y).A(), 255) << piece.X << "," << piece.Y;
    }
}

}  // namespace
}  // namespace contentgen

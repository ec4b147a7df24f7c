/*
 * Runs SpriteAtlasCatalog against real asset files in a bundle folder. EnsureTexture fills a slot
 * on request and GetTexture reads it without loading. Sheets go through one of two content
 * managers, so a partial unload can drop the transient ones while persistent sheets and fonts
 * stay, and a full unload drops those too. The last test needs no files: it reads the frame tables
 * of a catalog that was given no content.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/SpriteAtlasCatalogBytes.h"
#include "game/core/TextRenderer.h"
#include "tools/writers/AssetWriter.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

using testsupport::AssetWriter;
using testsupport::FontFileWriter;
using TexturePtr = std::shared_ptr<fw::Texture2DObject>;

// A catalog set up as the game object does it, over a bundle folder holding a one-texel texture
// for every sheet and two small fonts.
class SpriteAtlasCatalogTest : public testsupport::ContentDeviceFixture {
protected:
    // Files are written before the catalog exists, so a test may still replace or remove one
    // before its first load.
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        for (std::int32_t set = 0; set < SpriteAtlasCatalog::SetCount; ++set) {
            for (std::int32_t index = 0; index < SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]; ++index) {
                // The shade identifies the sheet: set 3, index 5 gives 3 * 16 + 5 = 53, which a
                // later test reads back as a colour. File names take the set first, while
                // EnsureTexture and GetTexture take the index first.
                WriteAsset(ContentNames::AtlasSheetName(set, index), static_cast<std::uint8_t>(set * 16 + index));
            }
        }
        for (const char* font : {ContentNames::AuxiliaryFontName, ContentNames::MainFontName,
                                 ContentNames::MainFontAppendName}) {
            // The page texture goes in beside the font file, which names one page and holds no
            // characters; that is enough for loading and unloading.
            WriteAsset(ContentNames::FontPageName(font, 0), 200);
            FontFileWriter::Common common;
            common.pageCount = 1;
            bundle_.Write(ContentNames::FontFilePath(font),
                          FontFileWriter().AddCommon(common).AddPages({"p.png"}).Bytes());
        }
        catalog_ = std::make_unique<SpriteAtlasCatalog>();
        // The catalog is handed plain pointers to the services and the device, so both must
        // outlive its use of them.
        catalog_->SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
    }

    void TearDown() override {
        // Unloaded and destroyed while the base fixture's device still exists; the base class goes
        // last.
        catalog_->UnloadContent(true);
        catalog_.reset();
        ContentDeviceFixture::TearDown();
    }

    // Writes one opaque grey texel, so a sheet made here is a single level of 4 bytes. The name is
    // relative to the content root.
    void WriteAsset(const std::string& name, std::uint8_t shade) {
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + name + ".asset",
                      AssetWriter::BuildTexture2DAsset(0, 1, 1, {{shade, shade, shade, 255}}, {}));
    }
    // Takes the set first, like the file names, so slot (5, 3) is removed as (3, 5).
    void RemoveSheet(std::int32_t set, std::int32_t index) {
        std::filesystem::remove(bundle_.Path() + "/" + ContentNames::ContentRoot + "/" +
                                ContentNames::AtlasSheetName(set, index) + ".asset");
    }

    std::unique_ptr<SpriteAtlasCatalog> catalog_;
};

TEST_F(SpriteAtlasCatalogTest, SetsOutsideTheFiveAreIgnoredAndIndexesOutsideASetRefused) {
    // Index 3 of set 7: an unknown set is passed over whatever the index, and reading it answers
    // null.
    EXPECT_NO_THROW(catalog_->EnsureTexture(3, 7));
    EXPECT_NO_THROW(catalog_->EnsureTexture(0, -1));
    EXPECT_EQ(catalog_->GetTexture(3, 7), nullptr);
    EXPECT_EQ(catalog_->GetTexture(0, -1), nullptr);
    // In a known set a bad index throws, whether negative or past the end. Set 0 has no sheet 8,
    // set 4 no sheet 7 and set 3 no sheet 15.
    EXPECT_THROW(catalog_->EnsureTexture(8, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(catalog_->EnsureTexture(-1, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(catalog_->EnsureTexture(7, 4), fw::IndexOutOfRangeError);
    EXPECT_THROW(catalog_->GetTexture(15, 3), fw::IndexOutOfRangeError);
}

TEST_F(SpriteAtlasCatalogTest, PersistentSheetsLoadThroughTheirOwnManager) {
    catalog_->EnsureTexture(14, 3);
    catalog_->EnsureTexture(10, 3);
    // Each manager's table is keyed by sheet name, so presence in one and absence from the other
    // shows which of them loaded the sheet.
    EXPECT_TRUE(catalog_->TransientContent()->AssetTable().contains(ContentNames::AtlasSheetName(3, 14)));
    EXPECT_FALSE(catalog_->PersistentContent()->AssetTable().contains(ContentNames::AtlasSheetName(3, 14)));
    EXPECT_TRUE(catalog_->PersistentContent()->AssetTable().contains(ContentNames::AtlasSheetName(3, 10)));
    EXPECT_FALSE(catalog_->TransientContent()->AssetTable().contains(ContentNames::AtlasSheetName(3, 10)));
    // An index of -1 simply answers false here; this query does not throw.
    for (const std::int32_t index : {-1, 4, 5, 7, 11, 14}) {
        EXPECT_FALSE(SpriteAtlasCatalog::IsPersistentSheet(index)) << index;
    }
}

TEST_F(SpriteAtlasCatalogTest, ASlotLoadsOnceAndOnlyOnRequest) {
    // Reading an empty slot answers null and does not start a load.
    EXPECT_EQ(catalog_->GetTexture(5, 3), nullptr);
    catalog_->EnsureTexture(5, 3);
    const TexturePtr loaded = catalog_->GetTexture(5, 3);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetColorData()[0], fw::PackedColor::FromRgbaBytes(53, 53, 53, 255));
    // With the file gone, a second request must not reach the manager.
    RemoveSheet(3, 5);
    EXPECT_NO_THROW(catalog_->EnsureTexture(5, 3));
    // The same object, not an equal copy.
    EXPECT_EQ(catalog_->GetTexture(5, 3), loaded);
}

TEST_F(SpriteAtlasCatalogTest, AMissingSheetLeavesItsSlotEmptyForALaterTry) {
    RemoveSheet(0, 2);
    // The load error reaches the caller and the slot stays null, which is what lets the second
    // request try again. A slot that was marked as loaded would skip it.
    EXPECT_ANY_THROW(catalog_->EnsureTexture(2, 0));
    EXPECT_EQ(catalog_->GetTexture(2, 0), nullptr);
    WriteAsset(ContentNames::AtlasSheetName(0, 2), 9);
    catalog_->EnsureTexture(2, 0);
    EXPECT_NE(catalog_->GetTexture(2, 0), nullptr);
}

TEST_F(SpriteAtlasCatalogTest, PartialUnloadKeepsPersistentSheetsAndFonts) {
    catalog_->LoadFonts();
    // The loop below asks for these sheets again, which does nothing because their slots are
    // filled.
    catalog_->LoadPersistentSheets();
    for (std::int32_t set = 0; set < SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]; ++index) {
            catalog_->EnsureTexture(index, set);
        }
    }
    // Held by the test, so the texture object can still be questioned after the catalog has let go
    // of it.
    const TexturePtr transient = catalog_->GetTexture(4, 3);
    const auto font = catalog_->GetFont();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(catalog_->GetAuxiliaryFont(), nullptr);

    catalog_->UnloadContent(false);
    for (std::int32_t set = 0; set < SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]; ++index) {
            // Persistence applies to set 3 alone; the same index in another set is dropped.
            const bool kept = set == 3 && SpriteAtlasCatalog::IsPersistentSheet(index);
            EXPECT_EQ(catalog_->GetTexture(index, set) != nullptr, kept) << set << "/" << index;
        }
    }
    // Unloading disposes the texture itself, so whoever still holds a pointer is left with a
    // disposed one.
    EXPECT_TRUE(transient->IsDisposed());
    EXPECT_FALSE(catalog_->GetTexture(10, 3)->IsDisposed());
    EXPECT_EQ(catalog_->GetFont(), font);
    EXPECT_FALSE(font->GetPage(0)->IsDisposed());
    // The managers stay usable.
    catalog_->EnsureTexture(4, 3);
    EXPECT_NE(catalog_->GetTexture(4, 3), nullptr);
}

TEST_F(SpriteAtlasCatalogTest, FullUnloadDropsEverythingUntilLoadedAgain) {
    catalog_->LoadFonts();
    catalog_->LoadPersistentSheets();
    const TexturePtr persistent = catalog_->GetTexture(0, 3);
    // Taken before the unload, for the disposal check and for the comparison with the reloaded
    // page.
    const TexturePtr page = catalog_->GetFont()->GetPage(0);
    // The main font carries the appended font's page too.
    EXPECT_EQ(catalog_->GetFont()->PageTextures()->size(), 2u);

    catalog_->UnloadContent(true);
    EXPECT_EQ(catalog_->GetFont(), nullptr);
    EXPECT_EQ(catalog_->GetAuxiliaryFont(), nullptr);
    EXPECT_EQ(catalog_->GetTexture(0, 3), nullptr);
    // The test's own pointer does not keep the texture from being disposed.
    EXPECT_TRUE(persistent->IsDisposed());
    EXPECT_TRUE(page->IsDisposed());

    catalog_->LoadFonts();
    EXPECT_NE(catalog_->GetFont(), nullptr);
    // The old page is still held here, so its address can't be reused and a different pointer
    // means a new object.
    EXPECT_NE(catalog_->GetFont()->GetPage(0), page);
}

TEST_F(SpriteAtlasCatalogTest, LoadedSheetBytesCountEveryLevelOfTheSheetsInTheirSlots) {
    // The files exist, but no slot is filled yet.
    EXPECT_EQ(LoadedSheetBytes(*catalog_), 0);
    // A 4x2 sheet with its two smaller levels (4x2, 2x1, 1x1 texels of four bytes).
    bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(0, 2) + ".asset",
                  AssetWriter::BuildTexture2DAsset(0, 4, 2,
                                                   {std::vector<std::uint8_t>(32, 7), std::vector<std::uint8_t>(8, 7),
                                                    std::vector<std::uint8_t>(4, 7)},
                                                   {}));
    catalog_->LoadFonts();
    catalog_->LoadPersistentSheets();
    // Six persistent sheets of one texel, 4 bytes each, make 24.
    EXPECT_EQ(LoadedSheetBytes(*catalog_), 6 * 4) << "the fonts' pages are not sheets";
    catalog_->EnsureTexture(2, 0);
    ASSERT_EQ(catalog_->GetTexture(2, 0)->GetLevelCount(), 3);
    // The three levels take 4 x 2 x 4 = 32, 2 x 1 x 4 = 8 and 4 bytes, so the total rises from 24
    // to 68.
    EXPECT_EQ(LoadedSheetBytes(*catalog_), 6 * 4 + 32 + 8 + 4);
    catalog_->UnloadContent(false);
    // The transient sheet's 44 bytes are gone and the persistent 24 remain.
    EXPECT_EQ(LoadedSheetBytes(*catalog_), 6 * 4);
    catalog_->UnloadContent(true);
    EXPECT_EQ(LoadedSheetBytes(*catalog_), 0);
}

TEST(SpriteAtlasCatalogLookups, DoorSidesPiecesAndRoomStrips) {
    const SpriteAtlasCatalog catalog;
    // Side 16 answers the same frames as side 1.
    EXPECT_EQ(catalog.GetDoorFrames(1, 2), catalog.GetDoorFrames(16, 2));
    // Comparing addresses shows that the lookup refers into the table and makes no copy. Side 2
    // uses row 1 and side 8 row 3.
    EXPECT_EQ(&catalog.GetDoorFrames(2, 0), &catalog.World().doorFrames[1][0]);
    EXPECT_EQ(&catalog.GetDoorFrames(8, 6), &catalog.World().doorFrames[3][6]);
    // The second index ends at 6, the last one read above.
    EXPECT_THROW(catalog.GetDoorFrames(1, 7), fw::IndexOutOfRangeError);
    EXPECT_EQ(catalog.GetDoorFrameCount(1), 12);
    EXPECT_THROW(catalog.GetDoorFrameCount(-1), fw::IndexOutOfRangeError);
    EXPECT_EQ(&catalog.GetDoorSmallFrames(2), &catalog.World().doorSmallFrames[1]);
    // The small frames are ordered differently: side 4 uses row 0 and side 2 row 1.
    EXPECT_EQ(&catalog.GetDoorSmallFrames(4), &catalog.World().doorSmallFrames[0]);

    // A piece that is not there answers null, while an index beyond the table throws, so callers
    // must test the pointer.
    EXPECT_EQ(catalog.GetDoorPieceFrames(4, 0, 1), nullptr);
    const FrameStrip* gate = catalog.GetDoorPieceFrames(4, 0, 0);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(*gate, FrameStrip{fw::IntRect(432, 0, 176, 80)});
    // The piece for side 1 is 80 x 176, the piece for side 4 above 176 x 80.
    EXPECT_EQ(*catalog.GetDoorPieceFrames(1, 0, 0), FrameStrip{fw::IntRect(608, 0, 80, 176)});
    EXPECT_THROW(catalog.GetDoorPieceFrames(1, 6, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(catalog.GetDoorPieceFrames(1, 0, 11), fw::IndexOutOfRangeError);

    // These have no strip and answer null; a negative index in either place throws.
    EXPECT_EQ(catalog.GetRoomStrip(5, 0), nullptr);
    EXPECT_EQ(catalog.GetRoomStrip(0, 3), nullptr);
    EXPECT_EQ(catalog.GetRoomStrip(0, 2), nullptr);
    ASSERT_NE(catalog.GetRoomStrip(1, 2), nullptr);
    EXPECT_EQ(catalog.GetRoomStrip(1, 2)->size(), 16u);
    EXPECT_THROW(catalog.GetRoomStrip(-1, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(catalog.GetRoomStrip(0, -1), fw::IndexOutOfRangeError);

    EXPECT_EQ(catalog.GetStrip32Frames(true).size(), 4u);
    EXPECT_EQ(catalog.GetStrip32Frames(false).size(), 13u);
    EXPECT_EQ(catalog.GetStrip32Origin(), fw::Vec2f(16, 16));
}

}  // namespace
}  // namespace game

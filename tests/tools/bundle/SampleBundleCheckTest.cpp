// The sample bundle the build generates, read back whole through the game's own loads, so that a
// file the play needs and the generator left out, or one its reader refuses, fails here by name
// rather than somewhere in the middle of a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/base/Utf8.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/FmodKitApi.h"
#include "game/services/SoundManager.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/contentgen/ActorTablesScope.h"
#include "tools/contentgen/BundleRootScope.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/WeaponTablesScope.h"

namespace {

namespace names = game::ContentNames;

const std::string BundleDir = STONEWAKE_BUNDLE_DIR;

// The game's readers over the generated bundle, with a device for the textures.
class SampleBundle : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        ASSERT_TRUE(std::filesystem::is_directory(BundleDir)) << BundleDir << " was not generated";
        catalog_.SetUpContent(&services_, names::ContentRoot, device_.get());
    }
    void TearDown() override {
        catalog_.UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }

    // Declared after the fixture's own temporary bundle, so it points the opener at the generated one
    // and gives the temporary root back before that is removed.
    contentgen::BundleRootScope root_{BundleDir};
    game::SpriteAtlasCatalog catalog_;
};

TEST_F(SampleBundle, EverySheetOfEveryAtlasSetReadsAsATexture) {
    for (std::int32_t set = 0; set < game::SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < game::SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)];
             ++index) {
            const std::string name = names::AtlasSheetName(set, index);
            SCOPED_TRACE(name);
            EXPECT_NO_THROW(catalog_.EnsureTexture(index, set));
            // Every sheet is tried, so that one run names all that fail.
            if (const auto sheet = catalog_.GetTexture(index, set)) {
                EXPECT_GT(sheet->Width(), 0);
                EXPECT_EQ(sheet->Width(), sheet->Height());
            } else {
                ADD_FAILURE() << "no texture";
            }
            // One sheet at a time, its GL texture deleted as a frame's end would: all of them at once
            // would hold hundreds of megabytes.
            catalog_.UnloadContent(true);
            device_->DrainGlDeletions();
        }
    }
}

// Both fonts load with every page, and the main font (with its appended font) draws every text of
// every language table.
TEST_F(SampleBundle, FontsReadWithTheirPagesAndCoverEveryLanguagesTexts) {
    ASSERT_NO_THROW(catalog_.LoadFonts());
    const auto main = catalog_.GetFont();
    const auto auxiliary = catalog_.GetAuxiliaryFont();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(auxiliary, nullptr);
    for (const auto& font : {main, auxiliary}) {
        ASSERT_TRUE(font->PageTextures().has_value());
        ASSERT_FALSE(font->PageTextures()->empty());
        for (const auto& page : *font->PageTextures()) {
            EXPECT_NE(page, nullptr);
        }
        EXPECT_GT(font->GetLineHeight(), 0);
    }

    game::TextTables tables;
    tables.SetLayoutRefresh({});
    // Past the highest id any screen names; ids beyond a section's end answer the placeholder.
    constexpr std::int32_t IdsPerSection = 1000;
    for (std::int32_t language = 0; language < names::LanguageCount; ++language) {
        SCOPED_TRACE(names::LanguageFilePath(language));
        EXPECT_NO_THROW(tables.LoadLanguage(language));
        if (tables.CurrentLanguage() != language) {
            ADD_FAILURE() << "not loaded";
            continue;
        }
        std::int32_t texts = 0;
        for (std::int32_t section = 0; section <= 8; ++section) {
            for (std::int32_t id = 0; id < IdsPerSection; ++id) {
                const std::string& text = tables.GetText(section, id);
                if (text == game::TextTables::PlaceholderText) {
                    continue;
                }
                ++texts;
                for (const char32_t c : fw::utf8::Decode(text)) {
                    if (c != U'\n' && !main->HasGlyph(static_cast<char16_t>(c))) {
                        ADD_FAILURE() << "section " << section << " text " << id << " has character U+" << std::hex
                                      << static_cast<std::uint32_t>(c) << " that the main font lacks";
                    }
                }
            }
        }
        EXPECT_GT(texts, 0) << "the table holds no text";
    }
}

// The five content databases in the start-up load's order, with their references to each other.
TEST(SampleBundleData, TheDataTablesReadAndTheirReferencesHold) {
    EXPECT_NO_THROW(contentgen::DataValidator::CheckBundle(BundleDir));
}

// The room library with the tables its rooms are made from, fit for floor generation, and the
// floor-layout parameters read from their file rather than kept as defaults.
TEST(SampleBundleData, TheRoomLibraryAndTheLayoutParametersRead) {
    const contentgen::BundleRootScope root(BundleDir);
    const contentgen::WeaponTablesScope weapons;
    const contentgen::ActorTablesScope actors;
    game::RoomLibrary library;
    ASSERT_NO_THROW(library.Load());
    EXPECT_NO_THROW(game::FloorLayoutGenerator::CheckLibrary(library));
    game::FloorLayoutGenerator generator;
    EXPECT_NO_THROW(generator.LoadParameters());
    EXPECT_TRUE(generator.IsLoaded());
}

// Both banks load through the audio kit the game opens, with every sound file they name, and every
// sound number resolves to an event.
TEST(SampleBundleData, BothBanksLoadThroughTheKitAndEverySoundResolves) {
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    platform::UIBundle::SetResourcePath(BundleDir);
    game::SoundManager sound;
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(0);
    for (int step = 0; step < 10 && sound.IsLoadingBanks(); ++step) {
        sound.Update();
    }
    EXPECT_FALSE(sound.IsLoadingBanks());
    for (std::int32_t bank = 0; bank < game::SoundManager::BankCount; ++bank) {
        EXPECT_TRUE(std::filesystem::is_regular_file(BundleDir + "/" + names::BankFiles[static_cast<std::size_t>(bank)]))
            << names::BankFiles[static_cast<std::size_t>(bank)];
    }
    for (std::int32_t n = 1; n < names::EventPathCount; ++n) {
        EXPECT_TRUE(sound.GetEvent(n).IsValid()) << names::EventPath(n);
    }
    sound.Shutdown();
    platform::UIBundle::SetResourcePath("");
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/services/FmodEventInstanceHandle.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::screentest {

// The interface fixture's device, sheets (3, 0) and (3, 2) and font, plus the sheets of the story,
// the endings and the run summary and the figures' sheets of set 0 (all loaded), language 9 with
// the texts these tests name, a fresh profile and a clear transition. Sounds are recorded.
class ScreenDrawTest : public interfacetest::InterfaceDrawTest {
protected:
    // The tables keep a language once read: the screens' tests use one of their own.
    static constexpr std::int32_t TestLanguage = 9;
    // Six glyphs, no space: typing ends after (6 + 7) x 0.025 s.
    static constexpr const char* SixGlyphs = "abcdef";

    static std::string LongText(std::int32_t words) {
        std::string text;
        for (std::int32_t word = 0; word < words; ++word) {
            text += word == 0 ? "abcd" : " abcd";
        }
        return text;
    }

    // Every test of the executable writes these same texts.
    static std::vector<testsupport::LanguageFileWriter::Entry> Texts() {
        return {{6, 46, "Next"},        {6, 278, SixGlyphs},     {6, 279, "ghij"}, {6, 280, "k"},
                {6, 316, SixGlyphs},    {6, 317, "abc"},         {3, 26, "Best"},  {3, 85, "Run"},
                {3, 97, "Prize"},       {3, 98, "Ups"},          {3, 99, "Go"},    {3, 252, "Fig"},
                {3, 253, LongText(60)}, {3, 254, "Two"},         {3, 255, "Short"}, {3, 62, "Fe"},
                {3, 63, "Fe text"},     {3, 102, "Rb"},          {3, 103, "Rb text"}, {3, 170, "Rc"},
                {3, 171, "Rc text"},    {3, 220, "Rd"},          {3, 221, "Rd text"}};
    }

    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        for (const auto& [set, index] : {std::pair{3, 3}, std::pair{3, 11}, std::pair{3, 13}, std::pair{3, 14},
                                         std::pair{0, 0}, std::pair{0, 3}, std::pair{0, 7}}) {
            bundle_.Write(root + ContentNames::AtlasSheetName(set, index) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
            SpriteAtlasCatalog::Instance().EnsureTexture(index, set);
        }
        bundle_.Write(ContentNames::LanguageFilePath(TestLanguage),
                      testsupport::LanguageFileWriter::FromEntries(9, Texts()).Build());
        TextTables::Instance().LoadLanguage(TestLanguage);
        PlayerProfile::Instance().ResetToDefaults();
        ScreenTransition::Instance().SetState(0);
    }
    void TearDown() override {
        ScreenTransition::Instance().SetState(0);
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }

    // A player that records the sound numbers and answers no instance.
    auto Recorder() {
        return [this](std::int32_t sound) {
            sounds.push_back(sound);
            return FmodEventInstanceHandle::Empty;
        };
    }
    static fw::PackedColor Dark(float v) { return SpriteAtlasCatalog::Instance().GetDarkColour() * v; }
    // The queued quads whose source is the texel.
    static std::vector<testsupport::QueuedQuad> WithSource(const std::vector<testsupport::QueuedQuad>& quads,
                                                           const fw::IntRect& source) {
        std::vector<testsupport::QueuedQuad> found;
        for (const testsupport::QueuedQuad& quad : quads) {
            if (quad.Source() == source) {
                found.push_back(quad);
            }
        }
        return found;
    }

    std::vector<std::int32_t> sounds;
};

}  // namespace game::screentest

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::dialoguetest {

// The interface fixture's device, sheets and font, plus the dialogue sheet (3, 3), the guide's sheet
// (0, 4) and language 0 with the texts these tests name; a fresh dialogue box and guide whose sounds
// are recorded, and a fresh profile.
class DialogueDrawTest : public interfacetest::InterfaceDrawTest {
protected:
    // Line 1's one short page.
    static constexpr const char* ShortPage = "Hi there";
    static constexpr std::int32_t ShortLine = 1;
    // Line 27's page: six text lines at the fixture font's 10-unit line height.
    static constexpr std::int32_t TallLine = 27;

    static std::string TallPage() {
        std::string text;
        for (std::int32_t word = 0; word < 60; ++word) {
            text += word == 0 ? "abcd" : " abcd";
        }
        return text;
    }

    // Line 32's page: eighty text lines of one word each, taller than the text area at any line height
    // of 3 text-layer pixels or more.
    static constexpr std::int32_t ManyLinesLine = 32;
    static constexpr std::int32_t ManyLinesCount = 80;

    static std::string ManyLinesPage() {
        std::string text = "abcd";
        for (std::int32_t line = 1; line < ManyLinesCount; ++line) {
            text += "\nabcd";
        }
        return text;
    }

    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        for (const auto& [set, index] : {std::pair{DialogueBox::SheetSet, DialogueBox::SheetIndex},
                                         std::pair{GuidePresenter::SheetSet, GuidePresenter::SheetIndex}}) {
            bundle_.Write(root + ContentNames::AtlasSheetName(set, index) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
            SpriteAtlasCatalog::Instance().EnsureTexture(index, set);
        }
        std::vector<testsupport::LanguageFileWriter::Entry> texts = {
            {6, 0, "Bo"},     {6, 1, "Ann"},       {6, 2, "Cy"},     {6, 3, "Di"},  {6, 4, "Ed"},
            {6, 5, "Flo"},    {6, 12, ShortPage},  {6, 52, TallPage()}, {6, 50, "Red"}, {6, 51, "Plain"},
            {6, 163, "Head"}, {6, 164, "One"},     {6, 165, "Two"},  {6, 166, "End"}, {3, 29, "Fill"},
            {6, 60, ManyLinesPage()}};
        bundle_.Write(ContentNames::LanguageFilePath(0),
                      testsupport::LanguageFileWriter::FromEntries(9, texts).Build());
        // The tables keep a language once read; every test writes the same texts.
        TextTables::Instance().LoadLanguage(0);
        DialogueBox::ResetForTests();
        DialogueBox::Instance().SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        GuidePresenter::ResetForTests();
        GuidePresenter::Instance().SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        PlayerProfile::Instance().ResetToDefaults();
    }
    void TearDown() override {
        DialogueBox::ResetForTests();
        GuidePresenter::ResetForTests();
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }

    // Ticks until the box is open (0.25 s).
    static void Open(DialogueBox& box) {
        for (std::int32_t i = 0; i < 5; ++i) {
            box.Tick(DialogueBox::FrameSeconds);
        }
        ASSERT_EQ(box.GetState(), DialogueBox::OpenState);
    }

    std::vector<std::int32_t> sounds;
};

}  // namespace game::dialoguetest

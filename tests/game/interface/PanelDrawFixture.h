#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/ScreenTransition.h"
#include "game/core/TextTables.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/MapAndBannerFixture.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::interfacetest {

// The map fixture with the texts the choice and message panels draw, in a language of the test's
// own: section 3 titles and prompt labels, section 4 "N<k>" and "D<k>" for every run flag, section 6
// "T<id>" for the message texts and the guided level's lines. The panels' sounds are recorded, the
// floor's selection and end of run and the screen transition are put back after each test.
class PanelDrawTest : public MapAndBannerTest {
protected:
    static constexpr std::int32_t PanelLanguage = 10;

    void SetUp() override {
        MapAndBannerTest::SetUp();
        std::vector<testsupport::LanguageFileWriter::Entry> entries = {
            {3, 11, "SPECIAL"}, {3, 12, "TAKE"}, {3, 13, "ROLL"}, {3, 14, "CHOOSE"}};
        for (std::int32_t k = 0; k < 45; ++k) {
            entries.push_back({4, 2 * k, "N" + std::to_string(k)});
            entries.push_back({4, 2 * k + 1, "D" + std::to_string(k)});
        }
        for (std::int32_t id : {46, 58}) {
            entries.push_back({6, id, "T" + std::to_string(id)});
        }
        for (std::int32_t id = 192; id <= 296; ++id) {
            entries.push_back({6, id, "T" + std::to_string(id)});
        }
        bundle_.Write(ContentNames::LanguageFilePath(PanelLanguage),
                      testsupport::LanguageFileWriter::FromEntries(7, entries).Build());
        TextTables::Instance().LoadLanguage(PanelLanguage);
        Floor& floor = Floor::Instance();
        savedChoiceIndex_ = floor.choiceIndex;
        UiManager::SetPanelSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        Floor& floor = Floor::Instance();
        floor.choiceIndex = savedChoiceIndex_;
        floor.runEnded = false;
        floor.floorState = 0;
        ScreenTransition::Instance().SetState(0);
        MapAndBannerTest::TearDown();
    }

    std::vector<std::int32_t> TakeSounds() {
        std::vector<std::int32_t> taken;
        taken.swap(sounds);
        return taken;
    }

    // The drawn characters of one colour, in order.
    static std::string TextIn(fw::PackedColor colour) {
        std::string text;
        for (const TextRun& run : Glyphs()) {
            if (run.colour == colour) {
                text += run.text;
            }
        }
        return text;
    }
    // Where the first glyph of a drawn text sits; none when the text was not drawn.
    static std::optional<fw::Vec2f> TextAt(const std::string& wanted) {
        const std::vector<TextRun> runs = Glyphs();
        for (std::size_t i = 0; i + wanted.size() <= runs.size(); ++i) {
            std::string text;
            for (std::size_t k = 0; k < wanted.size(); ++k) {
                text += runs[i + k].text;
            }
            if (text == wanted) {
                return fw::Vec2f(runs[i].x, runs[i].y);
            }
        }
        return std::nullopt;
    }

    std::vector<std::int32_t> sounds;

private:
    std::int32_t savedChoiceIndex_ = 0;
};

}  // namespace game::interfacetest

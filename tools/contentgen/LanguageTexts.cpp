#include "tools/contentgen/LanguageTexts.h"

#include <algorithm>
#include <array>

#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"

namespace contentgen {

namespace {

using Entry = testsupport::LanguageFileWriter::Entry;

// Ids of the sections whose texts later screens name by number; each gets a label per id.
constexpr std::int32_t LabelledIdsPerSection = 200;
constexpr std::array<const char*, LanguageTexts::SectionCount> SectionLabels = {
    "Item", "Menu", "Entry", "Options", "Panel", "Interface", "Dialogue", "Screen", "Extra"};

// The pause menu's notice and its button, the confirmation prompt and its two notes.
const char* PauseMenuText(std::int32_t section, std::int32_t id) {
    struct Text {
        std::int32_t section;
        std::int32_t id;
        const char* text;
    };
    static constexpr std::array<Text, 7> texts = {{
        {7, 8, "The game paused while you were away. Your run waits here."},
        {1, 56, "Continue"},
        {3, 28, "The run in progress ends and a new one begins."},
        {3, 51, "Yes"},
        {3, 52, "No"},
        {3, 53, "Are you sure?"},
        {3, 54, "This room is lost"},
    }};
    for (const Text& t : texts) {
        if (t.section == section && t.id == id) {
            return t.text;
        }
    }
    return nullptr;
}

std::vector<Entry> EnglishEntries() {
    std::vector<Entry> entries;
    // Section 0: 52 name and description pairs, then labels up to the type descriptions and beyond.
    for (std::int32_t n = 0; n < 52; ++n) {
        entries.push_back({0, 2 * n, "Item " + std::to_string(n)});
        entries.push_back({0, 2 * n + 1, "Description of item " + std::to_string(n)});
    }
    for (std::int32_t id = 104; id < LabelledIdsPerSection; ++id) {
        entries.push_back({0, id, "Item text " + std::to_string(id)});
    }
    // Section 2: kind labels 53-61 and the names and descriptions of entries 52-71.
    for (std::int32_t id = 0; id < LabelledIdsPerSection; ++id) {
        std::string text = "Entry text " + std::to_string(id);
        if (id >= 53 && id <= 61) {
            text = "Kind " + std::to_string(id - 52);
        }
        for (std::size_t e = 0; e < game::TextTables::EntryNameIndex.size(); ++e) {
            if (id == game::TextTables::EntryNameIndex[e]) {
                text = "Weapon " + std::to_string(52 + e);
            } else if (id == game::TextTables::EntryDescriptionIndex[e]) {
                text = "Description of weapon " + std::to_string(52 + e);
            }
        }
        entries.push_back({2, id, text});
    }
    for (std::int32_t section : {1, 3, 4, 5, 6, 7, 8}) {
        // The dialogue section reaches as far as the dialogue lines' pages.
        const std::int32_t end = section == 6 ? std::max(LabelledIdsPerSection, game::ContentNames::DialogueTextEnd)
                                              : LabelledIdsPerSection;
        for (std::int32_t id = 0; id < end; ++id) {
            std::string text = std::string(SectionLabels[static_cast<std::size_t>(section)]) + " " + std::to_string(id);
            if (section == 7 && id == 130) {
                text = "Two saved games differ. Which one do you want to keep?";
            } else if (section == 7 && id == 131) {
                text = "The cloud copy";
            } else if (section == 7 && id == 132) {
                text = "The copy on this device";
            } else if (const char* pause = PauseMenuText(section, id)) {
                text = pause;
            }
            entries.push_back({section, id, text});
        }
    }
    // The intro story's captions, past the dialogue lines' texts.
    constexpr std::array<const char*, game::ContentNames::StoryPictureCount> storyCaptions = {
        "Long ago the stone woke.", "It listened to the deep.", "Then the deep answered.",
        "Towers rose where the voice had been.", "No one came back from their floors.",
        "Until now."};
    for (std::size_t p = 0; p < storyCaptions.size(); ++p) {
        entries.push_back({6, game::ContentNames::StoryTextIds[p], storyCaptions[p]});
    }
    // The run summary's texts past the labelled ids and the language names: the showcase's names and
    // descriptions of the later records and of the figures.
    for (std::int32_t id = LanguageTexts::LanguageNameFirstId + LanguageTexts::LanguageCount; id < 260; ++id) {
        entries.push_back({3, id, "Summary " + std::to_string(id)});
    }
    const auto& names = LanguageTexts::LanguageNames();
    for (std::size_t l = 0; l < names.size(); ++l) {
        entries.push_back({3, LanguageTexts::LanguageNameFirstId + static_cast<std::int32_t>(l), names[l]});
    }
    // The codex's catalogue texts past the language names, up to its kind labels 260-262.
    for (std::int32_t id = LanguageTexts::LanguageNameFirstId + static_cast<std::int32_t>(names.size()); id <= 262;
         ++id) {
        entries.push_back({3, id, std::string(SectionLabels[3]) + " " + std::to_string(id)});
    }
    return entries;
}

}  // namespace

const std::vector<std::string>& LanguageTexts::LanguageNames() {
    // Languages with large character sets are named in Latin letters: the sample fonts cover Latin,
    // Greek and Cyrillic only.
    static const std::vector<std::string> names = {
        "English",        "Fran\xC3\xA7" "ais", "Italiano", "Deutsch", "Espa\xC3\xB1ol",
        "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
        "Portugu\xC3\xAAs (Brasil)", "Chinese (simplified)", "Japanese", "Korean", "Polski",
        "Chinese (traditional)"};
    return names;
}

std::vector<Entry> LanguageTexts::Entries(std::int32_t languageId) {
    std::vector<Entry> entries = EnglishEntries();
    // Section 8 string 0 tells the languages apart.
    entries.push_back({8, 0, "Language " + std::to_string(languageId)});
    return entries;
}

std::vector<std::uint8_t> LanguageTexts::BuildFile(std::int32_t languageId) {
    return testsupport::LanguageFileWriter::FromEntries(SectionCount, Entries(languageId)).Build();
}

std::vector<std::string> LanguageTexts::AllTexts() {
    std::vector<std::string> texts;
    for (std::int32_t l = 0; l < LanguageCount; ++l) {
        for (const Entry& entry : Entries(l)) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

}  // namespace contentgen

/*
 * Builds content names from the header's prefixes and counts. Sheet sets and sound numbers are
 * range-checked and throw; font names, pages and language ids are joined as given.
 */
#include "game/core/ContentNames.h"

#include <cstdio>

#include "framework/base/Errors.h"

namespace game::ContentNames {

// Only the set is checked; the index is appended without a look at the set's size.
std::string AtlasSheetName(std::int32_t set, std::int32_t index) {
    if (set < 0 || set >= AtlasSetCount) {
        throw fw::IndexOutOfRangeError("atlas set " + std::to_string(set) + " does not exist");
    }
    return std::string(AtlasSetPrefixes[static_cast<std::size_t>(set)]) + std::to_string(index);
}

std::string FontFilePath(const std::string& fontName) { return FontPathPrefix + fontName + FontPathSuffix; }

std::string FontPageName(const std::string& fontName, std::int32_t page) {
    std::string name = fontName + FontPageSeparator;
    // Pads single digits to two places: page 7 ends in "_07", page 12 in "_12".
    if (page >= 0 && page <= 9) {
        name += FontPageDigitPrefix;
    }
    return name + std::to_string(page);
}

std::string LanguageFilePath(std::int32_t languageId) { return LanguagePathPrefix + std::to_string(languageId); }

std::string EventPath(std::int32_t soundNumber) {
    if (soundNumber < 0 || soundNumber >= EventPathCount) {
        throw fw::IndexOutOfRangeError("sound number " + std::to_string(soundNumber) + " has no event");
    }
    if (soundNumber == 0) {
        return "event:/Silence";
    }
    char text[32];
    // Numbering runs on across the two families: 21 gives Track21 and 22 gives Sound022, not
    // Sound001.
    if (soundNumber <= MusicTrackCount) {
        std::snprintf(text, sizeof text, "event:/Music/Track%02d", static_cast<int>(soundNumber));
    } else {
        std::snprintf(text, sizeof text, "event:/Sound/Sound%03d", static_cast<int>(soundNumber));
    }
    return text;
}

}  // namespace game::ContentNames

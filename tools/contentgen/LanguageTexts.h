#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/LanguageFileWriter.h"

namespace contentgen {

// The sample bundle's texts: one table of (section, id, text) in English, copied into every
// language, with a recognisable label for every id the game names, and each language's own name.
class LanguageTexts {
public:
    static constexpr std::int32_t SectionCount = 9;
    static constexpr std::int32_t LanguageCount = 12;

    // The entries of one language.
    static std::vector<testsupport::LanguageFileWriter::Entry> Entries(std::int32_t languageId);
    // Its language file (gzip).
    static std::vector<std::uint8_t> BuildFile(std::int32_t languageId);
    // The language names, indexed by language id (section 3 from LanguageNameFirstId).
    static const std::vector<std::string>& LanguageNames();
    static constexpr std::int32_t LanguageNameFirstId = 200;
    // Every text of every language, for the fonts' charset.
    static std::vector<std::string> AllTexts();
};

}  // namespace contentgen

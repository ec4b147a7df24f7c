/*
 * Builds the uncompressed language payload section by section and gzips it on demand. The
 * constructor writes the section count first, and AddSection appends records without checking them
 * against that count. FromEntries derives sizes and padding from loose entries, then uses the same
 * two steps.
 */
#include "tools/writers/LanguageFileWriter.h"

#include <algorithm>
#include <map>

#include "game/core/GzipInputStream.h"
#include "tools/writers/AssetWriter.h"

namespace testsupport {

namespace {

void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) { AssetWriter::AppendInt32(out, value); }

}  // namespace

LanguageFileWriter::LanguageFileWriter(std::int32_t sectionCount) { AppendInt32(payload_, sectionCount); }

LanguageFileWriter& LanguageFileWriter::AddSection(std::int32_t sectionIndex, std::int32_t stringCount,
                                                   const std::vector<std::pair<std::int32_t, std::string>>& strings) {
    AppendInt32(payload_, sectionIndex);
    AppendInt32(payload_, stringCount);
    for (const auto& [slot, text] : strings) {
        AppendInt32(payload_, slot);
        AppendText(payload_, text);
    }
    return *this;
}

std::vector<std::uint8_t> LanguageFileWriter::Build() const { return game::GzipInputStream::Compress(payload_); }

LanguageFileWriter LanguageFileWriter::FromEntries(std::int32_t sectionCount, const std::vector<Entry>& entries) {
    // Per section, the last text given for each id.
    std::map<std::int32_t, std::map<std::int32_t, std::string>> sections;
    for (const Entry& entry : entries) {
        sections[entry.section][entry.id] = entry.text;
    }
    LanguageFileWriter writer(sectionCount);
    for (std::int32_t s = 0; s < sectionCount; ++s) {
        // Indexing creates an empty map for a section without entries, which is then written with
        // size 0. Entries whose section lies outside the count are never visited.
        const auto& texts = sections[s];
        // The map is sorted, so its last key is the highest id: ids 0 and 3 give size 4, hence two
        // real records and two padding ones.
        const std::int32_t size = texts.empty() ? 0 : texts.rbegin()->first + 1;
        // A section's size is also its record count: ids left out are padded with records the
        // reader drops (slot -1), so their slots stay absent.
        std::vector<std::pair<std::int32_t, std::string>> strings(texts.begin(), texts.end());
        strings.resize(static_cast<std::size_t>(size), {-1, std::string()});
        writer.AddSection(s, size, strings);
    }
    return writer;
}

void LanguageFileWriter::AppendText(std::vector<std::uint8_t>& out, const std::string& text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits go out at a time, lowest first, with the high bit marking that more follow: 300
    // becomes AC 02.
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace testsupport

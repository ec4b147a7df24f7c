/*
 * Builds a language file in memory as a section count followed by sections, each with its index,
 * string count and slot-text pairs. Everything is appended to one payload in call order, and Build
 * compresses that payload without changing it.
 */
#include "tests/support/LanguageFileWriter.h"

#include <algorithm>
#include <map>

#include "game/core/GzipInputStream.h"

namespace testsupport {

namespace {

// Writes the low byte first: 258 becomes 02 01 00 00.
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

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

// Groups entries by section, keeping their order within each one. Sections without entries are
// still written, with a count of 0, and entries whose section lies outside 0 to sectionCount - 1
// are left out.
LanguageFileWriter LanguageFileWriter::FromEntries(std::int32_t sectionCount, const std::vector<Entry>& entries) {
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::string>>> sections;
    for (const Entry& entry : entries) {
        sections[entry.section].emplace_back(entry.id, entry.text);
    }
    LanguageFileWriter writer(sectionCount);
    for (std::int32_t s = 0; s < sectionCount; ++s) {
        const auto& strings = sections[s];
        // The count is the highest id plus one, whatever the order: ids 2, 0, 1 give 3.
        std::int32_t size = 0;
        for (const auto& [id, text] : strings) {
            size = std::max(size, id + 1);
        }
        writer.AddSection(s, size, strings);
    }
    return writer;
}

// The length counts bytes and goes out seven bits at a time, lowest first, with the high bit
// marking that more follow: 300 becomes AC 02.
void LanguageFileWriter::AppendText(std::vector<std::uint8_t>& out, const std::string& text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace testsupport

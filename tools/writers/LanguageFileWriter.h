#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Writes language files, mirroring the game's language reader: a section count, then section
// records (index, string count, string records of slot and length-prefixed UTF-8), the whole
// compressed as one gzip member.
class LanguageFileWriter {
public:
    struct Entry {
        std::int32_t section = 0;
        std::int32_t id = 0;
        std::string text;
    };

    explicit LanguageFileWriter(std::int32_t sectionCount);

    // A section record as it stands: its index, its declared size, and the strings in order.
    LanguageFileWriter& AddSection(std::int32_t sectionIndex, std::int32_t stringCount,
                                   const std::vector<std::pair<std::int32_t, std::string>>& strings);

    // The decompressed content.
    const std::vector<std::uint8_t>& Payload() const noexcept { return payload_; }
    // The file: one gzip member of the payload.
    std::vector<std::uint8_t> Build() const;

    // A file of sectionCount sections from (section, id, text) entries: each section sized one past
    // its highest id (a later entry for an id replaces an earlier one), ids without an entry left
    // absent, sections without entries written empty.
    static LanguageFileWriter FromEntries(std::int32_t sectionCount, const std::vector<Entry>& entries);
    // The 7-bit variable-length byte count followed by the bytes.
    static void AppendText(std::vector<std::uint8_t>& out, const std::string& text);

private:
    std::vector<std::uint8_t> payload_;
};

}  // namespace testsupport

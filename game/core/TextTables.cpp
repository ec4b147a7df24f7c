/*
 * Parses language files into nested tables and answers text lookups from whichever table is
 * current. LoadLanguage looks in a per-language cache, on a miss inflates the file and hands the
 * bytes to ReadSections, then publishes a raw pointer to the cached table. GetText follows that
 * pointer, and the other getters translate their own numbering into a section and slot for it. A
 * lookup before the first load finds a null pointer and gets the placeholder.
 */
#include "game/core/TextTables.h"

#include "framework/base/BinaryReader.h"
#include "framework/content/BundleStreamOpener.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/menus/DialogueBox.h"

namespace game {

namespace {

// The function-local static has a fixed address, so GetText can return it by reference.
const std::string& Placeholder() {
    static const std::string text = TextTables::PlaceholderText;
    return text;
}

const std::string& EmptyText() {
    static const std::string text;
    return text;
}

// Smallest encodings: a section record is two integers, a string record an integer and a one-byte
// length.
constexpr std::size_t SectionRecordMinBytes = 8;
constexpr std::size_t StringRecordMinBytes = 5;
// Language files are small; anything that inflates past this is not one.
constexpr std::size_t MaxLanguageFileBytes = std::size_t{16} << 20;

std::int32_t ReadCount(fw::BinaryReader& reader, std::size_t minRecordBytes, const char* what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw LanguageFileError(std::string("the language file has a negative ") + what);
    }
    // Dividing the bytes left, instead of multiplying the count, cannot overflow. With 40 bytes
    // left and 8-byte records, a count of 5 passes and 6 throws.
    if (static_cast<std::size_t>(count) > reader.Remaining() / minRecordBytes) {
        throw LanguageFileError(std::string("the language file's ") + what + " exceeds the bytes it holds");
    }
    return count;
}

}  // namespace

TextTables& TextTables::Instance() {
    static TextTables instance;
    return instance;
}

TextTables::TextTables() : layoutRefresh_([] { DialogueBox::Instance().RefreshLayout(); }) {}

void TextTables::LoadLanguage(std::int32_t languageId) {
    if (languageId < 0 || languageId >= LanguageCount) {
        throw fw::IndexOutOfRangeError("language id " + std::to_string(languageId) + " is not 0-11");
    }
    const auto slot = static_cast<std::size_t>(languageId);
    // The slot is filled only once opening, inflating and parsing have succeeded, so a throw
    // leaves it null and the next call tries the file again.
    if (!languageCache_[slot]) {
        const std::unique_ptr<std::istream> file =
            fw::BundleStreamOpener::OpenBundleFile(ContentNames::LanguageFilePath(languageId));
        const std::vector<std::uint8_t> bytes = GzipInputStream::ReadToEnd(*file, MaxLanguageFileBytes);
        languageCache_[slot] = std::make_unique<const Table>(ReadSections(bytes));
        filesRead_.fetch_add(1, std::memory_order_relaxed);
    }
    sections_.store(languageCache_[slot].get(), std::memory_order_release);
    // Stored after the table, so a thread that reads the new id through CurrentLanguage also sees
    // the new table. Between the two stores a reader can still meet the new table with the old id.
    currentLanguage_.store(languageId, std::memory_order_release);
    // Runs on cache hits too, and after both stores, so the refresh works from the new texts.
    if (layoutRefresh_) {
        layoutRefresh_();
    }
}

TextTables::Table TextTables::ReadSections(std::span<const std::uint8_t> bytes) {
    fw::BinaryReader reader(bytes);
    const std::int32_t sectionCount = ReadCount(reader, SectionRecordMinBytes, "section count");
    Table table(static_cast<std::size_t>(sectionCount));
    for (std::int32_t s = 0; s < sectionCount; ++s) {
        const std::int32_t sectionIndex = reader.ReadInt32();
        const std::int32_t stringCount = ReadCount(reader, StringRecordMinBytes, "string count");
        // A section numbered outside the table must still be read string by string to bring the
        // reader to the next record; its texts are dropped.
        const bool kept = sectionIndex >= 0 && sectionIndex < sectionCount;
        Section section(kept ? static_cast<std::size_t>(stringCount) : 0);
        for (std::int32_t i = 0; i < stringCount; ++i) {
            const std::int32_t stringIndex = reader.ReadInt32();
            // A length past the bytes left fails before anything is allocated for it.
            std::string text = reader.ReadString();
            // Records carry their own slot, so they may come in any order, and a repeated slot
            // keeps the last text.
            if (kept && stringIndex >= 0 && stringIndex < stringCount) {
                section[static_cast<std::size_t>(stringIndex)] = std::move(text);
            }
        }
        if (kept) {
            // A repeated section number replaces the earlier section whole; the two are not
            // merged.
            table[static_cast<std::size_t>(sectionIndex)] = std::move(section);
        }
    }
    return table;
}

const std::string& TextTables::GetText(std::int32_t section, std::int32_t index) const {
    if (index < 0) {
        throw fw::IndexOutOfRangeError("text index " + std::to_string(index) + " is negative");
    }
    // Loaded once, so the whole lookup stays in one table even if a load switches languages
    // meanwhile.
    const Table* table = sections_.load(std::memory_order_acquire);
    if (table == nullptr || section < 0 || static_cast<std::size_t>(section) >= table->size()) {
        return Placeholder();
    }
    const std::optional<Section>& strings = (*table)[static_cast<std::size_t>(section)];
    if (!strings || static_cast<std::size_t>(index) >= strings->size()) {
        return Placeholder();
    }
    const std::optional<std::string>& text = (*strings)[static_cast<std::size_t>(index)];
    return text ? *text : Placeholder();
}

const std::string& TextTables::GetEntryName(std::int32_t n) const {
    if (n < 0) {
        throw fw::IndexOutOfRangeError("entry " + std::to_string(n) + " is negative");
    }
    // Entries 0-51 are name and description pairs in section 0: entry 3 has its name in string 6
    // and its description in string 7.
    if (n < 52) {
        return GetSection0Text(2 * n);
    }
    if (n - 52 >= static_cast<std::int32_t>(EntryNameIndex.size())) {
        throw fw::IndexOutOfRangeError("entry " + std::to_string(n) + " has no name");
    }
    // Entry 54 takes element 2 of the index array, which is string 66 of section 2.
    return GetSection2Text(EntryNameIndex[static_cast<std::size_t>(n - 52)]);
}

const std::string& TextTables::GetEntryDescription(std::int32_t n) const {
    if (n < 0) {
        throw fw::IndexOutOfRangeError("entry " + std::to_string(n) + " is negative");
    }
    if (n < 52) {
        return GetSection0Text(2 * n + 1);
    }
    if (n - 52 >= static_cast<std::int32_t>(EntryDescriptionIndex.size())) {
        throw fw::IndexOutOfRangeError("entry " + std::to_string(n) + " has no description");
    }
    return GetSection2Text(EntryDescriptionIndex[static_cast<std::size_t>(n - 52)]);
}

const std::string& TextTables::GetKindLabel(std::int32_t kind) const {
    if (kind < 1 || kind > 9) {
        return EmptyText();
    }
    // Kinds 1-9 map to strings 53-61, just below the first entry name at 62.
    return GetSection2Text(52 + kind);
}

const std::string& TextTables::GetTypeDescription(std::int32_t type) const {
    if (type == 1) {
        return GetSection2Text(53);
    }
    if (type >= 2 && type <= 9) {
        // Type 2 reads string 87 and type 9 string 101, the same strings that GetEntryDescription
        // answers for entries 43 to 50.
        return GetSection0Text(87 + 2 * (type - 2));
    }
    return EmptyText();
}

}  // namespace game

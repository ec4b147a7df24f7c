#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"

namespace game {

// A language file whose counts or lengths do not fit the bytes it holds.
class LanguageFileError : public fw::GeneralError {
public:
    using fw::GeneralError::GeneralError;
};

// The texts of the current language: numbered strings in sections 0-8, read from one
// gzip-compressed language file per language id (0-11) and cached, so that switching back to a
// language reads nothing. A missing string answers the placeholder text.
//
// A load replaces the current language only when the whole file was read and checked, so a
// damaged file leaves the texts on screen as they were. Every table that ever became current stays
// in the cache for the life of the process, which is why the getters can answer references.
//
// Threads: the start-up load runs on the loading worker while the main thread may draw; the current
// table is published with one atomic pointer store (release) and read with an acquire load.
class TextTables {
public:
    // One section: slot -> string, a slot may be absent.
    using Section = std::vector<std::optional<std::string>>;
    // A language: its sections, a section may be absent.
    using Table = std::vector<std::optional<Section>>;

    static constexpr std::int32_t LanguageCount = 12;
    static constexpr std::int32_t SectionGetterCount = 9;
    static constexpr const char* PlaceholderText = "???";
    // Section-2 string numbers of the names and descriptions of entries 52-71.
    static constexpr std::array<std::int32_t, 20> EntryNameIndex = {
        62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 100};
    static constexpr std::array<std::int32_t, 20> EntryDescriptionIndex = {
        63, 65, 67, 69, 71, 73, 75, 77, 79, 81, 83, 85, 87, 89, 91, 93, 95, 97, 99, 101};

    static TextTables& Instance();
    TextTables();
    TextTables(const TextTables&) = delete;
    TextTables& operator=(const TextTables&) = delete;

    // Makes the language current, from the cache or from its file; then asks the dialogue box to
    // lay out its line again. Ids outside 0-11 raise IndexOutOfRangeError before anything is read.
    void LoadLanguage(std::int32_t languageId);
    // Reads a decompressed language file. Every count and length is checked against the bytes
    // left, so damaged input fails with an error instead of asking for huge arrays.
    static Table ReadSections(std::span<const std::uint8_t> bytes);

    const std::string& GetSection0Text(std::int32_t index) const { return GetText(0, index); }
    const std::string& GetSection1Text(std::int32_t index) const { return GetText(1, index); }
    const std::string& GetSection2Text(std::int32_t index) const { return GetText(2, index); }
    const std::string& GetSection3Text(std::int32_t index) const { return GetText(3, index); }
    const std::string& GetSection4Text(std::int32_t index) const { return GetText(4, index); }
    const std::string& GetSection5Text(std::int32_t index) const { return GetText(5, index); }
    const std::string& GetSection6Text(std::int32_t index) const { return GetText(6, index); }
    const std::string& GetSection7Text(std::int32_t index) const { return GetText(7, index); }
    const std::string& GetSection8Text(std::int32_t index) const { return GetText(8, index); }
    // Section k's string, or the placeholder; a negative index raises IndexOutOfRangeError.
    const std::string& GetText(std::int32_t section, std::int32_t index) const;

    const std::string& GetEntryName(std::int32_t n) const;
    const std::string& GetEntryDescription(std::int32_t n) const;
    // Kinds 1-9; any other kind answers the empty string.
    const std::string& GetKindLabel(std::int32_t kind) const;
    // Types 1-9; any other type answers the empty string.
    const std::string& GetTypeDescription(std::int32_t type) const;

    // The language id whose table is current, or -1 before the first load.
    std::int32_t CurrentLanguage() const noexcept { return currentLanguage_.load(std::memory_order_acquire); }
    // Number of language files read so far (cache hits read none).
    std::int32_t FilesRead() const noexcept { return filesRead_.load(std::memory_order_relaxed); }

    // What runs after each load; by default the dialogue box's layout refresh. Tests replace it.
    void SetLayoutRefresh(std::function<void()> refresh) { layoutRefresh_ = std::move(refresh); }

private:
    std::array<std::unique_ptr<const Table>, LanguageCount> languageCache_;
    std::atomic<const Table*> sections_{nullptr};
    std::atomic<std::int32_t> currentLanguage_{-1};
    std::atomic<std::int32_t> filesRead_{0};
    std::function<void()> layoutRefresh_;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrivateStore.h"

namespace platform {

// A saved-game file of the cloud folder that is not a whole record of the format below.
class SavedGameFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One saved game of the file-backed game service.
struct SavedGameRecord {
    std::string Name;
    // Seconds since the platform's reference date, 2001-01-01 00:00:00 UTC.
    double ModificationDate = 0.0;
    std::vector<std::uint8_t> Data;
};

// The game service's "cloud": a folder of the private store (Folder) with one file per saved game,
// named after the game (name + Suffix). A file is one record, little-endian:
//
//   4 bytes   "SWSG"
//   1 byte    format version (1)
//   2 bytes   name length n (1-64), then n bytes of name (letters, digits, '_', '-')
//   8 bytes   modification date, float64 seconds since 2001-01-01 UTC (at most MaxDateSeconds
//             either way)
//   4 bytes   data length d, then d bytes of data; the file ends there
//
// It does not sync anywhere, keep conflicting versions or share games between players.
class SavedGameStore {
public:
    static constexpr const char* Folder = "gamekit/cloud";
    static constexpr const char* Suffix = ".savedgame";
    static constexpr std::uint8_t FormatVersion = 1;
    static constexpr std::size_t MaxNameLength = 64;
    // About 300 years: every date converts to a clock's time point without overflow.
    static constexpr double MaxDateSeconds = 1e10;

    explicit SavedGameStore(PrivateStore store) : store_(std::move(store)) {}

    static bool IsValidName(std::string_view name) noexcept;
    // The store name of the game's file; SavedGameFormatError for a name that is not valid.
    static std::string FileNameOf(std::string_view name);

    static std::vector<std::uint8_t> WriteRecord(const SavedGameRecord& record);
    // The whole record; SavedGameFormatError for anything else, including bytes after the data.
    static SavedGameRecord ReadRecord(std::span<const std::uint8_t> bytes);
    // The name and date only (Data stays empty); the data part is not examined.
    static SavedGameRecord ReadHeader(std::span<const std::uint8_t> bytes);

    // Every saved game's header, by file name; a file whose header cannot be read is reported on
    // standard error and left out. StorageError when the folder cannot be read.
    std::vector<SavedGameRecord> List() const;
    // The whole saved game of that name; none when it does not exist. SavedGameFormatError or
    // StorageError when it cannot be read whole.
    std::optional<SavedGameRecord> Load(std::string_view name) const;
    // Writes (or replaces) the saved game of the record's name.
    void Save(const SavedGameRecord& record) const;

private:
    PrivateStore store_;
};

}  // namespace platform

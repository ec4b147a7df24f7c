/*
 * Turns saved games into binary records and back, and keeps one file per game in a private store.
 * A record is a 4-byte signature, a 1-byte version, a 2-byte name length, the name, an 8-byte
 * date, a 4-byte data length and the data, with numbers in little-endian order. Listing parses
 * only the part before the data, while loading checks the whole file. Names and dates pass the
 * same checks when written and when read, and a violation throws SavedGameFormatError.
 */
#include "platform/gamekit/SavedGameStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint8_t Signature[4] = {'S', 'W', 'S', 'G'};

// Walks the bytes from front to back; position_ never passes the end, so the subtractions here
// cannot wrap.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> Take(std::size_t count, const char* what) {
        // Compares with what is left instead of adding count to the position, a sum that could
        // overflow for a huge length.
        if (count > bytes_.size() - position_) {
            throw SavedGameFormatError(std::string("the saved game ends inside its ") + what);
        }
        const std::span<const std::uint8_t> part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }
    // Lowest byte first: the bytes 5 and 1 give 5 + 1 * 256 = 261. The size must not exceed 8, the
    // width of the result.
    std::uint64_t Unsigned(std::size_t size, const char* what) {
        const std::span<const std::uint8_t> part = Take(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value |= static_cast<std::uint64_t>(part[i]) << (8 * i);
        }
        return value;
    }
    std::size_t Left() const noexcept { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The inverse of RecordReader::Unsigned. Bits above the given size are lost, so callers check the
// range first.
void PutUnsigned(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads everything up to the data length; the reader stands at the data.
SavedGameRecord ReadFront(RecordReader& reader, std::uint64_t& dataLength) {
    const std::span<const std::uint8_t> signature = reader.Take(4, "signature");
    if (!std::equal(signature.begin(), signature.end(), Signature)) {
        throw SavedGameFormatError("not a saved game: the signature is wrong");
    }
    const std::uint64_t version = reader.Unsigned(1, "version");
    if (version != SavedGameStore::FormatVersion) {
        throw SavedGameFormatError("saved game of unknown format version " + std::to_string(version));
    }
    const std::uint64_t nameLength = reader.Unsigned(2, "name length");
    if (nameLength == 0 || nameLength > SavedGameStore::MaxNameLength) {
        throw SavedGameFormatError("saved game name length " + std::to_string(nameLength) + " is outside 1-64");
    }
    const std::span<const std::uint8_t> nameBytes = reader.Take(nameLength, "name");
    SavedGameRecord record;
    record.Name.assign(nameBytes.begin(), nameBytes.end());
    if (!SavedGameStore::IsValidName(record.Name)) {
        throw SavedGameFormatError("the saved game's name holds characters other than letters, digits, '_' and '-'");
    }
    record.ModificationDate = std::bit_cast<double>(reader.Unsigned(8, "date"));
    // The negated form also rejects NaN, which a plain greater-than test would let through.
    if (!(std::fabs(record.ModificationDate) <= SavedGameStore::MaxDateSeconds)) {
        throw SavedGameFormatError("the saved game's date is not a number of seconds within 300 years of 2001");
    }
    dataLength = reader.Unsigned(4, "data length");
    return record;
}

}  // namespace

// With dots and slashes excluded, a valid name is a single path component inside the folder. The
// ranges are spelled out, so the locale has no influence.
bool SavedGameStore::IsValidName(std::string_view name) noexcept {
    return !name.empty() && name.size() <= MaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string SavedGameStore::FileNameOf(std::string_view name) {
    if (!IsValidName(name)) {
        throw SavedGameFormatError("\"" + std::string(name) +
                                   "\" is no saved-game name (1-64 letters, digits, '_' or '-')");
    }
    return std::string(Folder) + "/" + std::string(name) + Suffix;
}

std::vector<std::uint8_t> SavedGameStore::WriteRecord(const SavedGameRecord& record) {
    // Called only for its exception on an invalid name.
    FileNameOf(record.Name);
    if (!(std::fabs(record.ModificationDate) <= MaxDateSeconds)) {
        throw SavedGameFormatError("a saved game's date must lie within 300 years of 2001");
    }
    // The length field has 4 bytes, so a larger size would be stored cut short.
    if (record.Data.size() > 0xFFFFFFFFu) {
        throw SavedGameFormatError("a saved game holds at most 4 GiB");
    }
    // A game named "slot1" with 3 data bytes takes 4 + 1 + 2 + 5 + 8 + 4 + 3 = 27 bytes.
    std::vector<std::uint8_t> out(std::begin(Signature), std::end(Signature));
    out.push_back(FormatVersion);
    PutUnsigned(out, record.Name.size(), 2);
    out.insert(out.end(), record.Name.begin(), record.Name.end());
    PutUnsigned(out, std::bit_cast<std::uint64_t>(record.ModificationDate), 8);
    PutUnsigned(out, record.Data.size(), 4);
    out.insert(out.end(), record.Data.begin(), record.Data.end());
    return out;
}

SavedGameRecord SavedGameStore::ReadRecord(std::span<const std::uint8_t> bytes) {
    RecordReader reader(bytes);
    std::uint64_t dataLength = 0;
    SavedGameRecord record = ReadFront(reader, dataLength);
    const std::span<const std::uint8_t> data = reader.Take(dataLength, "data");
    // Leftover bytes mean that the length field and the file disagree, so the record is refused.
    if (reader.Left() != 0) {
        throw SavedGameFormatError("the saved game has " + std::to_string(reader.Left()) + " bytes after its data");
    }
    record.Data.assign(data.begin(), data.end());
    return record;
}

// Does not look at the data: a file cut off inside it still passes here and fails only in
// ReadRecord.
SavedGameRecord SavedGameStore::ReadHeader(std::span<const std::uint8_t> bytes) {
    RecordReader reader(bytes);
    std::uint64_t dataLength = 0;
    return ReadFront(reader, dataLength);
}

std::vector<SavedGameRecord> SavedGameStore::List() const {
    std::vector<SavedGameRecord> games;
    for (const std::string& fileName : store_.List(Folder)) {
        if (!fileName.ends_with(Suffix)) {
            continue;
        }
        const std::string name = std::string(Folder) + "/" + fileName;
        // Each file is tried on its own, so a broken one costs only its own entry.
        try {
            if (const std::optional<PrivateStore::Bytes> bytes = store_.Read(name)) {
                SavedGameRecord header = ReadHeader(*bytes);
                // Load builds the file name from the game's name, so a renamed file would be
                // listed under a name that does not lead back to it.
                if (fileName != header.Name + Suffix) {
                    throw SavedGameFormatError("the file holds the saved game \"" + header.Name + "\"");
                }
                games.push_back(std::move(header));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "stonewake: saved game %s left out: %s\n", name.c_str(), error.what());
        }
    }
    return games;
}

// Empty only when the store returns no bytes for the file; an invalid name, a damaged record or a
// record of another name throws.
std::optional<SavedGameRecord> SavedGameStore::Load(std::string_view name) const {
    const std::optional<PrivateStore::Bytes> bytes = store_.Read(FileNameOf(name));
    if (!bytes) {
        return std::nullopt;
    }
    SavedGameRecord record = ReadRecord(*bytes);
    if (record.Name != name) {
        throw SavedGameFormatError("the saved game file of \"" + std::string(name) + "\" holds \"" + record.Name + "\"");
    }
    return record;
}

void SavedGameStore::Save(const SavedGameRecord& record) const {
    // Both arguments are built before Write is called, so an invalid record throws without
    // touching the stored file.
    store_.Write(FileNameOf(record.Name), WriteRecord(record));
}

}  // namespace platform

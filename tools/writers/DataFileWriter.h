#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"

namespace testsupport {

// Writes the game's data files, mirroring the content databases' frame: lists of an int32 record
// count followed by the records (one list per database, three for the regular actors), the whole
// compressed as one gzip member. Record writers put each record's fields through Fields() in the
// encodings the readers expect (little-endian int32 and float32, one-byte bool, 7-bit length
// prefixed UTF-8 string, Vec2f as x then y).
class DataFileWriter {
public:
    DataFileWriter() : fields_(payload_) {}
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    // Starts a list: its record count, as it stands (negative counts too, for tests).
    DataFileWriter& List(std::int32_t count);
    fw::BinaryWriter& Fields() noexcept { return fields_; }

    // The decompressed table.
    const std::vector<std::uint8_t>& Payload() const noexcept { return payload_; }
    // The file: one gzip member of the table.
    std::vector<std::uint8_t> Build() const;

    // The file of a database that holds no records: one empty list, or the regular actors' three.
    static std::vector<std::uint8_t> EmptyOneList();
    static std::vector<std::uint8_t> EmptyThreeGroups();

private:
    std::vector<std::uint8_t> payload_;
    fw::BinaryWriter fields_;
};

}  // namespace testsupport

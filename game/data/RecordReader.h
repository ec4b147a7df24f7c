#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "framework/base/BinaryReader.h"

namespace game {

// Reads one record of a database from the decompressed file. The index is the record's position in
// its list (in its group for the regular actors); records that do not need it ignore it. Each
// database reads with its record type's own Read unless it was made with another reader (tests and
// tools that stand in for a record layout).
template <typename Record>
using RecordReader = std::function<void(Record& record, fw::BinaryReader& reader, std::int32_t index)>;

// The given reader, or the record type's own Read (with the index when it takes one) when none is.
template <typename Record>
RecordReader<Record> ReaderOrOwnRead(RecordReader<Record> readRecord) {
    if (readRecord) {
        return readRecord;
    }
    return [](Record& record, fw::BinaryReader& reader, std::int32_t index) {
        if constexpr (requires { record.Read(reader, index); }) {
            record.Read(reader, index);
        } else {
            record.Read(reader);
        }
    };
}

}  // namespace game

#pragma once

#include <cstdint>
#include <string>

#include "framework/base/BinaryReader.h"
#include "game/data/DataFileError.h"

namespace game {

// The int32 count that leads a list inside a record. A negative count is a DataFileError naming what
// the list holds; lists grow item by item as they are read, so a count the bytes do not back ends
// in the reader's end-of-data error, never in an allocation of that size.
inline std::int32_t ReadListCount(fw::BinaryReader& reader, const std::string& what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw DataFileError(what + " gives a negative count (" + std::to_string(count) + ")");
    }
    return count;
}

// Reads the count and then calls readItem that many times.
template <typename ReadItem>
void ReadList(fw::BinaryReader& reader, const std::string& what, ReadItem&& readItem) {
    const std::int32_t count = ReadListCount(reader, what);
    for (std::int32_t i = 0; i < count; ++i) {
        readItem();
    }
}

}  // namespace game

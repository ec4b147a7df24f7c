#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/services/SaveDataError.h"

namespace game::save_reading {

// A stored element count; a negative count is a damaged record.
inline std::int32_t ReadCount(fw::BinaryReader& reader, std::string_view what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw SaveDataError("negative count " + std::to_string(count) + " for " + std::string(what));
    }
    return count;
}

// Reserves room for `count` elements only as far as the bytes left could hold them (each element
// takes at least `minimumBytes`), so that a count the data does not back allocates nothing up front:
// the vector grows as elements actually arrive. A stream reader knows no remaining length and
// reserves nothing.
template <typename T>
void ReserveBacked(std::vector<T>& values, std::int64_t count, const fw::BinaryReader& reader,
                   std::size_t minimumBytes) {
    const std::size_t backed = reader.Remaining() / std::max<std::size_t>(minimumBytes, 1);
    values.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(backed))));
}

// A count followed by that many int32 values.
inline std::vector<std::int32_t> ReadInt32Array(fw::BinaryReader& reader, std::string_view what) {
    const std::int32_t count = ReadCount(reader, what);
    std::vector<std::int32_t> values;
    ReserveBacked(values, count, reader, 4);
    for (std::int32_t k = 0; k < count; ++k) {
        values.push_back(reader.ReadInt32());
    }
    return values;
}

}  // namespace game::save_reading

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/writers/RoomRecordBuilder.h"

namespace testsupport {

// Writes the room file: eight level buckets in order, each an int32 count and its room records, the
// whole compressed as one gzip member.
class RoomFileWriter {
public:
    static constexpr std::size_t BucketCount = 8;
    using Buckets = std::array<std::vector<RoomRecordBuilder>, BucketCount>;

    RoomFileWriter() = delete;

    // The inflated buckets.
    static std::vector<std::uint8_t> Payload(const Buckets& buckets);
    // The file.
    static std::vector<std::uint8_t> Build(const Buckets& buckets);
};

}  // namespace testsupport

#pragma once

#include <cstdint>

#include "tools/writers/RoomFileWriter.h"

namespace contentgen {

// The sample bundle's room templates: what floor generation asks of each level bucket and no more.
// Bucket 1 holds the base level's two rooms, bucket 4 the guided level's nine corridor rooms with
// their doors, and each other level (0, 2, 3, 5, 6, 7) one ordinary room with all four doors, which
// fits every door mask a layout can produce. Every room is walled with its door spans on the wall;
// a few carry animated room objects. Rooms place no actors (the sample actor tables are empty) and
// their objects spawn no effects (so is the effect table).
class SampleRooms {
public:
    SampleRooms() = delete;

    // The guided level's door masks, template by template.
    static constexpr std::int32_t GuidedDoorMasks[] = {2, 3, 5, 10, 5, 12, 9, 3, 2};
    // Backdrop pictures per level: 48, and 24 on the last level.
    static constexpr std::int32_t BackdropCount = 48;
    static constexpr std::int32_t LastLevelBackdropCount = 24;

    static testsupport::RoomFileWriter::Buckets Build();
};

}  // namespace contentgen

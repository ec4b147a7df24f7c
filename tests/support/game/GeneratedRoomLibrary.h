#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/floors/RoomLibrary.h"
#include "game/floors/RoomSpawnEntry.h"
#include "tools/writers/RoomFileWriter.h"

namespace testsupport {

// A room library that floor generation can build every level from, written with the room writer and
// read back through the library's reader.
inline void ReadLibrary(const RoomFileWriter::Buckets& buckets) {
    const std::vector<std::uint8_t> payload = RoomFileWriter::Payload(buckets);
    fw::BinaryReader reader(payload);
    game::RoomLibrary::Instance().Read(reader);
}

inline constexpr std::int32_t AllDoors = 15;

inline RoomRecordBuilder Template(std::int32_t level, std::int32_t kind, std::int32_t doors = AllDoors) {
    RoomRecordBuilder room(level, 0);
    room.Walls().Doors(doors).Kind(kind);
    if (kind == 8) {
        room.Chest({9, 10});
    }
    return room;
}

inline game::RoomSpawnEntry Slot(std::int32_t group, std::int32_t index, std::int32_t wave) {
    return game::RoomSpawnEntry{group, index, 16.0f * static_cast<float>(index + 1), 32.0f, wave, 0.0f};
}

// A bucket with every kind generation asks for: ordinary rooms, start, two targets naming markers 1
// and 2, two rooms behind the seal, the sealed room, objects, device, chest and kind-10 rooms.
inline std::vector<RoomRecordBuilder> GeneratedBucket(std::int32_t level) {
    using Group = RoomRecordBuilder::Group;
    std::vector<RoomRecordBuilder> bucket;
    bucket.push_back(Template(level, 0).Spawn(Group::SlotsA, Slot(0, 0, 0)).Spawn(Group::SlotsA, Slot(0, 1, 4)));
    bucket.push_back(Template(level, 0, 3).Spawn(Group::SlotsA, Slot(0, 2, 7)));
    bucket.push_back(Template(level, 1));
    bucket.push_back(Template(level, 2).Spawn(Group::SlotsA, Slot(0, 0, 0)).Spawn(Group::SlotsA, Slot(2, 1, 0)));
    bucket.push_back(Template(level, 3));
    bucket.push_back(Template(level, 4));
    bucket.push_back(Template(level, 5));
    bucket.push_back(Template(level, 6));
    bucket.push_back(Template(level, 8));
    bucket.push_back(Template(level, 10));
    bucket.push_back(Template(level, 3));
    bucket.push_back(Template(level, 2).Spawn(Group::SlotsA, Slot(2, 2, 0)));
    return bucket;
}

// Every level: the generated levels from GeneratedBucket, the base level's start room and plain
// room, and the guided level's corridor of nine rooms.
inline RoomFileWriter::Buckets GeneratedLibrary() {
    RoomFileWriter::Buckets buckets;
    for (std::int32_t level = 0; level < 8; ++level) {
        if (level == 1) {
            buckets[1] = {Template(1, 1, 0), Template(1, 0, 0)};
        } else if (level == 4) {
            for (const std::int32_t doors : {2, 3, 5, 10, 5, 12, 9, 3, 2}) {
                buckets[4].push_back(Template(4, 0, doors));
            }
        } else {
            buckets[static_cast<std::size_t>(level)] = GeneratedBucket(level);
        }
    }
    return buckets;
}

}  // namespace testsupport

#pragma once

#include <cstdint>

namespace game {

// One actor of a room's spawn lists; the same 24-byte layout in the room file and in memory.
struct RoomSpawnEntry {
    // Actor database group and template index within it.
    std::int32_t group = 0;
    std::int32_t index = 0;
    // Spawn position in room pixels.
    float x = 0.0f;
    float y = 0.0f;
    // Entries of one wave are released together.
    std::int32_t wave = 0;
    // Release time of a timed (group D) entry; carried but ignored by the other lists.
    float time = 0.0f;

    friend bool operator==(const RoomSpawnEntry&, const RoomSpawnEntry&) = default;
};

static_assert(sizeof(RoomSpawnEntry) == 24);

}  // namespace game

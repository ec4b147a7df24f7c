#pragma once

#include <cstdint>
#include <vector>

#include "game/world/ProjectileTemplate.h"

namespace contentgen {

// The sample bundle's projectile records: plain, bouncing, falling and homing-like shots, a ray, a
// beam, and a burst that is removed as it spawns and scatters shards. Their effects come from the
// bundle's effect table (none when it is empty), their sounds from the sound table; every sub-
// projectile they name is one of them, and they release no actors.
class SampleProjectiles {
public:
    SampleProjectiles() = delete;

    static std::vector<game::ProjectileTemplate> Build(std::int32_t effectCount);
    // The projectile file's table: the records' count, then the records.
    static std::vector<std::uint8_t> Payload(const std::vector<game::ProjectileTemplate>& records);
};

}  // namespace contentgen

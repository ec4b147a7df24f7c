#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/world/ProjectileStatsFields.h"

namespace game {

// Every behaviour parameter of a projectile (see ProjectileStatsFields.h for the stored order). A
// template holds one block, each timed variant another, and a live projectile a copy that it changes
// in flight. Effect types and indexes below 0 mean none; sound 0 is silence. Distances are playfield
// units, angles radians, times seconds.
struct ProjectileStats {
    using Float = float;
    using Int = std::int32_t;
    using Bool = bool;
    using Rect = fw::IntRect;
    using Point = fw::Vec2f;

#define STONEWAKE_DECLARE_STAT(kind, name) kind name{};
    STONEWAKE_PROJECTILE_STATS_FIELDS(STONEWAKE_DECLARE_STAT)
#undef STONEWAKE_DECLARE_STAT

    // Mode values: a moving projectile, an instant ray, a continuous beam.
    static constexpr std::int32_t Moving = 0;
    static constexpr std::int32_t Ray = 1;
    static constexpr std::int32_t Beam = 2;

    // The collision radius: scale x radius.
    float CollisionRadius() const noexcept { return scale * radius; }

    // Reads the block in stored order (an early end raises the reader's EndOfDataError).
    void Read(fw::BinaryReader& reader);
};

}  // namespace game

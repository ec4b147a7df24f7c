#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/world/ProjectileStats.h"
#include "game/world/ProjectileVariant.h"

namespace game {

// A projectile template record: every shot, ray, beam, sub-projectile and explosion of the game is
// spawned from one. Records are shared by all their live projectiles and never change after loading.
class ProjectileTemplate {
public:
    static constexpr const char* DefaultName = "projectile";
    static constexpr float DefaultLifetime = 10.0f;

    std::string name = DefaultName;
    // Absent (not empty) when the record's count is 0.
    std::optional<std::vector<ProjectileVariant>> variants;
    // Seconds; 0 no limit; negative: the projectile is removed in the frame it is spawned.
    float lifetime = DefaultLifetime;
    ProjectileStats stats;

    // Name, lifetime, the stats block, an int32 variant count and the variants. A negative count is a
    // DataFileError; an early end the reader's EndOfDataError.
    void Read(fw::BinaryReader& reader);
};

}  // namespace game

#pragma once

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/world/ProjectileStats.h"

namespace game {

// A projectile template record. Its record layout is not readable yet, so a file that holds records
// of it is refused; tests fill the fields the weapon templates read.
class ProjectileTemplate {
public:
    ProjectileStats stats;

    void Read(fw::BinaryReader& /*reader*/) {
        throw fw::NotImplementedError("projectile template records cannot be read yet");
    }
};

}  // namespace game

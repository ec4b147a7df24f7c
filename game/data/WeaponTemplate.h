#pragma once

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"

namespace game {

// A weapon template record. Only what the database reads of it stands so far; its record layout is
// not readable yet, so a file that holds records of it is refused.
class WeaponTemplate {
public:
    // Seconds between shots before upgrades; the database keeps its smallest and largest value.
    float Interval = 0.0f;

    void Read(fw::BinaryReader& /*reader*/) {
        throw fw::NotImplementedError("weapon template records cannot be read yet");
    }
};

}  // namespace game

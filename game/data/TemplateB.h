#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"

namespace game {

// The regular actor's template record. Only what the profile and the database read of it stands so
// far; its record layout is not readable yet, so a file that holds records of it is refused.
class TemplateB {
public:
    // Orders the profile's discovery array of the record's group.
    std::int32_t CategoryValue = 0;

    // Weapon template ids of the actor's two phases; negative for none.
    std::int32_t WeaponIdA = 0;
    std::int32_t WeaponIdB = 0;

    // Reads the record at position index of its group.
    void Read(fw::BinaryReader& /*reader*/, std::int32_t /*index*/) {
        throw fw::NotImplementedError("regular actor template records cannot be read yet");
    }
};

}  // namespace game

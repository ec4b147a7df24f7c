#pragma once

#include <cstdint>
#include <vector>

#include "game/data/WeaponTemplate.h"

namespace contentgen {

// The sample bundle's weapon records: one for each weapon-template record that the balance tables'
// weapon table names (0 up to its largest entry), each firing projectiles of the bundle's projectile
// table, with muzzle effects of its effect table or none and sounds of the sound table. A bundle
// without projectile records has nothing a weapon could fire, so it gets no weapon records either.
class SampleWeapons {
public:
    SampleWeapons() = delete;

    // The largest sound number a record may play.
    static constexpr std::int32_t LastSound = 757;

    static std::vector<game::WeaponTemplate> Build(std::int32_t projectileCount, std::int32_t effectCount);
    // The weapon file's table: the records' count, then the records.
    static std::vector<std::uint8_t> Payload(const std::vector<game::WeaponTemplate>& records);
};

}  // namespace contentgen

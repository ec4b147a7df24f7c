#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"

namespace contentgen {

// The game's effect, projectile and weapon tables loaded from the bundle for the length of a scope, as
// the start-up load has them before the rooms (a turret's weapon is made from its record); emptied
// again at the end, because this process holds no tables of its own.
class WeaponTablesScope {
public:
    WeaponTablesScope() {
        game::EffectDatabase::Instance().Load();
        game::ProjectileTemplateDatabase::Instance().Load();
        game::WeaponTemplateDatabase::Instance().Load();
    }
    ~WeaponTablesScope() {
        const std::vector<std::uint8_t> empty(4, 0);  // a list of no records
        fw::BinaryReader weapons(empty);
        game::WeaponTemplateDatabase::Instance().Read(weapons);
        fw::BinaryReader projectiles(empty);
        game::ProjectileTemplateDatabase::Instance().Read(projectiles);
        fw::BinaryReader effects(empty);
        game::EffectDatabase::Instance().Read(effects);
    }
    WeaponTablesScope(const WeaponTablesScope&) = delete;
    WeaponTablesScope& operator=(const WeaponTablesScope&) = delete;
};

}  // namespace contentgen

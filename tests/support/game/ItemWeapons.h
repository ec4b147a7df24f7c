#pragma once

#include <cstdint>

namespace testsupport {

// The item values of a weapon template record (the upgrades scale them).
struct ItemValues {
    std::int32_t count = 0;
    std::int32_t amount = 0;
    float interval = 0.0f;
    std::int32_t equipSound = 0;
};

// Fills the game's weapon template database with records of the same item values (one group
// each), enough for every entry of the balance tables' weapon-template table, so that whatever item
// a player equips has these values. ClearItemWeapons empties the database again.
void LoadItemWeapons(const ItemValues& values);
void ClearItemWeapons();

// Weapon records for the length of a scope, for tests that read or clone records naming weapons.
struct ItemWeaponsScope {
    ItemWeaponsScope() { LoadItemWeapons({}); }
    ~ItemWeaponsScope() { ClearItemWeapons(); }
    ItemWeaponsScope(const ItemWeaponsScope&) = delete;
    ItemWeaponsScope& operator=(const ItemWeaponsScope&) = delete;
};

}  // namespace testsupport

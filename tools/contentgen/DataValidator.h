#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"

namespace game {
class ConstantTables;
}  // namespace game

namespace contentgen {

// Checks the references between the game's data tables over what they hold: each actor template's
// category value names a slot of its discovery array (0 up to its list's count), the balance tables'
// weapon-template entries name weapon records (once any weapon record exists), and the weapon
// records play sounds of the sound table. A weapon record's projectiles and effects are checked by
// its own read.
class DataValidator {
public:
    DataValidator() = delete;

    // The five databases of a bundle, on instances of their own.
    struct Tables {
        game::EffectDatabase effects;
        game::ProjectileTemplateDatabase projectiles;
        // Its records' projectile ids and effect types are checked against the two tables above.
        game::WeaponTemplateDatabase weapons{projectiles, effects};
        game::TemplateBDatabase templatesB;
        game::TemplateADatabase templatesA;
    };
    // Loads them from the bundle's data files through the game's own loads, in the start-up order.
    static std::unique_ptr<Tables> LoadBundle(const std::string& bundleDir);

    // One line per broken reference; empty when all hold.
    static std::vector<std::string> Check(const game::TemplateADatabase& templatesA,
                                          const game::TemplateBDatabase& templatesB,
                                          const game::WeaponTemplateDatabase& weapons,
                                          const game::ConstantTables& balance);

    // The featured actors' records: each has a regular clip, every clip's keys rise below its length,
    // each track table has one row per clip with one track per element it switches, and the weapons
    // and emitters name records that exist. One line per problem.
    static std::vector<std::string> CheckFeatured(const game::TemplateADatabase& templatesA, std::int32_t weaponCount,
                                                  std::int32_t effectCount);

    // The regular actors' records: slot 0 has a frame, the category values of a group differ, the
    // weapons and effects they name exist (negative for none) and the knockback easing is a curve the
    // dispatcher knows. One line per problem.
    static std::vector<std::string> CheckRegular(const game::TemplateBDatabase& templatesB, std::int32_t weaponCount,
                                                 std::int32_t effectCount);

    // Loads the five data files of the bundle through the game's own loads and checks them. Raises the
    // first load error, or a runtime_error that lists every broken reference.
    static void CheckBundle(const std::string& bundleDir);
};

}  // namespace contentgen

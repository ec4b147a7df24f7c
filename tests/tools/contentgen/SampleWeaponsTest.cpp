/*
 * Takes the sample weapon records through a full round trip: they are built, serialised to bytes,
 * read into a weapon database and then checked. A local bundle of databases stands in for the
 * loaded game data, and its projectile and effect counts must match the counts given to the
 * builder, since the records refer to those tables by number. One test expects a clean result for
 * several table sizes, another breaks two records and expects exactly two findings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/ConstantTables.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/SampleWeapons.h"

namespace contentgen {
namespace {

using game::weapontest::FillEffects;
using game::weapontest::FillProjectiles;

struct Bundle {
    game::ProjectileTemplateDatabase projectiles;
    game::EffectDatabase effects;
    // Members are initialised in declaration order, so the two tables the weapons are checked
    // against have to stay declared above this one.
    game::WeaponTemplateDatabase weapons{projectiles, effects};
    game::TemplateADatabase templatesA;
    game::TemplateBDatabase templatesB;
    game::ConstantTables balance{[] { return game::ConstantTables::ProfileFacts{}; }};

    Bundle(std::int32_t projectileCount, std::int32_t effectCount) {
        FillProjectiles(projectiles, std::vector<game::ProjectileStats>(static_cast<std::size_t>(projectileCount)));
        FillEffects(effects, effectCount);
    }
    void ReadWeapons(const std::vector<game::WeaponTemplate>& records) {
        const std::vector<std::uint8_t> payload = SampleWeapons::Payload(records);
        fw::BinaryReader reader(payload);
        weapons.Read(reader);
    }
    std::vector<std::string> Check() const { return DataValidator::Check(templatesA, templatesB, weapons, balance); }
};

// Until projectile records exist there is nothing to fire, and the weapon table stays empty.
TEST(SampleWeapons, NoneWithoutProjectiles) { EXPECT_TRUE(SampleWeapons::Build(0, 4).empty()); }

// Every weapon of the balance tables gets a record that reads back through the game's reader (its
// projectile ids and effect types checked there) and passes the bundle's checks.
TEST(SampleWeapons, EveryTableEntryGetsARecordThatLoads) {
    struct Case {
        std::int32_t projectiles;
        std::int32_t effects;
    };
    // The range runs from the smallest table that yields weapons, one projectile and no effects,
    // to one with many of both.
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{40, 30}}) {
        SCOPED_TRACE(std::to_string(c.projectiles) + " projectiles, " + std::to_string(c.effects) + " effects");
        Bundle bundle(c.projectiles, c.effects);
        const std::vector<game::WeaponTemplate> records = SampleWeapons::Build(c.projectiles, c.effects);
        // A throw ends the test here, because the checks below would read a table that was not
        // filled.
        ASSERT_NO_THROW(bundle.ReadWeapons(records));
        const auto table = bundle.balance.GetWeaponTemplateTable();
        // Template numbers are positions in the weapon table, so the highest number used sets the
        // size: a highest number of 9 needs 10 records, 0 to 9.
        EXPECT_EQ(bundle.weapons.Count(), *std::max_element(table.begin(), table.end()) + 1);
        EXPECT_EQ(bundle.weapons.Get(5).Name, "weapon 5");
        EXPECT_TRUE(bundle.Check().empty());
        for (std::int32_t i = 0; i < bundle.weapons.Count(); ++i) {
            EXPECT_GT(bundle.weapons.Get(i).ShotsPerSecond, 0.0f);
        }
    }
}

TEST(SampleWeapons, TheBundleCheckNamesSoundsOutsideTheSoundTable) {
    Bundle bundle(2, 0);
    std::vector<game::WeaponTemplate> records = SampleWeapons::Build(2, 0);
    // One number past each end of the range: 757 + 1 gives 758 here, and the next line uses -1.
    records[3].EquipSound = SampleWeapons::LastSound + 1;
    records[7].Groups[0].SoundNumber = -1;
    bundle.ReadWeapons(records);
    EXPECT_EQ(bundle.Check(), (std::vector<std::string>{"weapon template 3 plays sound 758, outside 0..757",
                                                         "weapon template 7 group 0 plays sound -1, outside 0..757"}));
}

}  // namespace
}  // namespace contentgen

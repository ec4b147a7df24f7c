/*
 * Writes the sample projectile records to bytes, reads them back through the game's database and
 * checks what they refer to, then does the same for the weapons built on them. Tables load in
 * order of dependence: effects, then projectiles checked against those effects, then weapons,
 * whose database takes both. One effect count feeds every builder in a pass, so ids and table
 * sizes stay in step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tools/contentgen/SampleProjectiles.h"
#include "tools/contentgen/SampleWeapons.h"
#include "tools/writers/EffectRecordWriter.h"

namespace contentgen {
namespace {

// Every chain weapon -> projectile -> sub-projectile -> effect of the sample records holds, with and
// without an effect table, through the game's own reads and the start-up check.
TEST(SampleProjectiles, TheRecordsAndTheWeaponsFiringThemPassTheLoadChecks) {
    for (const std::int32_t effectCount : {0, 5}) {
        SCOPED_TRACE(std::to_string(effectCount) + " effects");
        game::EffectDatabase effects;
        // A count of 0 leaves this vector empty, so the effect table is still written and read but
        // holds no definitions.
        std::vector<game::Effect> definitions(static_cast<std::size_t>(effectCount),
                                              testsupport::EffectRecordWriter::Simple(2, 0.05f));
        const std::vector<std::uint8_t> effectTable = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader effectReader(effectTable);
        effects.Read(effectReader);

        const std::vector<game::ProjectileTemplate> records = SampleProjectiles::Build(effectCount);
        game::ProjectileTemplateDatabase projectiles;
        const std::vector<std::uint8_t> payload = SampleProjectiles::Payload(records);
        fw::BinaryReader reader(payload);
        projectiles.Read(reader);
        ASSERT_EQ(projectiles.Count(), static_cast<std::int32_t>(records.size()));
        // Never filled, so the check has no actor records to match an id against.
        const game::TemplateBDatabase noActors;
        EXPECT_NO_THROW(projectiles.CheckReferences(effects, noActors));

        bool ray = false;
        bool beam = false;
        bool removedAtOnce = false;
        for (std::int32_t i = 0; i < projectiles.Count(); ++i) {
            const game::ProjectileTemplate& t = projectiles.Get(i);
            // Each flag gathers over all records, so three different records may satisfy them;
            // only the negative lifetime and the positive emit count must meet in one record.
            ray = ray || t.stats.mode == game::ProjectileStats::Ray;
            beam = beam || t.stats.mode == game::ProjectileStats::Beam;
            removedAtOnce = removedAtOnce || (t.lifetime < 0.0f && t.stats.emitCount > 0);
        }
        EXPECT_TRUE(ray && beam && removedAtOnce);

        game::WeaponTemplateDatabase weapons(projectiles, effects);
        const std::vector<std::uint8_t> weaponTable =
            SampleWeapons::Payload(SampleWeapons::Build(projectiles.Count(), effectCount));
        fw::BinaryReader weaponReader(weaponTable);
        EXPECT_NO_THROW(weapons.Read(weaponReader));
        // An empty table could also be read without throwing, so the count is checked too.
        EXPECT_GT(weapons.Count(), 0);
    }
}

}  // namespace
}  // namespace contentgen

/*
 * Tests the validator that reads the five generated data tables and checks the references between
 * them. It works at two levels: whole bundles on disk, written by BundleGenerator and then partly
 * overwritten with broken files, and small in-memory databases whose records are a single integer.
 * Ints builds the payloads for the in-memory case and Tables holds the databases that the
 * validator's Check compares. Broken references there come back as a list of messages, whereas a
 * broken bundle makes CheckBundle throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/BalanceData.h"
#include "game/services/ConstantTables.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/SampleFeaturedActors.h"
#include "tools/contentgen/SampleProjectiles.h"
#include "tools/contentgen/SampleRegularActors.h"
#include "tools/contentgen/SampleWeapons.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"

namespace contentgen {
namespace {

using testsupport::DataFileWriter;
namespace names = game::ContentNames;

// The generated data tables load through the game's own loads, in the start-up order.
TEST(ContentGenData, TheFiveTablesLoadBack) {
    testsupport::AssetBundleFolder bundle;
    BundleGenerator::WriteData(bundle.Path());
    const auto tables = DataValidator::LoadBundle(bundle.Path());
    EXPECT_EQ(tables->effects.Count(), BundleGenerator::EffectCount);
    EXPECT_EQ(tables->projectiles.Count(), static_cast<std::int32_t>(SampleProjectiles::Build(0).size()));
    const auto weaponTable = game::BalanceData::WeaponTemplateTable;
    // Template ids count from 0, so the table must reach one past the highest id the balance data
    // names: a highest id of 20 needs 21 templates.
    EXPECT_EQ(tables->weapons.Count(), *std::max_element(weaponTable.begin(), weaponTable.end()) + 1);
    EXPECT_EQ(tables->templatesA.Count(), SampleFeaturedActors::Count);
    for (std::int32_t g = 0; g < 3; ++g) {
        EXPECT_EQ(tables->templatesB.Count(g), SampleRegularActors::GroupCounts[static_cast<std::size_t>(g)]);
    }
}

// Turns each inner list into a written list of its length followed by its values. {{0}, {}, {2, 1,
// 0}} becomes three lists of lengths 1, 0 and 3, which is how the three groups of regular actors
// are filled.
std::vector<std::uint8_t> Ints(const std::vector<std::vector<std::int32_t>>& lists) {
    DataFileWriter writer;
    for (const auto& list : lists) {
        writer.List(static_cast<std::int32_t>(list.size()));
        for (const std::int32_t v : list) {
            writer.Fields().WriteInt32(v);
        }
    }
    return writer.Payload();
}

// The databases with record readers swapped for ones that consume one integer per record, so a
// test can state a whole table as a few numbers. The actor readers keep that integer as the
// category value.
struct Tables {
    game::TemplateADatabase a{[](game::TemplateA& r, fw::BinaryReader& reader, std::int32_t) {
        r.CategoryValue = reader.ReadInt32();
    }};
    game::TemplateBDatabase b{[](game::TemplateB& r, fw::BinaryReader& reader, std::int32_t) {
        r.CategoryValue = reader.ReadInt32();
    }};
    // The integer is read only to move on to the next record. The weapon checks here depend on how
    // many templates exist, not on what they hold.
    game::WeaponTemplateDatabase weapons{[](game::WeaponTemplate&, fw::BinaryReader& reader, std::int32_t) {
        reader.ReadInt32();
    }};
    game::ConstantTables balance{[] { return game::ConstantTables::ProfileFacts{}; }};

    // May be called again on a filled database. The test below relies on the second read replacing
    // the first: 21 weapon templates followed by 20 must leave 20.
    template <typename Database>
    static void Fill(Database& database, const std::vector<std::uint8_t>& payload) {
        fw::BinaryReader reader(payload);
        database.Read(reader);
    }
    std::vector<std::string> Check() const { return DataValidator::Check(a, b, weapons, balance); }
};

TEST(ContentGenData, ValidatorNamesEveryBrokenReference) {
    Tables tables;
    // Empty tables must yield no complaint, even though the balance tables already name weapon
    // templates.
    EXPECT_TRUE(tables.Check().empty());
    // Three templates allow category values 0 to 2, in any order. In the regular actors the limit
    // follows each group's own size, so the single record of group 0 may only hold 0.
    Tables::Fill(tables.a, Ints({{1, 0, 2}}));
    Tables::Fill(tables.b, Ints({{0}, {}, {2, 1, 0}}));
    // The balance tables name weapon templates 0-20.
    Tables::Fill(tables.weapons, Ints({std::vector<std::int32_t>(21, 0)}));
    EXPECT_TRUE(tables.Check().empty());

    // Template 0 keeps a valid value, while 3 is one past the end and -1 lies below the start, so
    // both bounds are tried.
    Tables::Fill(tables.a, Ints({{1, 3, -1}}));
    Tables::Fill(tables.b, Ints({{1}, {}, {0, 1, 2}}));
    // Twenty templates have ids 0 to 19, so the balance entry that names template 20 now points
    // one past the end.
    Tables::Fill(tables.weapons, Ints({std::vector<std::int32_t>(20, 0)}));
    // Comparing the whole list fixes the order too: featured actors, then regular actors, then
    // weapons. It also shows that checking goes on after the first problem.
    EXPECT_EQ(tables.Check(), (std::vector<std::string>{
                                  "featured actor template 1 has category value 3, outside 0..2",
                                  "featured actor template 2 has category value -1, outside 0..2",
                                  "regular actor template 0/0 has category value 1, outside 0..0",
                                  "weapon 20 names weapon template 20 of 20",
                              }));
}

TEST(ContentGenData, ABundleWhoseTablesFailToLoadIsRefused) {
    testsupport::AssetBundleFolder bundle;
    BundleGenerator::WriteData(bundle.Path());
    // A table whose record is cut short fails its load.
    DataFileWriter withRecord;
    withRecord.List(1).Fields().WriteInt32(5);
    bundle.Write(names::TemplateADataFile, withRecord.Build());
    EXPECT_THROW(DataValidator::CheckBundle(bundle.Path()), fw::EndOfDataError);
    // Three bytes that form no table at all. Only the refusal matters here, not the type of the
    // exception.
    bundle.Write(names::TemplateADataFile, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_ANY_THROW(DataValidator::CheckBundle(bundle.Path()));
}

// Each broken rule of the projectile chain fails the bundle's load by name.
TEST(ContentGenData, ABundleWithABrokenProjectileChainIsRefused) {
    // One broken rule: breakIt edits the valid sample tables before they are written, and expected
    // is a fragment that the error message must contain.
    struct Case {
        std::string name;
        std::function<void(std::vector<game::ProjectileTemplate>&, std::vector<game::WeaponTemplate>&)> breakIt;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a weapon fires a projectile beyond the table",
         [](auto& projectiles, auto& weapons) {
             // Ids run from 0 to size - 1, so the size itself is the first id without a
             // projectile.
             weapons[2].Groups[0].Entries[0].ProjectileId = static_cast<std::int32_t>(projectiles.size());
         },
         "projectile"},
        {"a projectile removed as it spawns emits itself",
         [](auto& projectiles, auto&) {
             projectiles[7].stats.emitTemplate = 7;
         },
         "projectile template 7 \"burst\" emits itself"},
        {"an explosion effect of zero length",
         [](auto& projectiles, auto&) {
             projectiles[7].stats.explosionRingEffect = 0;
         },
         "explodes with effect 0, which has no frame width or no length"},
    };
    for (const Case& c : cases) {
        testsupport::AssetBundleFolder bundle;
        BundleGenerator::WriteData(bundle.Path());
        // Both tables are built anew for each case, so one case's damage cannot reach the next.
        std::vector<game::ProjectileTemplate> projectiles = SampleProjectiles::Build(1);
        std::vector<game::WeaponTemplate> weapons =
            SampleWeapons::Build(static_cast<std::int32_t>(projectiles.size()), 0);
        c.breakIt(projectiles, weapons);
        // This replaces the generated effects with a single one of zero length, the effect 0 that
        // the last case makes its projectile explode with.
        bundle.Write(names::EffectDataFile, game::GzipInputStream::Compress(testsupport::EffectRecordWriter::Table(
                                                {testsupport::EffectRecordWriter::Simple(2, 0.0f)})));
        bundle.Write(names::ProjectileDataFile, game::GzipInputStream::Compress(SampleProjectiles::Payload(projectiles)));
        bundle.Write(names::WeaponDataFile, game::GzipInputStream::Compress(SampleWeapons::Payload(weapons)));
        // A plain try block gives access to the message. Only DataFileError is caught, so another
        // type of exception leaves the test body and fails the test as well.
        try {
            DataValidator::CheckBundle(bundle.Path());
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const game::DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace contentgen

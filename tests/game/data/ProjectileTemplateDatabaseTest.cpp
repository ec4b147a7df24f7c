/*
 * Checks the reference check of the projectile template database against small effect and actor
 * tables. Each test builds templates in memory, sends them through the writer and the database's
 * reader, then runs CheckReferences and compares the error text. Effects and actors must be filled
 * before a check, which SetUp does. The tests cover a table that passes, single broken references,
 * chains of templates removed as they spawn, and the scorch mark.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace game {
namespace {

using testsupport::EffectRecordWriter;

// Twelve effects (effect 3 lasts no time), 102 when a scorch mark is wanted, and regular actors
// 0/0 and 1/0 and 1/1.
class ProjectileReferences : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEffects(12);
        // Group 0 gets one template and group 1 two, so 0/1 is missing while 1/1 exists.
        weapontest::FillTemplatesB(actors, {{{}}, {{}, {}}});
    }

    // Writes the effects to bytes and reads them back, so valid indices run from 0 to count - 1. A
    // test may call it again for a longer table, as the scorch mark test does after the twelve of
    // SetUp.
    void LoadEffects(std::int32_t count) {
        std::vector<Effect> definitions;
        for (std::int32_t i = 0; i < count; ++i) {
            definitions.push_back(EffectRecordWriter::Simple(3, i == 3 ? 0.0f : 0.05f));
        }
        const std::vector<std::uint8_t> table = EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        effects.Read(reader);
    }

    // A record's place in the vector becomes the index that emitTemplate and the error texts use.
    // Each call has to replace the records of the call before, since the broken cases load one
    // pair after another into the same database.
    void LoadTemplates(const std::vector<ProjectileTemplate>& records) {
        testsupport::DataFileWriter writer;
        writer.List(static_cast<std::int32_t>(records.size()));
        for (const ProjectileTemplate& record : records) {
            testsupport::ProjectileTemplateWriter::Write(writer.Fields(), record);
        }
        const std::vector<std::uint8_t> payload = writer.Payload();
        fw::BinaryReader reader(payload);
        templates.Read(reader);
    }

    // The message of the check's error; empty when the table passes.
    std::string Problem() {
        try {
            templates.CheckReferences(effects, actors);
        } catch (const DataFileError& error) {
            return error.what();
        }
        return {};
    }

    EffectDatabase effects;
    TemplateBDatabase actors;
    ProjectileTemplateDatabase templates;
};

TEST_F(ProjectileReferences, ATableWhoseReferencesHoldPasses) {
    ProjectileTemplate shot = QuietProjectileTemplate(100.0f);
    // Several values sit at their upper limit: 11 is the last of twelve effects, and 757 and 3 are
    // one below the sound and hit pause entry that the next test expects to be refused.
    shot.stats.impactEffect = 11;
    shot.stats.emitCount = 2;
    shot.stats.emitTemplate = 1;
    shot.stats.removeSound0 = 757;
    shot.stats.removalSelectA = 3;
    shot.stats.spawnActorCount = 2;
    shot.stats.spawnActorKind = 1;
    shot.stats.spawnActorId = 1;
    shot.stats.explosionRadius = 16;
    shot.stats.explosionRingEffect = 2;
    ProjectileTemplate beam = QuietProjectileTemplate(0.0f, -1.0f);
    beam.stats.mode = ProjectileStats::Beam;
    ProjectileVariant step;
    // Copied before the beam's emit fields are set below, so the step has the beam mode but not
    // that emission. Its nextIndex of 0 points back at itself, which is valid in a list of one.
    step.stats = beam.stats;
    step.nextIndex = 0;
    beam.variants = std::vector<ProjectileVariant>{step};
    // Removed as it spawns, emitting a shot that lives.
    beam.stats.emitCount = 1;
    beam.stats.emitTemplate = 0;
    LoadTemplates({shot, beam});
    EXPECT_EQ(Problem(), "");
}

TEST_F(ProjectileReferences, EachBrokenReferenceFailsNamingTheRecord) {
    // The expected text is a part of the message, so a case can pin just the words that matter to
    // it.
    struct Case {
        std::string name;
        std::function<void(std::vector<ProjectileTemplate>&)> breakIt;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"effect beyond the table", [](auto& t) { t[1].stats.hitEffect = 12; },
         "projectile template 1 \"second\" names effect 12, beyond the 12 effects"},
        {"dangling sub-projectile", [](auto& t) {
             t[0].stats.emitCount = 1;
             t[0].stats.emitTemplate = 2;
         },
         "projectile template 0 \"first\" emits projectile template 2 of 2"},
        {"missing regular actor", [](auto& t) {
             // Group 0 exists but holds one template, so it is the id that fails here and not the
             // group.
             t[1].stats.spawnActorCount = 1;
             t[1].stats.spawnActorKind = 0;
             t[1].stats.spawnActorId = 1;
         },
         "releases regular actor 0/1"},
        {"actor group beyond the three", [](auto& t) {
             t[1].stats.spawnActorCount = 1;
             t[1].stats.spawnActorKind = 3;
         },
         "releases regular actor 3/0"},
        {"sound beyond the table", [](auto& t) { t[0].stats.bounceSound = 758; }, "plays sound 758"},
        {"hit pause entry beyond the table", [](auto& t) { t[0].stats.removalSelectB = 4; },
         "selects hit pause entry 4"},
        {"ray of zero size", [](auto& t) {
             t[0].stats.mode = ProjectileStats::Ray;
             t[0].stats.scale = 0.0f;
         },
         "is a ray or beam of collision radius 0"},
        {"explosion effect of no length", [](auto& t) {
             // Effect 3 lies inside the table; it is refused because LoadEffects gave it a length
             // of zero.
             t[0].stats.explosionRadius = 8;
             t[0].stats.explosionInnerEffect = 3;
         },
         "explodes with effect 3, which has no frame width or no length"},
        {"scorches without a scorch mark", [](auto& t) {
             // With twelve effects loaded, index 101 does not exist.
             t[0].stats.explosionRadius = 8;
             t[0].stats.explosionScorches = true;
         },
         "scorches the walls, but effect 101"},
        {"variant step beyond the list", [](auto& t) {
             ProjectileVariant step;
             step.stats = t[0].stats;
             step.nextIndex = 1;
             t[0].variants = std::vector<ProjectileVariant>{step};
         },
         "projectile template 0 \"first\" step 0 continues with step 1 of 1"},
        {"bad effect in a variant step", [](auto& t) {
             // The record's own stats stay valid, so the error can come only from checking the
             // stats of the steps as well.
             ProjectileVariant step;
             step.stats = t[0].stats;
             step.stats.trailEffect = 40;
             t[0].variants = std::vector<ProjectileVariant>{step};
         },
         "step 0 names effect 40"},
        {"removed at once and emitting itself", [](auto& t) {
             // A template that is removed on spawning and emits itself would spawn without end.
             t[1].lifetime = -1.0f;
             t[1].stats.emitCount = 1;
             t[1].stats.emitTemplate = 1;
         },
         "projectile template 1 \"second\" emits itself through templates removed as they spawn"},
        {"removed at once in a loop of two", [](auto& t) {
             for (std::size_t k = 0; k < 2; ++k) {
                 t[k].lifetime = -0.5f;
                 t[k].stats.emitCount = 3;
                 // Template 0 emits 1 and template 1 emits 0, so the loop shows only when the
                 // check follows more than one link.
                 t[k].stats.emitTemplate = static_cast<std::int32_t>(1 - k);
             }
         },
         "projectile template 0 \"first\" emits itself"},
    };
    for (const Case& c : cases) {
        // Fresh records for each case keep one break from leaking into the next.
        std::vector<ProjectileTemplate> records = {QuietProjectileTemplate(10.0f), QuietProjectileTemplate(20.0f)};
        records[0].name = "first";
        records[1].name = "second";
        c.breakIt(records);
        LoadTemplates(records);
        EXPECT_NE(Problem().find(c.expected), std::string::npos) << c.name << ": " << Problem();
    }
}

TEST_F(ProjectileReferences, ChainsOfRemovedAtOnceTemplatesAreCappedInDepth) {
    // Templates 0..n-1 each removed as they spawn and emitting the next; the last one lives.
    for (const std::int32_t removed : {4, 5, 6}) {
        std::vector<ProjectileTemplate> records;
        for (std::int32_t k = 0; k < removed; ++k) {
            ProjectileTemplate t = QuietProjectileTemplate(0.0f, -1.0f);
            t.stats.emitCount = 1;
            t.stats.emitTemplate = k + 1;
            records.push_back(t);
        }
        // The last removed template emits index removed, so this living record must sit there or
        // the reference would dangle. With removed at 5, templates 0 to 4 form the chain and 5
        // ends it, one link too many; with 4 the chain passes.
        records.push_back(QuietProjectileTemplate(10.0f));
        LoadTemplates(records);
        const bool refused = Problem().find("starts a chain of more than 4") != std::string::npos;
        EXPECT_EQ(refused, removed > ProjectileTemplateDatabase::MaxRemovalChain) << removed << ": " << Problem();
    }
}

TEST_F(ProjectileReferences, AScorchMarkOfTheEffectTablePasses) {
    // Indices now reach 101, the effect that the scorching case above lacks.
    LoadEffects(102);
    ProjectileTemplate t = QuietProjectileTemplate(10.0f);
    t.stats.explosionRadius = 8;
    t.stats.explosionScorches = true;
    LoadTemplates({t});
    EXPECT_EQ(Problem(), "");
}

}  // namespace
}  // namespace game

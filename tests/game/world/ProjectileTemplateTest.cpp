/*
 * Checks the binary form of projectile templates by writing records with the tools' writer and
 * reading them back through Read. Since a writer and a reader could share one wrong order, a few
 * fields are also checked at fixed byte offsets. The last test leaves the format aside and follows
 * a template with a negative lifetime through the enemy ring.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/world/ProjectileTemplate.h"
#include "tests/game/world/ProjectileFixture.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace game {
namespace {

using testsupport::ProjectileTemplateWriter;
using Bytes = std::vector<std::uint8_t>;

Bytes Record(const ProjectileTemplate& record) {
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    ProjectileTemplateWriter::Write(writer, record);
    return bytes;
}

ProjectileTemplate ReadRecord(const Bytes& bytes) {
    ProjectileTemplate record;
    fw::BinaryReader reader(bytes);
    record.Read(reader);
    return record;
}

// Copies the bytes instead of casting a pointer, because offsets such as 41 are not aligned for an
// int. The caller has to make sure that four bytes follow the offset.
std::int32_t IntAt(const Bytes& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(ProjectileTemplate, ANewTemplateLivesTenSecondsWithNoVariants) {
    const ProjectileTemplate record;
    EXPECT_EQ(record.lifetime, 10.0f);
    EXPECT_FALSE(record.variants.has_value());
    EXPECT_EQ(record.stats.speed, 0.0f);
    EXPECT_EQ(record.stats.emitTemplate, 0);
}

TEST(ProjectileTemplate, TheStatsBlockIs280BytesWithTheSecondTriggerStrengthFirst) {
    ProjectileStats stats;
    // Different values in the two triggers reveal a swap: B must lie at 137 and A right after it
    // at 141.
    stats.removalTriggerB = 7;
    stats.removalTriggerA = 9;
    stats.reservedA = 101;
    stats.reservedB = 102;
    stats.reservedC = 103;
    stats.reservedD = 104;
    stats.strikeResponse = 2;
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    ProjectileTemplateWriter::WriteStats(writer, stats);
    // Stops here on a wrong size, since the offsets below reach up to 276 + 4 = 280.
    ASSERT_EQ(bytes.size(), 280u);
    // Hand-counted offsets: 10 floats and a bool before reservedA; the trigger pair after 34 fields.
    EXPECT_EQ(IntAt(bytes, 41), 101);
    EXPECT_EQ(IntAt(bytes, 137), 7);
    EXPECT_EQ(IntAt(bytes, 141), 9);
    EXPECT_EQ(IntAt(bytes, 276), 2);

    ProjectileStats read;
    fw::BinaryReader reader(bytes);
    read.Read(reader);
    EXPECT_EQ(read.removalTriggerB, 7);
    EXPECT_EQ(read.removalTriggerA, 9);
    EXPECT_EQ(read.reservedD, 104);
    EXPECT_EQ(read.strikeResponse, 2);
}

TEST(ProjectileTemplate, RecordsRoundTripWithAndWithoutVariants) {
    ProjectileTemplate plain = QuietProjectileTemplate(120.0f, 1.5f);
    plain.name = "needle";
    plain.stats.sourceRect = {16, 32, 8, 4};
    plain.stats.origin = {4.0f, 2.0f};
    plain.stats.physics = true;
    plain.stats.drag = 0.25f;

    // Copied from plain, so the two records differ in name and variants alone.
    ProjectileTemplate stepped = plain;
    stepped.name = "stepped";
    ProjectileVariant first;
    first.absolute = true;
    first.delay = 0.2f;
    first.stats.speed = 40.0f;
    first.aimAtPlayer = true;
    ProjectileVariant second;
    second.keepDirection = true;
    second.delay = 0.3f;
    second.nextIndex = 0;
    stepped.variants = std::vector<ProjectileVariant>{first, second};

    for (const ProjectileTemplate& record : {plain, stepped}) {
        const Bytes bytes = Record(record);
        const ProjectileTemplate read = ReadRecord(bytes);
        EXPECT_EQ(read.name, record.name);
        EXPECT_EQ(read.lifetime, record.lifetime);
        EXPECT_EQ(read.stats.sourceRect, record.stats.sourceRect);
        EXPECT_EQ(read.stats.origin, record.stats.origin);
        EXPECT_EQ(read.stats.drag, record.stats.drag);
        EXPECT_EQ(read.variants.has_value(), record.variants.has_value()) << record.name;
        // Writing the read record again and comparing all bytes covers the written fields that are
        // not checked one by one above.
        EXPECT_EQ(Record(read), bytes) << record.name;
    }
    const ProjectileTemplate read = ReadRecord(Record(stepped));
    ASSERT_EQ(read.variants->size(), 2u);
    EXPECT_TRUE((*read.variants)[0].absolute);
    EXPECT_TRUE((*read.variants)[0].aimAtPlayer);
    EXPECT_EQ((*read.variants)[0].stats.speed, 40.0f);
    EXPECT_TRUE((*read.variants)[1].keepDirection);
    EXPECT_EQ((*read.variants)[1].nextIndex, 0);
}

// An empty vector is written as a count of 0 and comes back as no list, so the two cannot be told
// apart after loading.
TEST(ProjectileTemplate, ACountOfZeroLeavesNoVariantArrayAndBrokenRecordsFail) {
    ProjectileTemplate record = QuietProjectileTemplate();
    record.variants = std::vector<ProjectileVariant>{};
    EXPECT_FALSE(ReadRecord(Record(record)).variants.has_value());

    record.variants = std::vector<ProjectileVariant>{ProjectileVariant{}};
    Bytes bytes = Record(record);
    // One byte short must raise an error, not give a half-filled record.
    bytes.pop_back();
    EXPECT_THROW(ReadRecord(bytes), fw::EndOfDataError);

    // Without variants the count takes up the last four bytes, where it can be overwritten. A
    // negative count must be refused as bad data, not taken as a size.
    record.variants.reset();
    bytes = Record(record);
    // The variant count is the record's last field.
    const std::int32_t negative = -2;
    std::memcpy(bytes.data() + bytes.size() - 4, &negative, 4);
    EXPECT_THROW(ReadRecord(bytes), DataFileError);
}

using ProjectileTemplateSpawn = ProjectileFixture;

// A lifetime below zero removes the shot while it spawns, yet its removal still runs: one effect
// 12 and three shots of template 0, which inherit volley 4 and the spawn point. The angle step of
// 0.5 alters headings, not positions.
TEST_F(ProjectileTemplateSpawn, ANegativeLifetimeGivesOnlyTheRemovalAtTheSpawnPoint) {
    // Must live through the Spawn call, in which emitTemplate 0 is looked up.
    const ProjectileDatabaseScope scope({QuietProjectileTemplate(50.0f)});
    ProjectileTemplate burst = QuietProjectileTemplate(80.0f, -1.0f);
    burst.stats.expireEffect = 12;
    burst.stats.emitCount = 3;
    burst.stats.emitTemplate = 0;
    burst.stats.emitAngleStep = 0.5f;

    const ProjectileHandle handle = Enemies().Spawn(burst, nullptr, {100.0f, 60.0f}, {1.0f, 0.0f}, false, 4, 0, 0, false);
    EXPECT_FALSE(handle);
    // The burst itself is gone; its three sub-projectiles fly from where it spawned.
    ASSERT_EQ(Enemies().Count(), 3);
    for (std::int32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(Enemies().Active(n).position, fw::Vec2f(100.0f, 60.0f));
        EXPECT_EQ(Enemies().Active(n).volleyId, 4);
    }
    ASSERT_EQ(ShotLayer().Count(), 1);
    EXPECT_EQ(ShotLayer().At(0).definition, &EffectDatabase::Instance().Get(12));
    EXPECT_EQ(ShotLayer().At(0).position, fw::Vec2f(100.0f, 60.0f));
}

}  // namespace
}  // namespace game

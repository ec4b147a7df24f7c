#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/base/FileNotFoundError.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/DataFileWriter.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::DataFileWriter;
namespace names = ContentNames;

// Stand-in record layouts: a featured or regular actor template is its category value, a weapon
// template its interval, the other records one int32.
void ReadTemplateA(TemplateA& record, fw::BinaryReader& reader, std::int32_t) { record.CategoryValue = reader.ReadInt32(); }
void ReadTemplateB(TemplateB& record, fw::BinaryReader& reader, std::int32_t) { record.CategoryValue = reader.ReadInt32(); }
void ReadWeapon(WeaponTemplate& record, fw::BinaryReader& reader, std::int32_t) { record.Interval = reader.ReadSingle(); }

// A one-list file of int32 records.
Bytes IntList(const std::vector<std::int32_t>& values) {
    // The table is a count followed by the records. Payload gives it uncompressed, as Read
    // expects, while Build gives a file for Load.
    DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t v : values) {
        writer.Fields().WriteInt32(v);
    }
    return writer.Payload();
}

Bytes WeaponList(const std::vector<float>& intervals) {
    DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(intervals.size()));
    for (const float v : intervals) {
        writer.Fields().WriteSingle(v);
    }
    return writer.Payload();
}

// Runs a database's Read over an inflated table.
template <typename Database>
void ReadTable(Database& database, const Bytes& payload) {
    fw::BinaryReader reader(payload);
    database.Read(reader);
}

TEST(ContentDatabases, StartEmptyAndRefuseEveryIndex) {
    TemplateADatabase a;
    ProjectileTemplateDatabase projectiles;
    EffectDatabase effects;
    WeaponTemplateDatabase weapons;
    TemplateBDatabase b;
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(projectiles.Count(), 0);
    EXPECT_EQ(effects.Count(), 0);
    EXPECT_EQ(weapons.Count(), 0);
    // Both bounds are 0 before the first read, unlike after reading an empty table, which leaves
    // them at the inverted float limits.
    EXPECT_EQ(weapons.MinimumInterval, 0.0f);
    EXPECT_EQ(weapons.MaximumInterval, 0.0f);
    for (std::int32_t g = 0; g < 3; ++g) {
        EXPECT_EQ(b.Count(g), 0);
        EXPECT_THROW(b.Get(g, 0), fw::IndexOutOfRangeError);
    }
    EXPECT_THROW(a.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(projectiles.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(effects.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(weapons.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(b.Count(3), fw::IndexOutOfRangeError);
    EXPECT_THROW(b.Count(-1), fw::IndexOutOfRangeError);
}

// A count of 0 gives an empty list for every one-list database (Get still refuses index 0), even
// after an earlier read held records.
TEST(ContentDatabases, CountZeroLeavesAnEmptyList) {
    TemplateADatabase a(ReadTemplateA);
    ProjectileTemplateDatabase projectiles([](ProjectileTemplate&, fw::BinaryReader& r, std::int32_t) { r.ReadInt32(); });
    EffectDatabase effects([](Effect&, fw::BinaryReader& r, std::int32_t) { r.ReadInt32(); });
    ReadTable(a, IntList({4, 5}));
    ReadTable(projectiles, IntList({1}));
    ReadTable(effects, IntList({1, 2, 3}));
    ASSERT_EQ(a.Count(), 2);
    ASSERT_EQ(projectiles.Count(), 1);
    ASSERT_EQ(effects.Count(), 3);
    EXPECT_EQ(a.Get(1).CategoryValue, 5);
    ReadTable(a, IntList({}));
    ReadTable(projectiles, IntList({}));
    ReadTable(effects, IntList({}));
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(projectiles.Count(), 0);
    EXPECT_EQ(effects.Count(), 0);
    EXPECT_THROW(a.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(projectiles.Get(0), fw::IndexOutOfRangeError);
    EXPECT_THROW(effects.Get(0), fw::IndexOutOfRangeError);
}

TEST(ContentDatabases, TemplateBGroupsFollowTheirThreeCounts) {
    TemplateBDatabase b(ReadTemplateB);
    DataFileWriter writer;
    writer.List(2).Fields().WriteInt32(10);
    writer.Fields().WriteInt32(11);
    // Each group has its own count, written directly before its records. The empty middle group is
    // a bare 0, and the third group's records follow the third count.
    writer.List(0).List(5);
    for (std::int32_t v = 20; v < 25; ++v) {
        writer.Fields().WriteInt32(v);
    }
    ReadTable(b, writer.Payload());
    EXPECT_EQ(b.Count(0), 2);
    EXPECT_EQ(b.Count(1), 0);
    EXPECT_EQ(b.Count(2), 5);
    EXPECT_EQ(b.Get(0, 1).CategoryValue, 11);
    EXPECT_EQ(b.Get(2, 4).CategoryValue, 24);
    // An index past a group's end is refused instead of running on into the records of the next
    // group.
    EXPECT_THROW(b.Get(1, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(b.Get(2, 5), fw::IndexOutOfRangeError);
    EXPECT_THROW(b.Get(0, -1), fw::IndexOutOfRangeError);
}

TEST(ContentDatabases, RecordsAreReadWithTheirPositionInTheirList) {
    std::vector<std::int32_t> indexes;
    TemplateADatabase a([&](TemplateA& record, fw::BinaryReader& reader, std::int32_t index) {
        record.CategoryValue = reader.ReadInt32();
        indexes.push_back(index);
    });
    ReadTable(a, IntList({7, 8, 9}));
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(a.Get(2).CategoryValue, 9);

    indexes.clear();
    TemplateBDatabase b([&](TemplateB& record, fw::BinaryReader& reader, std::int32_t index) {
        record.CategoryValue = reader.ReadInt32();
        indexes.push_back(index);
    });
    DataFileWriter writer;
    writer.List(2).Fields().WriteInt32(0);
    writer.Fields().WriteInt32(1);
    writer.List(1).Fields().WriteInt32(2);
    writer.List(2).Fields().WriteInt32(3);
    writer.Fields().WriteInt32(4);
    // The values run on from 0 to 4 across the groups while the index restarts in each, so value
    // 2, the sole record of group 1, arrives with index 0.
    ReadTable(b, writer.Payload());
    // The first record of group 1 is read with index 0.
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 0, 0, 1}));
    EXPECT_EQ(b.Get(1, 0).CategoryValue, 2);
}

TEST(ContentDatabases, WeaponIntervalBoundsFollowTheRecords) {
    constexpr float Largest = std::numeric_limits<float>::max();
    WeaponTemplateDatabase weapons(ReadWeapon);
    ReadTable(weapons, WeaponList({0.25f}));
    EXPECT_EQ(weapons.MinimumInterval, 0.25f);
    EXPECT_EQ(weapons.MaximumInterval, 0.25f);

    ReadTable(weapons, WeaponList({0.5f, 0.125f, 2.0f}));
    EXPECT_EQ(weapons.MinimumInterval, 0.125f);
    EXPECT_EQ(weapons.MaximumInterval, 2.0f);

    // With no records to narrow them, the bounds stay at their starting values, the largest float
    // as minimum and its negative as maximum. This also shows that they start afresh on every read
    // instead of widening those of the table before, 0.125 and 2.
    ReadTable(weapons, WeaponList({}));
    EXPECT_EQ(weapons.Count(), 0);
    EXPECT_EQ(weapons.MinimumInterval, Largest);
    EXPECT_EQ(weapons.MaximumInterval, -Largest);

    // Once NaN, a bound stays NaN whatever later records hold.
    ReadTable(weapons, WeaponList({0.5f, std::numeric_limits<float>::quiet_NaN(), 0.1f, 9.0f}));
    // An ordinary less-than test is false for NaN and would skip the record, so the update must
    // carry NaN on explicitly. The later 0.1 and 9.0 would otherwise have become the bounds.
    EXPECT_TRUE(std::isnan(weapons.MinimumInterval));
    EXPECT_TRUE(std::isnan(weapons.MaximumInterval));
    EXPECT_EQ(weapons.Count(), 4);
}

TEST(ContentDatabases, ValueBandIsAFifthOfTheIntervalRange) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Largest = std::numeric_limits<float>::max();
    struct Case {
        float minimum, maximum, interval;
        std::int32_t band;
    };
    // The band is the interval's distance from the minimum in fifths of the range, rounded down
    // and held between 0 and 4. For 0.35 in 0.1 to 0.6 that is 0.25 / 0.5 * 5 = 2.5, so band 2,
    // while the maximum itself would give 5 and is held at 4. In the last case the range is too
    // large for a float and the result is 0, where exact arithmetic would give about 3.2.
    const Case cases[] = {
        {0.1f, 0.6f, 0.1f, 0},   {0.1f, 0.6f, 0.35f, 2},  {0.1f, 0.6f, 0.55f, 4}, {0.1f, 0.6f, 0.6f, 4},
        {0.1f, 0.6f, 5.0f, 4},   {0.1f, 0.6f, 0.0f, 0},   {0.0f, 1.0f, 0.2f, 1},  {0.0f, 1.0f, 0.79f, 3},
        // All intervals equal, a NaN bound or interval, the bounds of an empty table: level 0.
        {0.25f, 0.25f, 0.25f, 0}, {NaN, NaN, 0.3f, 0},    {0.0f, 1.0f, NaN, 0},   {Largest, -Largest, 0.5f, 0},
        {-Largest, Largest, 1e38f, 0},
    };
    WeaponTemplateDatabase weapons;
    for (const Case& c : cases) {
        // The bounds are set directly, so ValueBand is tested without reading a table and with
        // limits that ordinary records would hardly produce.
        weapons.MinimumInterval = c.minimum;
        weapons.MaximumInterval = c.maximum;
        EXPECT_EQ(weapons.ValueBand(c.interval), c.band) << c.minimum << " " << c.maximum << " " << c.interval;
    }
}

TEST(ContentDatabases, NegativeOrOverlongCountsFailWithoutChangingTheRecords) {
    TemplateADatabase a(ReadTemplateA);
    ReadTable(a, IntList({3}));
    DataFileWriter negative;
    negative.List(-1);
    EXPECT_THROW(ReadTable(a, negative.Payload()), DataFileError);
    // A count far beyond the data ends at the end of the data, not in a huge allocation.
    DataFileWriter overlong;
    overlong.List(std::numeric_limits<std::int32_t>::max()).Fields().WriteInt32(1);
    EXPECT_THROW(ReadTable(a, overlong.Payload()), fw::EndOfDataError);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Get(0).CategoryValue, 3);

    WeaponTemplateDatabase weapons(ReadWeapon);
    ReadTable(weapons, WeaponList({0.5f}));
    // The first record, 0.25, is still complete and lowers the running minimum before the second
    // one fails. The stored minimum must stay 0.5, so bounds are published together with the
    // records.
    Bytes truncated = WeaponList({0.25f, 0.75f});
    truncated.resize(truncated.size() - 1);
    EXPECT_THROW(ReadTable(weapons, truncated), fw::EndOfDataError);
    EXPECT_EQ(weapons.Count(), 1);
    EXPECT_EQ(weapons.MinimumInterval, 0.5f);

    TemplateBDatabase b(ReadTemplateB);
    DataFileWriter groups;
    groups.List(1).Fields().WriteInt32(1);
    groups.List(0).List(-2);
    EXPECT_THROW(ReadTable(b, groups.Payload()), DataFileError);
    // Group 0 was read in full before the bad count of group 2 was met, yet it stays empty: the
    // three groups are replaced together or not at all.
    EXPECT_EQ(b.Count(0), 0);
}

// Files this process holds open below a folder.
std::int32_t OpenFilesBelow(const std::string& folder) {
    std::int32_t open = 0;
    // On Linux this directory has one symbolic link per open descriptor, pointing at the opened
    // file. A link can vanish between listing and reading, so errors are taken as a code and
    // skipped rather than thrown.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test. The folder must therefore be spelled as the system reports it, as an
        // absolute path.
        if (!error && target.string().rfind(folder, 0) == 0) {
            ++open;
        }
    }
    return open;
}

class ContentDatabaseLoad : public ::testing::Test {
protected:
    void WriteWeapons(const Bytes& file) const { bundle.Write(names::WeaponDataFile, file); }

    // The test framework builds a new fixture for each test, so files written by one test are not
    // left in the fixture of another.
    testsupport::AssetBundleFolder bundle;
};

TEST_F(ContentDatabaseLoad, ReadsTheFileOfEachDatabase) {
    bundle.Write(names::TemplateADataFile, DataFileWriter::EmptyOneList());
    bundle.Write(names::ProjectileDataFile, DataFileWriter::EmptyOneList());
    bundle.Write(names::EffectDataFile, DataFileWriter::EmptyOneList());
    DataFileWriter groups;
    groups.List(1).Fields().WriteInt32(0);
    groups.List(0).List(0);
    bundle.Write(names::TemplateBDataFile, groups.Build());
    WriteWeapons(GzipInputStream::Compress(WeaponList({0.5f, 1.5f})));

    // These three get no record reader, which is enough here because their files hold a count of
    // 0.
    TemplateADatabase a;
    ProjectileTemplateDatabase projectiles;
    EffectDatabase effects;
    TemplateBDatabase b(ReadTemplateB);
    WeaponTemplateDatabase weapons(ReadWeapon);
    a.Load();
    projectiles.Load();
    effects.Load();
    b.Load();
    weapons.Load();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(b.Count(0), 1);
    ASSERT_EQ(weapons.Count(), 2);
    EXPECT_EQ(weapons.Get(1).Interval, 1.5f);
    EXPECT_EQ(weapons.MinimumInterval, 0.5f);
    EXPECT_EQ(weapons.MaximumInterval, 1.5f);
    // The databases are still alive at this point, so a count of 0 shows that Load closes its file
    // itself and does not leave that to a destructor.
    EXPECT_EQ(OpenFilesBelow(bundle.Path()), 0);
    // The count sees a file that is open.
    std::ifstream held(bundle.Path() + "/" + names::WeaponDataFile);
    EXPECT_EQ(OpenFilesBelow(bundle.Path()), 1);
}

// Every kind of bad file fails the load with its error, closes the file and leaves the records of
// the last good load in place.
TEST_F(ContentDatabaseLoad, FailuresCloseTheStreamsAndKeepTheRecords) {
    const Bytes good = GzipInputStream::Compress(WeaponList({0.5f, 1.5f, 1.0f}));
    Bytes badSignature = good;
    // A gzip header starts with the bytes 1F 8B, followed by the compression method, which is 8
    // for deflate.
    badSignature[1] = 0x8C;
    Bytes badMethod = good;
    badMethod[2] = 7;
    Bytes corrupt = good;
    // The first bytes of the deflate data: a block type of 3 does not exist.
    corrupt[10] = 0xFF;
    corrupt[11] = 0xFF;
    // Three bytes less cuts into the length field at the very end, while eight less removes the
    // CRC and the length and leaves the compressed data whole.
    const Bytes truncated(good.begin(), good.end() - 3);
    const Bytes noTrailer(good.begin(), good.end() - 8);
    Bytes flippedCrc = good;
    flippedCrc[good.size() - 8] ^= 0x40;
    Bytes flippedLength = good;
    // The last four bytes are the uncompressed length, low byte first. The second byte from the
    // end is its third, so flipping the lowest bit there changes the length by 65536.
    flippedLength[good.size() - 2] ^= 0x01;
    Bytes appended = good;
    appended.push_back(0x1F);
    // The gzip wrapper around this table is intact, and so are both records. The error comes from
    // the check that nothing is left after the last record.
    Bytes recordsLeft = WeaponList({0.5f, 1.5f});
    recordsLeft.push_back(0);
    Bytes negative;
    {
        DataFileWriter writer;
        writer.List(-5);
        negative = writer.Build();
    }
    Bytes shortTable = WeaponList({0.5f, 1.5f});
    // Of the 12 table bytes 10 remain: the count, the first interval and half of the second. The
    // wrapper is built after the cut, so it is intact and the record reader is what fails.
    shortTable.resize(shortTable.size() - 2);

    struct Case {
        const char* name;
        Bytes file;
        // EXPECT_THROW needs its exception type at compile time, so each case carries a function
        // with its own check instead of a value naming the error.
        std::function<void(WeaponTemplateDatabase&)> expectError;
    };
    auto gzipError = [](WeaponTemplateDatabase& db) { EXPECT_THROW(db.Load(), GzipDataError); };
    const Case cases[] = {
        {"bad signature", badSignature, gzipError},
        {"bad method", badMethod, gzipError},
        {"corrupt deflate", corrupt, gzipError},
        {"truncated member", truncated, gzipError},
        {"no trailer", noTrailer, gzipError},
        {"flipped CRC byte", flippedCrc, gzipError},
        {"flipped length byte", flippedLength, gzipError},
        {"bytes after the member", appended, gzipError},
        {"table bytes after the last record", GzipInputStream::Compress(recordsLeft), gzipError},
        {"negative count", negative, [](WeaponTemplateDatabase& db) { EXPECT_THROW(db.Load(), DataFileError); }},
        {"table shorter than its records", GzipInputStream::Compress(shortTable),
         [](WeaponTemplateDatabase& db) { EXPECT_THROW(db.Load(), fw::EndOfDataError); }},
        {"empty file", {}, gzipError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponTemplateDatabase weapons(ReadWeapon);
        // Each case starts from a new database with one good record of 4.0 and then overwrites the
        // same file. That value occurs in none of the bad files, so finding it afterwards proves
        // that the old records survived.
        WriteWeapons(GzipInputStream::Compress(WeaponList({4.0f})));
        weapons.Load();
        WriteWeapons(c.file);
        c.expectError(weapons);
        EXPECT_EQ(OpenFilesBelow(bundle.Path()), 0);
        // ASSERT stops the test here if the count is wrong, before Get(0) could throw.
        ASSERT_EQ(weapons.Count(), 1);
        EXPECT_EQ(weapons.Get(0).Interval, 4.0f);
        EXPECT_EQ(weapons.MinimumInterval, 4.0f);
        EXPECT_EQ(weapons.MaximumInterval, 4.0f);
    }
}

TEST_F(ContentDatabaseLoad, AMissingFileIsNotFound) {
    TemplateBDatabase b;
    // Nothing was written to this test's folder, so opening the file is what fails, and the groups
    // stay as empty as they began.
    EXPECT_THROW(b.Load(), fw::FileNotFoundError);
    EXPECT_EQ(b.Count(0), 0);
}

}  // namespace
}  // namespace game

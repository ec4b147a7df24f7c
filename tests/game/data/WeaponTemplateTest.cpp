/*
 * Takes weapon records through the whole data path: building them in memory, writing them as
 * bytes, reading them back through a WeaponTemplateDatabase and checking what the reader accepts,
 * rejects or derives. The projectile and effect databases have to be filled before a weapon is
 * read, because its references are checked against them. The stream tests exercise writer and
 * reader as a pair, while one test pins the group layout with hand-written bytes. The scaling,
 * cycle-sum and aim tests call a template directly without a stream; the scaling ones also depend
 * on levels held in the shared PlayerProfile. A small test at the end covers the starting state of
 * a FireResult.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/PlayerProfile.h"
#include "game/world/FireResult.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace game {
namespace {

using namespace weapontest;
// The table helper, not the live weapon that actor records hold.
using weapontest::Weapon;

// Weapon records read against databases of their own: four projectiles (1 and 3 with a non-zero
// mode) and three effects.
class WeaponTemplateRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Ids are positions in these lists, so the valid projectiles are 0 to 3 and the valid
        // effects 0 to 2. The boundary cases further down depend on these sizes.
        FillProjectiles(projectiles, {{}, {.mode = 1}, {}, {.mode = 2}});
        FillEffects(effects, 3);
    }

    // Writes the record as a list of one, reads that list and returns a reference into the
    // fixture's database. The next call replaces the list, so finish with one result before asking
    // for another.
    const WeaponTemplate& ReadOne(const WeaponTemplate& record) {
        ReadWeapons(weapons, WeaponPayload({record}));
        return weapons.Get(0);
    }

    // These two are declared before the weapon database because members are built in order and it
    // is constructed from them. It is created while both are still empty and sees the records that
    // SetUp adds later.
    ProjectileTemplateDatabase projectiles;
    EffectDatabase effects;
    WeaponTemplateDatabase weapons{projectiles, effects};
};

// Neighbouring fields of the same type get different values, for example 3, 12 and 40 for the
// three counts, so two fields that trade places in the stream fail the comparison.
TEST_F(WeaponTemplateRead, ReadsEveryFieldOfTheRecordAndItsGroups) {
    WeaponTemplate record;
    record.Name = "twin burst";
    record.CyclePause = 1.5f;
    record.RepeatCount = 3;
    record.Count = 12;
    record.Amount = 40;
    record.Interval = 0.75f;
    record.ActorFlag = true;
    record.EquipSound = 312;
    record.SweepSpeed = 2.5f;
    record.SweepAcceleration = -0.5f;
    record.Oscillate = true;
    record.OscillationArc = 1.25f;
    record.SweepMirrorMode = 4;
    record.SingleTrigger = true;
    record.MuzzlePoints = {{1.5f, -2.0f}, {0.0f, 8.0f}};
    WeaponShotGroup first;
    // An entry is a projectile id and a point index. Projectile 3 goes first so that the derived
    // flag comes out true at the end, and the index -1 shows that a negative point is read as it
    // stands.
    first.Entries = {{3, 1}, {0, -1}};
    first.AimMode = 2;
    first.Delay = 0.2f;
    first.Spread = 0.3f;
    first.OwnerMoveSpeed = -40.0f;
    first.OwnerMoveDuration = 0.1f;
    first.OwnerMoveParameter = 7.0f;
    first.ShakeStrengthLevel = 2;
    first.ShakeDurationLevel = 5;
    first.SoundNumber = 757;
    first.EffectType = 2;
    first.FixedAngle = -1.0f;
    WeaponShotGroup second = Group({2, 2, 2}, 0.4f);
    second.AimMode = 5;
    record.Groups = {first, second};

    const WeaponTemplate& read = ReadOne(record);
    EXPECT_EQ(read.Name, "twin burst");
    // Exact float comparison is right in this test: the 32 bits pass through the stream without
    // arithmetic, so even a value such as 0.2f, which has no exact binary form, returns unchanged.
    EXPECT_EQ(read.CyclePause, 1.5f);
    EXPECT_EQ(read.RepeatCount, 3);
    EXPECT_EQ(read.Count, 12);
    EXPECT_EQ(read.Amount, 40);
    EXPECT_EQ(read.Interval, 0.75f);
    EXPECT_TRUE(read.ActorFlag);
    EXPECT_EQ(read.EquipSound, 312);
    EXPECT_EQ(read.SweepSpeed, 2.5f);
    EXPECT_EQ(read.SweepAcceleration, -0.5f);
    EXPECT_TRUE(read.Oscillate);
    EXPECT_EQ(read.OscillationArc, 1.25f);
    EXPECT_EQ(read.SweepMirrorMode, 4);
    EXPECT_TRUE(read.SingleTrigger);
    EXPECT_EQ(read.MuzzlePoints, record.MuzzlePoints);
    // ASSERT ends the test if the size is wrong, because the indexing below would then run past
    // the vector.
    ASSERT_EQ(read.Groups.size(), 2u);
    const WeaponShotGroup& g = read.Groups[0];
    ASSERT_EQ(g.Entries.size(), 2u);
    EXPECT_EQ(g.Entries[0].ProjectileId, 3);
    EXPECT_EQ(g.Entries[0].PointIndex, 1);
    EXPECT_EQ(g.Entries[1].PointIndex, -1);
    EXPECT_EQ(g.AimMode, 2);
    EXPECT_EQ(g.Delay, 0.2f);
    EXPECT_EQ(g.Spread, 0.3f);
    EXPECT_EQ(g.OwnerMoveSpeed, -40.0f);
    EXPECT_EQ(g.OwnerMoveDuration, 0.1f);
    EXPECT_EQ(g.OwnerMoveParameter, 7.0f);
    EXPECT_EQ(g.ShakeStrengthLevel, 2);
    EXPECT_EQ(g.ShakeDurationLevel, 5);
    EXPECT_EQ(g.SoundNumber, 757);
    EXPECT_EQ(g.EffectType, 2);
    EXPECT_EQ(g.FixedAngle, -1.0f);
    EXPECT_EQ(read.Groups[1].Entries.size(), 3u);
    EXPECT_EQ(read.Groups[1].AimMode, 5);
    // Projectile 3 has a non-zero mode.
    EXPECT_TRUE(read.FirstProjectileFlag);
}

// The group layout by hand: the duration level comes before the strength level, and the dropped
// label sits between the sound and the effect type. Guards the writer as well as the reader.
TEST(WeaponShotGroup, LayoutByHand) {
    // Numbers are little-endian: 0x2C 0x01 0 0 is 0x0000012C, or 300, and 0xFE 0xFF 0xFF 0xFF is
    // -2. The label is a length byte followed by its characters, and the entry list is a count
    // followed by eight bytes per entry.
    const Bytes bytes = {
        5, 0, 0, 0,                // aim mode 5
        0x00, 0x00, 0x80, 0x3F,    // delay 1.0
        0x00, 0x00, 0x00, 0x40,    // spread 2.0
        0x00, 0x00, 0x40, 0x40,    // owner move speed 3.0
        0x00, 0x00, 0x80, 0x40,    // owner move duration 4.0
        0x00, 0x00, 0xA0, 0x40,    // owner move parameter 5.0
        6, 0, 0, 0,                // shake duration level 6
        7, 0, 0, 0,                // shake strength level 7
        0x2C, 0x01, 0, 0,          // sound 300
        2, 'a', 'b',               // the dropped label
        0xFF, 0xFF, 0xFF, 0xFF,    // effect type -1
        0x00, 0x00, 0x00, 0xBF,    // fixed angle -0.5
        1, 0, 0, 0,                // one entry
        9, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,  // projectile 9 from point -2
    };
    WeaponShotGroup group;
    fw::BinaryReader reader(bytes);
    group.Read(reader);
    EXPECT_EQ(group.AimMode, 5);
    EXPECT_EQ(group.Delay, 1.0f);
    EXPECT_EQ(group.Spread, 2.0f);
    EXPECT_EQ(group.OwnerMoveSpeed, 3.0f);
    EXPECT_EQ(group.OwnerMoveDuration, 4.0f);
    EXPECT_EQ(group.OwnerMoveParameter, 5.0f);
    EXPECT_EQ(group.ShakeDurationLevel, 6);
    EXPECT_EQ(group.ShakeStrengthLevel, 7);
    EXPECT_EQ(group.SoundNumber, 300);
    EXPECT_EQ(group.EffectType, -1);
    EXPECT_EQ(group.FixedAngle, -0.5f);
    ASSERT_EQ(group.Entries.size(), 1u);
    EXPECT_EQ(group.Entries[0].ProjectileId, 9);
    EXPECT_EQ(group.Entries[0].PointIndex, -2);

    // The group does not keep the label, so the writer is handed "ab" again. Only with the same
    // label can the output equal the input byte for byte.
    Bytes written;
    fw::BinaryWriter writer(written);
    testsupport::WeaponTemplateWriter::WriteGroup(writer, group, "ab");
    EXPECT_EQ(written, bytes);
}

// The reader replaces an empty group list with one default group, and an empty entry list with one
// entry of projectile 0 from point 0. A record that has been read therefore has a first group with
// a first entry, even if its stream had neither.
TEST_F(WeaponTemplateRead, NoGroupsOrNoEntriesReadAsOneDefault) {
    WeaponTemplate noGroups = Weapon({});
    noGroups.Name = "bare";
    const WeaponTemplate& bare = ReadOne(noGroups);
    ASSERT_EQ(bare.Groups.size(), 1u);
    const WeaponShotGroup& group = bare.Groups[0];
    ASSERT_EQ(group.Entries.size(), 1u);
    EXPECT_EQ(group.Entries[0].ProjectileId, 0);
    EXPECT_EQ(group.Entries[0].PointIndex, 0);
    EXPECT_EQ(group.EffectType, -1);
    EXPECT_EQ(group.AimMode, 0);
    EXPECT_EQ(group.Delay, 0.0f);
    // The default entry names projectile 0, whose mode is zero, so the derived flag stays false.
    EXPECT_FALSE(bare.FirstProjectileFlag);

    WeaponShotGroup empty;
    // Only the missing entries may be filled in. Effect type 1 differs from the default -1, so it
    // would be lost if the reader replaced the whole group.
    empty.EffectType = 1;
    const WeaponTemplate& read = ReadOne(Weapon({empty, Group({1})}));
    ASSERT_EQ(read.Groups[0].Entries.size(), 1u);
    EXPECT_EQ(read.Groups[0].Entries[0].ProjectileId, 0);
    EXPECT_EQ(read.Groups[0].Entries[0].PointIndex, 0);
    EXPECT_EQ(read.Groups[0].EffectType, 1);
    // The flag looks at the first group's first entry only (projectile 0 here, not 1).
    EXPECT_FALSE(read.FirstProjectileFlag);
    // With projectile 1 in front the flag is set, and projectile 0 behind it does not clear it
    // again.
    EXPECT_TRUE(ReadOne(Weapon({Group({1, 0})})).FirstProjectileFlag);
}

// Every projectile id and effect type is checked when the record is read: the rules that fire and
// show them index their databases as they stand.
TEST_F(WeaponTemplateRead, BadReferencesAndCountsAreFormatErrors) {
    // The tested effect sits in the second group behind a valid first one, so a check that looked
    // at the first group alone would let the bad values through.
    const auto withEffect = [](std::int32_t effect) {
        WeaponShotGroup group = Group({0});
        group.EffectType = effect;
        return Weapon({Group({1}), group});
    };
    struct Case {
        std::string name;
        WeaponTemplate record;
        bool valid;
    };
    // Each range is tried on both sides of its limits: projectile 3 passes and 4 fails, effect 2
    // passes and 3 fails. The lower limits differ, since effect -1 is accepted while projectile -1
    // is not.
    const std::vector<Case> cases = {
        {"projectiles 0 and 3", Weapon({Group({0}), Group({3, 0})}), true},
        {"negative projectile", Weapon({Group({0}), Group({1, -1})}), false},
        {"projectile past the end", Weapon({Group({4})}), false},
        {"effect -1", withEffect(-1), true},
        {"last effect", withEffect(2), true},
        {"effect -2", withEffect(-2), false},
        {"effect past the end", withEffect(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case keeps the counts independent: 1 after a good read, 0
        // after a rejected one.
        WeaponTemplateDatabase database(projectiles, effects);
        if (c.valid) {
            EXPECT_NO_THROW(ReadWeapons(database, WeaponPayload({c.record})));
            EXPECT_EQ(database.Count(), 1);
        } else {
            EXPECT_THROW(ReadWeapons(database, WeaponPayload({c.record})), DataFileError);
            EXPECT_EQ(database.Count(), 0);
        }
    }
    // No projectile database at all: even the default entry names nothing.
    ProjectileTemplateDatabase none;
    WeaponTemplateDatabase unbacked(none, effects);
    // The record has no groups, so the reader supplies the default entry for projectile 0. That id
    // goes through the same check as a stored one and fails against an empty database.
    EXPECT_THROW(ReadWeapons(unbacked, WeaponPayload({Weapon({})})), DataFileError);
}

TEST_F(WeaponTemplateRead, NegativeCountsAndEarlyEndsFail) {
    const Bytes whole = WeaponPayload({Weapon({Group({0, 1}), Group({2})})});
    // Offsets of the counts in the stream: after the list's count, the name "weapon" (1 + 6 bytes)
    // and fields 2-15 (51 bytes with the 8-byte label "dropped") come first.
    const std::size_t pointCount = 4 + 7 + 51;
    // The weapon has no muzzle points, so its point list is nothing but the four-byte count and
    // the group count follows at once: offset 62 for the first, 66 for the second.
    const std::size_t groupCount = pointCount + 4;
    // The first group: 36 bytes of values, the 8-byte label "dropped", effect and angle.
    const std::size_t entryCount = groupCount + 4 + 36 + 8 + 8;
    // Returns a copy with the count at the given offset set to four 0xFF bytes, which read as -1.
    // The original stays intact for the shorter cuts and the good read at the end.
    const auto patched = [&whole](std::size_t at) {
        Bytes bytes = whole;
        bytes[at] = 0xFF;
        bytes[at + 1] = 0xFF;
        bytes[at + 2] = 0xFF;
        bytes[at + 3] = 0xFF;
        return bytes;
    };
    // Ties the offsets to the real stream before they are used: there are two groups and the first
    // has two entries. If the layout moved, the patches would hit other fields, and this stops the
    // test first.
    ASSERT_EQ(whole[groupCount], 2);
    ASSERT_EQ(whole[entryCount], 2);
    for (const std::size_t at : {pointCount, groupCount, entryCount}) {
        SCOPED_TRACE(at);
        EXPECT_THROW(ReadWeapons(weapons, patched(at)), DataFileError);
    }
    // The cuts fall right after the list's count, before the point count, before the first group
    // and one byte short of the end. Running out of bytes has to surface as the reader's own
    // exception, not as a format error.
    for (const std::size_t length : {std::size_t{4}, pointCount, groupCount + 4, whole.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(ReadWeapons(weapons, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))),
                     fw::EndOfDataError);
    }
    // None of the seven failed reads may leave a record behind, and the same database must still
    // accept a good list afterwards.
    EXPECT_EQ(weapons.Count(), 0);
    ReadWeapons(weapons, whole);
    EXPECT_EQ(weapons.Count(), 1);
}

// The upgrade levels are the profile's; each test leaves them at 0.
class WeaponTemplateScaling : public ::testing::Test {
protected:
    // The profile is shared by the whole process, so levels left standing would change the scaled
    // values that later tests see.
    void TearDown() override { SetLevels(0, 0); }
    // The first level drives the count and the amount, the second the interval.
    static void SetLevels(std::int32_t power, std::int32_t rate) {
        PlayerProfile::Instance().StatLevel1 = power;
        PlayerProfile::Instance().StatLevel2 = rate;
    }
};

// The raise is a tenth of the base times the level. It is rounded on its own and then added: 5 at
// level 3 gives 5 + 2 = 7, whereas rounding the sum 6.5 to even would give 6. The count is then
// held to at most 26, while the amount has no such limit.
TEST_F(WeaponTemplateScaling, CountAndAmountRiseByATenthPerLevelRoundedHalfToEven) {
    struct Case {
        std::int32_t base;
        std::int32_t level;
        std::int32_t count;
        std::int32_t amount;
    };
    // Count and amount share one base in each row, so a row where they differ shows the limit at
    // work: 40 at level 5 is raised by 20, which gives an amount of 60 but a count of 26. A
    // negative base moves away from zero, -10 to -12 at level 2.
    const std::vector<Case> cases = {
        {30, 0, 26, 30},   // the count's limit holds at level 0 too
        {10, 3, 13, 13},
        {5, 1, 5, 5},      // 0.5 rounds to 0
        {5, 3, 7, 7},      // 1.5 rounds to 2
        {25, 1, 26, 27},   // 2.5 rounds to 2; then the count's limit
        {15, 1, 17, 17},   // 1.5 rounds to 2 (the single-precision 0.1 times 15 rounds to 1.5)
        {40, 5, 26, 60},
        {0, 9, 0, 0},
        {-10, 2, -12, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " at level " + std::to_string(c.level));
        SetLevels(c.level, 0);
        WeaponTemplate record;
        record.Count = c.base;
        record.Amount = c.base;
        EXPECT_EQ(record.GetScaledCount(), c.count);
        EXPECT_EQ(record.GetScaledAmount(), c.amount);
    }
    // A raise past the 32-bit range wraps as the addition of two 32-bit values does.
    SetLevels(10, 0);
    WeaponTemplate huge;
    huge.Amount = 2000000000;
    // At level 10 the raise equals the base, and 4000000000 does not fit in 32 signed bits.
    // Wrapped it is -294967296, the value that the cast of the unsigned constant gives.
    EXPECT_EQ(huge.GetScaledAmount(), static_cast<std::int32_t>(4000000000u));
}

// The factor is 1 - 0.05 times the level, so a base of 0.5 becomes 0.25 at level 10. A negative
// level counts as 0, as the row for -3 shows.
TEST_F(WeaponTemplateScaling, IntervalShrinksByFivePercentPerRateLevelWithoutABound) {
    struct Case {
        std::int32_t level;
        float interval;
    };
    // At level 20 the exact result would be zero, but single precision leaves a tiny value just
    // below it. The sign is therefore checked separately: from level 20 on, a caller receives a
    // negative interval for a positive base.
    const std::vector<Case> cases = {
        {-3, 0.5f}, {0, 0.5f}, {1, 0.47499999f}, {2, 0.44999999f}, {10, 0.25f}, {20, -7.4505806e-9f}, {30, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevels(0, c.level);
        WeaponTemplate record;
        record.Interval = 0.5f;
        EXPECT_FLOAT_EQ(record.GetScaledInterval(), c.interval);
        EXPECT_EQ(record.GetScaledInterval() < 0.0f, c.level >= 20);
    }
}

// The rate is the number of entries in all groups, counted once, divided by the length of the
// cycle, which is the sum of the delays plus the pause. It is derived while the record is read, so
// every case has to go through ReadOne.
TEST_F(WeaponTemplateRead, ShotsPerSecondOverOneCycle) {
    struct Case {
        std::string name;
        float cyclePause;
        std::int32_t repeats;
        std::vector<WeaponShotGroup> groups;
        float expected;
    };
    // Close to the largest float, about 3.4e38, so adding it a second time already overflows to
    // infinity.
    const float huge = 3.0e38f;
    // A cycle of length zero falls back to the groups' delays. If the first delay is 0, a quarter
    // of a second is used and the second group's 5.0 is ignored: two shots give 8. Otherwise the
    // delays are added up, so three shots over 0.5 + 0.5 give 3. An infinite length yields 0.25,
    // not the 0 that a plain division would give.
    const std::vector<Case> cases = {
        // (0.2 + 0.3) + (0.1 + 0.2 + 0.3) + 1 = 2.0999999, three shots.
        {"cycle of two passes", 1.0f, 2, {Group({0}, 0.1f), Group({0}, 0.2f), Group({0}, 0.3f)}, 1.4285715f},
        {"no repeats: the pause alone", 2.0f, 0, {Group({0}, 0.1f)}, 0.5f},
        {"one pass skips the first delay", 0.5f, 1, {Group({0}, 9.0f), Group({0, 0}, 0.5f)}, 3.0f},
        {"first delay 0: a quarter second", 0.0f, 0, {Group({0}, 0.0f), Group({0}, 5.0f)}, 8.0f},
        {"sum of the delays", 0.0f, 0, {Group({0}, 0.5f), Group({0, 0}, 0.5f)}, 3.0f},
        {"negative length: the shot count", 0.0f, 0, {Group({0, 0}, -1.0f)}, 2.0f},
        {"default group", 0.0f, 0, {}, 4.0f},
        // Lengths that overflow or absorb every further pass end the sum early with the same result.
        {"infinite length", 1.0f, std::numeric_limits<std::int32_t>::max(), {Group({0}, huge)}, 0.25f},
        {"absorbed passes", 1.0f, std::numeric_limits<std::int32_t>::max(), {Group({0}, 1.0f)}, 1.0f / 16777216.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponTemplate record = Weapon(c.groups);
        record.CyclePause = c.cyclePause;
        record.RepeatCount = c.repeats;
        // The comparison is exact, so the order of the float additions matters: 3 over 2.0999999
        // is 1.4285715, and adding the delays in another order could end on a neighbouring float.
        EXPECT_EQ(ReadOne(record).ShotsPerSecond, c.expected);
    }
}

// The cycle's delays one float addition at a time, as the sum is defined.
float PlainCycleSum(const std::vector<WeaponShotGroup>& groups, std::int32_t repeats) {
    float sum = 0.0f;
    // Without at least one pass no delay counts, not even those of the later groups.
    if (repeats < 1) {
        return sum;
    }
    // The first pass leaves out the first group's delay, while later passes include it. Delays of
    // 0.1, 0.2 and 0.3 over two passes add up to 0.5 + 0.6.
    for (std::size_t j = 1; j < groups.size(); ++j) {
        sum += groups[j].Delay;
    }
    // The additions have to stay separate and in this order. Multiplying the sum of one pass by
    // the number of passes rounds differently, and this function is the reference for the faster
    // sum.
    for (std::int32_t k = 1; k < repeats; ++k) {
        for (const WeaponShotGroup& group : groups) {
            sum += group.Delay;
        }
    }
    return sum;
}

// Long cycles are summed in runs of passes; the result must be the same float to the bit, also where
// delays round to ties, sums pass through the subnormals and across zero, and delays cancel.
TEST(WeaponTemplateCycle, SumMatchesOneAdditionAtATime) {
    // The fixed seed makes the engine repeat its numbers on each run, so a failing case can be
    // reproduced with the same standard library.
    std::mt19937 random(20261217);
    const auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto integer = [&random](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
    for (std::int32_t c = 0; c < 400; ++c) {
        const std::int32_t kind = c % 6;
        const std::int32_t n = integer(1, 4);
        std::vector<WeaponShotGroup> groups;
        for (std::int32_t j = 0; j < n; ++j) {
            float delay = 0.0f;
            // The kinds are ordinary fractions; multiples of 2^-12; multiples of 2^-149, the
            // smallest subnormal; a large delay followed by tiny ones near the spacing of floats
            // around 1000, about 6e-5; mostly negative delays; and a positive delay with small
            // negative ones that can cancel it, as 2^-10 and two of -2^-11 do.
            switch (kind) {
                case 0: delay = uniform(0.0f, 1.0f); break;
                case 1: delay = std::ldexp(static_cast<float>(integer(-8, 64)), -12); break;
                case 2: delay = std::ldexp(static_cast<float>(integer(-3, 20)), -149); break;
                case 3: delay = j == 0 ? 1000.0f : uniform(0.0f, 1.0e-4f); break;
                case 4: delay = uniform(-1.0f, 0.2f); break;
                default: delay = j == 0 ? std::ldexp(static_cast<float>(integer(1, 4)), -10) : -std::ldexp(1.0f, -integer(11, 14)); break;
            }
            groups.push_back(Group({0}, delay));
        }
        // The reference performs each addition, so the number of passes is kept to what a plain
        // loop can do 400 times.
        const std::int32_t repeats = integer(1, 30000);
        const float fast = WeaponTemplate::CycleDelaySum(groups, repeats);
        const float plain = PlainCycleSum(groups, repeats);
        // Comparing bits instead of values also tells 0.0 from -0.0, which == treats as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(plain))
            << "case " << c << ": " << fast << " against " << plain << " after " << repeats << " passes";
    }
    // The largest repeat counts end at once wherever the sum goes.
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // At 2^24 = 16777216 neighbouring floats are 2 apart. Adding 1 lands halfway and rounds to
    // even, back to the same value, so the remaining passes change nothing.
    EXPECT_EQ(WeaponTemplate::CycleDelaySum(std::vector<WeaponShotGroup>{Group({0}, 1.0f)}, most), 16777216.0f);
    // The negative side stalls at the same magnitude. Between 2^23 and 2^24 the spacing is 1, so
    // -0.75 rounds to a full step; at -2^24 it is less than half the spacing and is lost. The
    // 1.0e-30 is too small to alter the sum.
    EXPECT_EQ(WeaponTemplate::CycleDelaySum(std::vector<WeaponShotGroup>{Group({0}, -0.75f), Group({0}, 1.0e-30f)}, most),
              -16777216.0f);
    // A delay of 1e32 would stall only near 2^24 times itself, about 1.7e39. That is beyond the
    // largest float, so the sum reaches infinity first.
    EXPECT_TRUE(std::isinf(WeaponTemplate::CycleDelaySum(std::vector<WeaponShotGroup>{Group({0}, 1.0e32f)}, most)));
    EXPECT_TRUE(std::isnan(WeaponTemplate::CycleDelaySum(
        std::vector<WeaponShotGroup>{Group({0}, 1.0f), Group({0}, std::numeric_limits<float>::quiet_NaN())}, most)));
    // Without groups a pass adds nothing, so even the largest repeat count must return zero.
    EXPECT_EQ(WeaponTemplate::CycleDelaySum({}, most), 0.0f);
}

TEST(WeaponTemplateAim, DirectionByAimMode) {
    constexpr float halfPi = 1.5707964f;
    struct Case {
        std::string name;
        std::int32_t mode;
        float fixedAngle;
        std::int32_t point;
        fw::Vec2f facing;
        fw::Vec2f expected;
    };
    const fw::Vec2f up(0.0f, 2.0f);
    // The mode selects the source of the direction, which is then brought to length 1: facing (0,
    // 2) gives (0, 1) and point (3, 4) gives (0.6, 0.8). Turned by that facing, point (1, 0)
    // becomes (0, 1). An index outside the two points gives zero even in mode 0, whose direction
    // does not come from the point.
    const std::vector<Case> cases = {
        {"facing", 0, 0.0f, 0, up, {0.0f, 1.0f}},
        {"zero facing stays zero", 0, 0.0f, 0, fw::Vec2f::Zero, fw::Vec2f::Zero},
        {"point turned by the facing", 1, 0.0f, 1, up, {0.0f, 1.0f}},
        // From the turned point (0, 1) towards the target (10, 1).
        {"towards the target", 2, 0.0f, 1, up, {1.0f, 0.0f}},
        {"point", 3, 0.0f, 0, up, {0.6f, 0.8f}},
        {"none", 4, 0.0f, 0, up, fw::Vec2f::Zero},
        {"fixed angle 0", 5, 0.0f, 0, {-1.0f, 0.0f}, {1.0f, 0.0f}},
        {"fixed angle pi/2", 5, halfPi, 0, {-1.0f, 0.0f}, {0.0f, 1.0f}},
        {"unknown mode", 6, 0.0f, 0, up, fw::Vec2f::Zero},
        {"point past the end", 0, 0.0f, 2, up, fw::Vec2f::Zero},
        {"negative point", 3, 0.0f, -1, up, fw::Vec2f::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponTemplate record = Weapon({Group({0})});
        record.MuzzlePoints = {{3.0f, 4.0f}, {1.0f, 0.0f}};
        record.Groups[0].AimMode = c.mode;
        record.Groups[0].FixedAngle = c.fixedAngle;
        const fw::Vec2f d = record.GetAimDirection(c.point, c.facing, {10.0f, 1.0f}, {0.0f, 0.0f});
        // A tolerance is needed because the float nearest to pi/2 does not have a cosine of
        // exactly zero.
        EXPECT_NEAR(d.X, c.expected.X, 1e-6f);
        EXPECT_NEAR(d.Y, c.expected.Y, 1e-6f);
    }
    WeaponTemplate point = Weapon({Group({0})});
    point.MuzzlePoints = {{3.0f, 4.0f}};
    point.Groups[0].AimMode = 3;
    // Mode 3 depends on the point alone, so default values for the other arguments do not change
    // the result.
    EXPECT_EQ(point.GetAimDirection(0, {}, {}, {}), fw::Vec2f(0.6f, 0.8f));
    // Only the first group's mode counts, and a template without groups aims nowhere.
    point.Groups.insert(point.Groups.begin(), Group({0}));
    point.Groups[0].AimMode = 4;
    EXPECT_EQ(point.GetAimDirection(0, {1.0f, 0.0f}, {}, {}), fw::Vec2f::Zero);
    point.Groups.clear();
    EXPECT_EQ(point.GetAimDirection(0, {1.0f, 0.0f}, {}, {}), fw::Vec2f::Zero);
}

// The constructor that takes a state must leave the other members as None has them, so that state
// 0 equals None.
TEST(FireResult, StartsFromNothingFired) {
    const FireResult none = FireResult::None;
    EXPECT_EQ(none.state, 0);
    EXPECT_EQ(none.groupValues, (std::array<float, 3>{}));
    EXPECT_EQ(none.firstDirection, fw::Vec2f::Zero);
    EXPECT_FALSE(none.sequenceStart);
    const FireResult fired(2);
    EXPECT_EQ(fired.state, 2);
    EXPECT_EQ(fired.groupValues, none.groupValues);
    EXPECT_EQ(fired.firstDirection, fw::Vec2f::Zero);
    EXPECT_FALSE(fired.sequenceStart);
    // The checks above found the other members equal, so this inequality rests on the state alone.
    EXPECT_NE(fired, none);
    EXPECT_EQ(FireResult(0), none);
}

}  // namespace
}  // namespace game

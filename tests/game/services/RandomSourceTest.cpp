/*
 * Checks the TinyMt32Generator random number generator and RandomSource, which draws through one.
 * Fixed tables pin the exact sequence, while the other tests compare two generators started from
 * the same seed, where equal State() values show that both consumed the same number of steps. That
 * step count matters as much as the returned values, because one extra or missing step shifts
 * everything drawn later. Further tests cover bounds, float rounding, seeding, checkpoints and the
 * saved byte form. The platform seed override is static state, so the test that sets it must also
 * clear it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"

namespace game {
namespace {

using Words = TinyMt32Generator::StateWords;

// Output of tools/random_known_answers.py, an independent transcription of the generator: the state
// after construction, the first eight draws of Next, and one NextBelow per bound of Bounds from a
// fresh generator.
constexpr std::array<std::int32_t, 10> Bounds{1, 2, 3, 7, 10, 100, 1000, 65536, 2147483647, 0};

// One row per seed. The entries of below line up with Bounds by position and come from consecutive
// draws on one generator, so reordering Bounds or inserting into it changes the later results as
// well and needs newly generated rows.
struct KnownAnswers {
    std::int32_t seed;
    Words state;
    std::array<std::int32_t, 8> next;
    std::array<std::int32_t, 10> below;
};

// clang-format off
const KnownAnswers Answers[] = {
{0, {0xe4a2529du, 0x65a74ed2u, 0xa0ae7e30u, 0x7485f7d1u}, {700341455, 134201358, 507396930, 589739090, 347153175, 72833163, 157434872, 227162214}, {0, 0, 1, 4, 5, 63, 694, 14436, 640941624, 0}},
{1, {0xed2c931du, 0xeff8612du, 0x4f88b9c3u, 0xcb455649u}, {479492068, 731530177, 654312531, 198067868, 435816916, 389092500, 980283098, 1060515093}, {0, 1, 2, 4, 2, 78, 454, 11543, 161302642, 0}},
{5489, {0x68e4e7c7u, 0xc9da719u, 0xdbdc3a57u, 0x3800deb9u}, {951969236, 937255073, 905436968, 560190418, 859223914, 736049341, 331058818, 839807774}, {0, 1, 1, 5, 0, 19, 818, 29470, 1359836754, 0}},
{1073741821, {0x5e626e8du, 0x308a2a8cu, 0xa2605e45u, 0x29d0a403u}, {63117111, 371864360, 254568264, 298417585, 560584184, 214325366, 799396988, 110048651}, {0, 0, 2, 6, 2, 88, 166, 13705, 497005852, 0}},
{2147483647, {0xd52fb5f0u, 0x74586321u, 0x1fcfa1acu, 0xa03c79fau}, {477417126, 938100755, 679116179, 488159038, 516775387, 933593857, 387072676, 78014374}, {0, 1, 2, 2, 5, 79, 498, 26534, 47017483, 0}},
};

// States from which the next draw of Next gives the value (same script).
struct StateGiving {
    std::int32_t value;
    Words state;
};
// These sit around the point where a float rounds up to 2^30 = 1073741824. Floats just below that
// are 64 apart, so 1073741792 lies exactly halfway between 1073741760 and 1073741824 and the tie
// goes up to the latter, giving 1. One less, 1073741791, rounds down and stays below 1.
const StateGiving TopOfRange[] = {
{1073741821, {0xb8cdd42u, 0x3c6ef372u, 0x85646f3cu, 0xe8077bbfu}},
{1073741792, {0x50d1e55u, 0x9e3779b9u, 0xc2b2ae35u, 0xd577db39u}},
{1073741791, {0xb8ca542u, 0x3c6ef372u, 0x85646f3cu, 0xe807f3bfu}},
};
// clang-format on

std::vector<std::uint8_t> SavedBytes(std::int32_t seed, const Words& state) {
    // Mirrors the layout that Save writes, the seed and then the four state words, 20 bytes in
    // all. Writing it out separately lets a test compare Save's output with it.
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    writer.WriteInt32(seed);
    for (const std::uint32_t word : state) {
        writer.WriteUInt32(word);
    }
    return bytes;
}

// Puts the generator into a chosen state by way of Load. The seed becomes 7 as well, which has no
// bearing on the draws that follow from the state.
void LoadState(TinyMt32Generator& generator, const Words& state) {
    const std::vector<std::uint8_t> bytes = SavedBytes(7, state);
    fw::BinaryReader reader(bytes);
    generator.Load(reader);
}

TEST(TinyMt32Generator, MatchesTheIndependentTranscription) {
    for (const KnownAnswers& answers : Answers) {
        SCOPED_TRACE(answers.seed);
        TinyMt32Generator generator(answers.seed);
        EXPECT_EQ(generator.Seed(), answers.seed);
        EXPECT_EQ(generator.State(), answers.state);
        for (const std::int32_t expected : answers.next) {
            EXPECT_EQ(generator.Next(), expected);
        }

        // Starts again from the seed, since the generator above has already moved on by eight
        // draws.
        TinyMt32Generator below(answers.seed);
        for (std::size_t i = 0; i < Bounds.size(); ++i) {
            EXPECT_EQ(below.NextBelow(Bounds[i]), answers.below[i]) << "bound " << Bounds[i];
        }
    }
}

// The source draws from its generator exactly as the generator does, and its float and bool follow
// the integer draw.
TEST(RandomSource, DrawsFromItsGenerator) {
    RandomSource source(5489);
    TinyMt32Generator reference(5489);
    EXPECT_EQ(source.Next(), reference.Next());
    EXPECT_EQ(source.NextBelow(1000), reference.NextBelow(1000));
    // The upper end is exclusive, so the range from -50 to 50 is a NextBelow(100) shifted by -50
    // and takes a single draw.
    EXPECT_EQ(source.NextInRange(-50, 50), -50 + reference.NextBelow(100));
    const std::int32_t next = reference.Next();
    EXPECT_EQ(source.NextFloat(), static_cast<float>(next) / 1073741824.0f);
    // The comparison includes one half and is made on the rounded float, so draws up to 536870944
    // count as true: that one is halfway between two floats and rounds down to 536870912, exactly
    // half of 2^30.
    EXPECT_EQ(source.NextBool(), static_cast<float>(reference.Next()) / 1073741824.0f <= 0.5f);
    // Equal states at the end show that none of the calls above took more or fewer steps than its
    // counterpart.
    EXPECT_EQ(source.Generator().State(), reference.State());
}

TEST(RandomSource, NegativeSeedTakesAPlatformDrawInRange) {
    for (int i = 0; i < 16; ++i) {
        // A negative seed asks for a platform draw, which can differ every time, so the test
        // repeats it and checks the range: 0 is allowed, Modulus is not.
        const TinyMt32Generator generator(-1);
        EXPECT_GE(generator.Seed(), 0);
        EXPECT_LT(generator.Seed(), TinyMt32Generator::Modulus);
    }
    const RandomSource& instance = RandomSource::Instance();
    EXPECT_EQ(&instance, &RandomSource::Instance());
}

// The test hook replaces the platform draw only for negative seeds, and lets go again.
TEST(RandomSource, PlatformSeedOverrideMakesUnseededGeneratorsRepeatable) {
    TinyMt32Generator::SetPlatformSeedOverride(1234);
    const TinyMt32Generator first(-1);
    // A different negative seed must give the same state as -1, since the override replaces the
    // seed and nothing of the negative value may remain.
    const TinyMt32Generator second(-7);
    const TinyMt32Generator explicitSeed(99);
    // Lifted before the checks, because the override is shared by the whole process and would
    // otherwise make later generators with a negative seed repeat too.
    TinyMt32Generator::SetPlatformSeedOverride(std::nullopt);
    EXPECT_EQ(first.Seed(), 1234);
    EXPECT_EQ(first.State(), second.State());
    EXPECT_EQ(first.State(), TinyMt32Generator(1234).State());
    EXPECT_EQ(explicitSeed.Seed(), 99);
    // A negative override is no override.
    TinyMt32Generator::SetPlatformSeedOverride(-5);
    const TinyMt32Generator drawn(-1);
    EXPECT_GE(drawn.Seed(), 0);
    TinyMt32Generator::SetPlatformSeedOverride(std::nullopt);
}

// The 30 largest results of Next round to exactly 1 as floats; NextDouble stays below 1.
TEST(TinyMt32Generator, FloatReachesOneAtTheTopOfTheRange) {
    for (const StateGiving& top : TopOfRange) {
        SCOPED_TRACE(top.value);
        TinyMt32Generator generator(0);
        LoadState(generator, top.state);
        // LoadState leaves the checkpoint alone, so it has to be saved here. Restoring it before
        // each further call makes Next, NextFloat and NextDouble all work from the same state;
        // otherwise the later two would use the draws after it.
        generator.SaveCheckpoint();
        EXPECT_EQ(generator.Next(), top.value);
        generator.RestoreCheckpoint();
        const float f = generator.NextFloat();
        generator.RestoreCheckpoint();
        const double d = generator.NextDouble();
        // A double holds a draw of this size exactly, so the division cannot round up to 1 as it
        // does for float.
        EXPECT_LT(d, 1.0);
        if (top.value >= (1 << 30) - 32) {
            EXPECT_EQ(f, 1.0f);
        } else {
            EXPECT_LT(f, 1.0f);
        }
    }
}

// An empty range has a fixed answer, 0 or the lower end, yet still moves the state by one step.
// Returning early without that step would shift all later draws.
TEST(TinyMt32Generator, DegenerateBoundsStillConsumeAStep) {
    TinyMt32Generator generator(1);
    TinyMt32Generator reference(1);
    EXPECT_EQ(generator.NextBelow(0), 0);
    reference.NextState();
    EXPECT_EQ(generator.State(), reference.State());
    EXPECT_EQ(generator.NextInRange(5, 5), 5);
    reference.NextState();
    EXPECT_EQ(generator.State(), reference.State());
    EXPECT_EQ(generator.Next(), reference.Next());
}

// A negative bound (also max below min) is refused before the state moves.
TEST(TinyMt32Generator, NegativeBoundIsRefusedWithoutAStep) {
    // The range from 10 to 3 has a width of -7 and so is refused like a negative bound. The state
    // is compared after both calls, to show that the check comes before the step.
    TinyMt32Generator generator(1);
    const Words before = generator.State();
    EXPECT_THROW(generator.NextBelow(-1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(generator.NextInRange(10, 3), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(generator.State(), before);
}

TEST(TinyMt32Generator, NextInRangeCoversItsBounds) {
    TinyMt32Generator generator(5489);
    // Counts how often -2, -1, 0 and 1 appear, stored at index value + 2. An even spread gives
    // about 100 each, so more than 50 is a loose demand, and the fixed seed makes the result
    // repeatable.
    std::array<int, 4> seen{};
    for (int i = 0; i < 400; ++i) {
        const std::int32_t value = generator.NextInRange(-2, 2);
        // ASSERT ends the test at once, which matters because the value is used as an array index
        // two lines further on.
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 2);
        ++seen[static_cast<std::size_t>(value + 2)];
    }
    for (const int count : seen) {
        EXPECT_GT(count, 50);
    }
}

// The result lies from 0 up to the divisor, unlike C++'s %, which keeps the sign of the dividend:
// -7 % 3 is -1, and adding 3 gives 2. INT32_MIN with -1 has a row of its own because the plain %
// overflows there.
TEST(TinyMt32Generator, PositiveModulo) {
    struct Case {
        std::int32_t a, n, expected;
    };
    const Case cases[] = {
        {7, 3, 1},          {-7, 3, 2},
        {-6, 3, 0},         {0, 5, 0},
        {INT32_MIN, 3, 1},  {INT32_MAX, TinyMt32Generator::Modulus, 3},
        {INT32_MIN, -1, 0}, {-1, INT32_MAX, INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TinyMt32Generator::PositiveModulo(c.a, c.n), c.expected) << c.a << " mod " << c.n;
    }
    EXPECT_THROW(TinyMt32Generator::PositiveModulo(5, 0), fw::DivisionByZeroError);
}

TEST(TinyMt32Generator, SaveAndLoadContinueTheSequence) {
    TinyMt32Generator generator(1073741821);
    // Moves away from the freshly seeded state, so that a Load which merely seeded again from the
    // saved seed would not pass.
    generator.Skip(17);
    generator.SaveCheckpoint();
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    generator.Save(writer);
    EXPECT_EQ(bytes, SavedBytes(1073741821, generator.State()));

    TinyMt32Generator restored(0);
    fw::BinaryReader reader(bytes);
    restored.Load(reader);
    EXPECT_EQ(restored.Seed(), 1073741821);
    for (int i = 0; i < 100; ++i) {
        // The bound changes with every draw, and both generators must still agree for 100 of them,
        // which shows that the full state was restored and not just enough for the next value.
        ASSERT_EQ(restored.NextBelow(1000 + i), generator.NextBelow(1000 + i));
    }
    // The checkpoint is not part of the saved bytes: restoring one on the loaded generator goes back
    // to its own (construction-time) checkpoint, the zero state.
    restored.RestoreCheckpoint();
    EXPECT_EQ(restored.State(), Words{});
}

TEST(TinyMt32Generator, TruncatedLoadChangesNothing) {
    TinyMt32Generator source(5);
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    source.Save(writer);
    // With one byte missing, the seed and three words can still be read and the last word cannot.
    // Load must therefore read everything before it stores anything, or the target would be left
    // with a mixture of two generators.
    bytes.resize(TinyMt32Generator::SavedBytes - 1);

    TinyMt32Generator target(9);
    const Words before = target.State();
    fw::BinaryReader reader(bytes);
    EXPECT_THROW(target.Load(reader), fw::EndOfDataError);
    EXPECT_EQ(target.Seed(), 9);
    EXPECT_EQ(target.State(), before);
}

TEST(TinyMt32Generator, SkipEqualsThatManyDraws) {
    // Skip(n) must leave the same state as n calls of Next, including n = 0, where nothing moves.
    for (const std::int32_t n : {0, 1, 9, 1000}) {
        TinyMt32Generator skipped(3);
        TinyMt32Generator drawn(3);
        skipped.Skip(n);
        for (std::int32_t i = 0; i < n; ++i) {
            drawn.Next();
        }
        EXPECT_EQ(skipped.State(), drawn.State()) << n;
    }
    TinyMt32Generator negative(3);
    const Words before = negative.State();
    // A negative count is accepted and does nothing: it neither throws nor steps backwards.
    negative.Skip(-4);
    EXPECT_EQ(negative.State(), before);
}

// Init with extra steps is the constructor's seeding followed by that many more steps.
TEST(TinyMt32Generator, InitRunsTheWarmUpPlusExtraSteps) {
    TinyMt32Generator reseeded(42);
    // Moves the state first, so the comparison shows that Init starts over from the seed and does
    // not continue from where the generator stood.
    reseeded.Next();
    reseeded.Init(3);
    TinyMt32Generator reference(42);
    reference.Skip(3);
    EXPECT_EQ(reseeded.State(), reference.State());
}

}  // namespace
}  // namespace game

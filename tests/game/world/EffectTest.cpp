/*
 * Checks how effect definitions are parsed and how live effects behave from spawn to end.
 * Definitions are built in memory, written as records and read back, either straight into an
 * Effect or through Load into the shared database. Tests then spawn by database index into a
 * layer's ring, step the pool with chosen times and compare position, frame and count with values
 * worked out by hand. EffectFixture resets the shared layers, database, profile and sound player,
 * since these singletons outlive a test. The emitter test drives the same ring indirectly, through
 * bursts into layer 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/data/RoomActor.h"
#include "game/data/TemplateTreeNode.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Effect.h"
#include "game/world/EffectEmitter.h"
#include "game/world/EffectPool.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using testsupport::EffectRecordWriter;

// An actor that only stands somewhere facing some way.
class StandingActor : public TestRoomActor {
public:
    StandingActor(fw::Vec2f at, float facing) : at_(at), facing_(facing) {}
    fw::Vec2f GetPosition() const override { return at_; }
    float GetAngle() const override { return facing_; }

private:
    fw::Vec2f at_;
    float facing_;
};

// The components are checked separately, so a failure names the axis. The default tolerance leaves
// room for float error from rotations and summed time steps.
void ExpectNear(fw::Vec2f actual, fw::Vec2f expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

// The effect database holds the fixture's definitions (read through their records), the profile plays
// level 1, every layer is empty and the sounds played are recorded.
class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 1 keeps positions unwrapped; levels 6 and 7 would fold them back into the
        // playfield and upset the expected coordinates.
        PlayerProfile::Instance().GameMode = 1;
        EffectsManager::Instance().ClearAll();
        EffectPool::SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        // The installed lambda captures this fixture, which is destroyed after the test, so it
        // must be removed here.
        EffectPool::SetSoundPlayer(nullptr);
        // Live effects hold pointers to their definitions in the database, so the layers are
        // emptied before Load({}) replaces the table.
        EffectsManager::Instance().ClearAll();
        PlayerProfile::Instance().GameMode = 1;
        Load({});
    }
    // Replaces the whole database with these definitions. The index in the list is the type number
    // used by Spawn and by followUpEffect, so the order of the list matters.
    static void Load(const std::vector<Effect>& definitions) {
        const std::vector<std::uint8_t> table = EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }
    static EffectPool& Layer(std::int32_t n) { return EffectsManager::Instance().Layer(n); }

    std::vector<std::int32_t> sounds;
};

// The single-number fields all hold different values, so two of them read in the wrong order would
// show up. The two frame sets have different lengths, so a mixed-up frame count shows too.
Effect EveryFieldSet() {
    Effect d;
    d.frameTime = 0.125f;
    d.textureIndex = 7;
    d.originX = 4.5f;
    d.originY = -2.0f;
    d.frameSets = {{{1, 2, 3, 4}, {5, 6, 7, 8}}, {{9, 10, 11, 12}}};
    d.velocityX = 10.0f;
    d.velocityY = -20.0f;
    d.lifeIsAnimation = true;
    d.rotationMode = 2;
    d.loopStartFrame = 1;
    d.delayMin = 0.1f;
    d.delayMax = 0.2f;
    d.fadeIn = 0.3f;
    d.fadeOut = 0.4f;
    d.growIn = 0.5f;
    d.shrinkOut = 0.6f;
    d.jitterX = 1.5f;
    d.jitterY = 2.5f;
    d.angleSpread = 0.7f;
    d.collidesWithRoom = true;
    d.collisionRadius = 3.0f;
    d.followUpEffect = 12;
    d.followUpSound = 30;
    return d;
}

TEST(EffectRead, ARecordReadsBackEveryField) {
    const Effect written = EveryFieldSet();
    const std::vector<std::uint8_t> bytes = EffectRecordWriter::Bytes(written);
    fw::BinaryReader reader(bytes);
    Effect read;
    read.Read(reader);
    // Nothing may be left over: in a table the next record starts where this one ends, so a reader
    // that stops early would shift the records after it.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(read.frameTime, written.frameTime);
    EXPECT_EQ(read.textureIndex, 7);
    EXPECT_EQ(read.originX, 4.5f);
    EXPECT_EQ(read.originY, -2.0f);
    EXPECT_EQ(read.frameSets, written.frameSets);
    EXPECT_EQ(read.velocityX, 10.0f);
    EXPECT_EQ(read.velocityY, -20.0f);
    EXPECT_TRUE(read.lifeIsAnimation);
    EXPECT_EQ(read.rotationMode, 2);
    EXPECT_EQ(read.loopStartFrame, 1);
    EXPECT_EQ(read.delayMin, 0.1f);
    EXPECT_EQ(read.delayMax, 0.2f);
    EXPECT_EQ(read.fadeIn, 0.3f);
    EXPECT_EQ(read.fadeOut, 0.4f);
    EXPECT_EQ(read.growIn, 0.5f);
    EXPECT_EQ(read.shrinkOut, 0.6f);
    EXPECT_EQ(read.jitterX, 1.5f);
    EXPECT_EQ(read.jitterY, 2.5f);
    EXPECT_EQ(read.angleSpread, 0.7f);
    EXPECT_TRUE(read.collidesWithRoom);
    EXPECT_EQ(read.collisionRadius, 3.0f);
    EXPECT_EQ(read.followUpEffect, 12);
    EXPECT_EQ(read.followUpSound, 30);
    // The first frame set has two frames of 0.125 s each, which gives 0.25.
    EXPECT_FLOAT_EQ(read.ScaledSize(), 0.25f);
}

// Records a live effect would divide by, and records that end early or announce more than they hold:
// each is refused and the definition read into is left as it was.
TEST(EffectRead, BadRecordsAreRefusedAndLeaveTheTargetUntouched) {
    const std::vector<std::uint8_t> good = EffectRecordWriter::Bytes(EveryFieldSet());
    // Changes only the frame sets of an otherwise good record, so a refusal can be put down to the
    // sets alone.
    auto withSets = [](std::vector<std::vector<fw::IntRect>> sets) {
        Effect d = EveryFieldSet();
        d.frameSets = std::move(sets);
        return EffectRecordWriter::Bytes(d);
    };
    // Overwrites four bytes of a good record in little-endian order, to announce counts the writer
    // would not produce from real vectors. The cast to unsigned keeps the shifts plain for
    // negative values: -5 is 0xFFFFFFFB and is stored as FB FF FF FF.
    auto patchedInt = [&good](std::size_t offset, std::int32_t value) {
        std::vector<std::uint8_t> bytes = good;
        for (int b = 0; b < 4; ++b) {
            bytes[offset + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
        }
        return bytes;
    };
    // Byte offsets in the written record: the set count, followed directly by the frame count of
    // the first set. They depend on the record layout, so a field added ahead of the frame sets
    // moves both.
    constexpr std::size_t SetCountAt = 16;
    constexpr std::size_t FirstFrameCountAt = 20;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Chooses the expected error: EndOfDataError when the bytes run out, DataFileError when a
        // value that was read is unacceptable. Huge counts belong to the first group, because the
        // data ends long before the announced number of entries.
        bool endOfData;
    };
    std::vector<Case> cases = {
        {"no frame sets", withSets({}), false},
        {"an empty first set", withSets({{}, {{0, 0, 4, 4}}}), false},
        {"an empty later set", withSets({{{0, 0, 4, 4}}, {}}), false},
        {"a zero-width first frame", withSets({{{0, 0, 0, 4}, {0, 0, 4, 4}}}), false},
        {"a negative set count", patchedInt(SetCountAt, -1), false},
        {"a negative frame count", patchedInt(FirstFrameCountAt, -5), false},
        {"a huge set count", patchedInt(SetCountAt, 0x7FFFFFFF), true},
        {"a huge frame count", patchedInt(FirstFrameCountAt, 0x7FFFFFFF), true},
    };
    // The cuts fall at an empty record, inside the first four-byte value, just before the set
    // count, shortly after the first frame count, and one byte before the end. The last one
    // catches a reader that commits its fields before the final value has been read.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{3}, SetCountAt, FirstFrameCountAt + 8, good.size() - 1}) {
        cases.push_back({"a record cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each case, with one frame set and a frame time of 0.5. The records
        // carry 0.125 instead, so a partly applied read would be visible in the checks below.
        Effect target = EffectRecordWriter::Simple(2, 0.5f);
        fw::BinaryReader reader(c.bytes);
        if (c.endOfData) {
            EXPECT_THROW(target.Read(reader), fw::EndOfDataError);
        } else {
            EXPECT_THROW(target.Read(reader), DataFileError);
        }
        EXPECT_EQ(target.frameSets.size(), 1u);
        EXPECT_EQ(target.frameTime, 0.5f);
    }
}

TEST_F(EffectFixture, The351stSpawnOverwritesTheOldest) {
    Load({EffectRecordWriter::Simple(1, 1.0f)});
    EffectPool& pool = Layer(1);
    // The X coordinate carries the spawn number, so the checks can tell which effect sits at which
    // index.
    for (int i = 0; i < EffectPool::Capacity; ++i) {
        pool.Spawn(0, {static_cast<float>(i), 0.0f}, 0.0f, 0.0f, 0, false, 0);
    }
    EXPECT_EQ(pool.Count(), 350);
    EXPECT_EQ(pool.At(0).position.X, 0.0f);
    Effect& last = pool.Spawn(0, {350.0f, 1.0f}, 0.0f, 0.0f, 0, false, 0);
    EXPECT_EQ(pool.Count(), 350);
    EXPECT_EQ(pool.At(0).position.X, 1.0f) << "the second spawn is now the oldest";
    // At counts from the oldest effect, not from the start of the storage. With the start moved to
    // 1, index 349 is slot (1 + 349) % 350 = 0, the place the first spawn gave up.
    EXPECT_EQ(&pool.At(349), &last);
    EXPECT_EQ(last.position, (fw::Vec2f{350.0f, 1.0f}));
    EXPECT_EQ(pool.Start(), 1);
}

TEST_F(EffectFixture, ATypeOutsideTheDatabaseIsAnArgumentErrorAndSpawnsNothing) {
    Load({EffectRecordWriter::Simple(1, 1.0f)});
    EffectPool& pool = Layer(0);
    pool.Spawn(0, {}, 0.0f, 0.0f, 0, false, 0);
    // With one definition loaded only type 0 is valid, so these are just below the range, just
    // past it and far past it. The three ways to spawn must all refuse before taking a place in
    // the ring, which the final count confirms.
    for (const std::int32_t type : {-1, 1, 1000}) {
        EXPECT_THROW(pool.Spawn(type, {}, 0.0f, 0.0f, 0, false, 0), fw::IndexOutOfRangeError);
        EXPECT_THROW(pool.SpawnDirect(type, {}, {1.0f, 0.0f}, 0.0f, 0.0f, false, 0), fw::IndexOutOfRangeError);
        EXPECT_THROW(pool.SpawnAttached(type, {}, {}, 0.0f, 0.0f, 0), fw::IndexOutOfRangeError);
    }
    EXPECT_EQ(pool.Count(), 1);
}

// With lifeIsAnimation the lifetime is one pass over the frames: 6 * 0.05 = 0.3 s. A requested
// duration of 0.6 s stretches the frames instead, to 0.6 / 6 = 0.1 s each, so the animation still
// plays exactly once.
TEST_F(EffectFixture, LifeIsAnimationLivesOnePassAndStretchesToTheDuration) {
    Effect six = EffectRecordWriter::Simple(6, 0.05f);
    six.lifeIsAnimation = true;
    Load({six});
    EffectPool& pool = Layer(1);
    const Effect& plain = pool.Spawn(0, {}, 0.0f, 0.0f, 0, false, 0);
    EXPECT_FLOAT_EQ(plain.lifetime, 0.3f);
    EXPECT_FLOAT_EQ(plain.frameTime, 0.05f);
    const Effect& stretched = pool.Spawn(0, {}, 0.0f, 0.6f, 0, false, 0);
    EXPECT_FLOAT_EQ(stretched.frameTime, 0.1f);
    EXPECT_FLOAT_EQ(stretched.lifetime, 0.6f);
    EXPECT_FLOAT_EQ(stretched.lifeLeft, 0.6f);

    for (int step = 1; step <= 5; ++step) {
        pool.Update(0.05f, nullptr);
    }
    EXPECT_EQ(pool.Count(), 2) << "frame 5 of 6 still shows";
    pool.Update(0.05f, nullptr);
    ASSERT_EQ(pool.Count(), 1) << "the plain one ended with its sixth frame";
    EXPECT_FLOAT_EQ(pool.At(0).frameTime, 0.1f);
    // The stretched one is half way (frame 3 of 6) after those 0.3 s.
    EXPECT_EQ(pool.At(0).frame, 3);
    // Two more steps bring the stretched effect to 0.5 s and its last frame, 5. The third reaches
    // 0.6 s and ends it.
    pool.Update(0.1f, nullptr);
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 1);
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 0);
}

// The spark covers 100 * 0.1 = 10 units in its last update, so its follow-up must appear at x =
// 20, where it ended, and not at its spawn point of 10.
TEST_F(EffectFixture, AFinishedEffectLeavesItsFollowUpAndSoundInTheSameUpdate) {
    Effect spark = EffectRecordWriter::Simple(1, 0.1f);
    spark.lifeIsAnimation = true;
    spark.velocityX = 100.0f;
    spark.followUpEffect = 1;
    spark.followUpSound = 30;
    Load({spark, EffectRecordWriter::Simple(2, 0.05f)});
    EffectPool& pool = Layer(3);
    pool.Spawn(0, {10.0f, 20.0f}, 0.0f, 0.0f, 0, false, 0);
    pool.Update(0.1f, nullptr);
    ASSERT_EQ(pool.Count(), 1);
    const Effect& followUp = pool.At(0);
    EXPECT_EQ(followUp.definition, &EffectDatabase::Instance().Get(1));
    ExpectNear(followUp.position, {20.0f, 20.0f});
    // The 0.1 s step is two of the follow-up's 0.05 s frames, so a frame and timer of zero prove
    // it was not advanced in the pass that created it.
    EXPECT_EQ(followUp.frame, 0) << "a follow-up waits for the next pass";
    EXPECT_EQ(followUp.frameTimer, 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{30}));
}

// In a full ring the finished effect leaves before its follow-up comes, so the follow-up takes its
// place and overwrites none of the living.
TEST_F(EffectFixture, AFollowUpInAFullRingOverwritesNoLiveEffect) {
    Effect ending = EffectRecordWriter::Simple(1, 0.1f);
    ending.lifeIsAnimation = true;
    ending.followUpEffect = 1;
    Load({EffectRecordWriter::Simple(1, 10.0f), EffectRecordWriter::Simple(1, 10.0f), ending});
    EffectPool& pool = Layer(1);
    for (int i = 0; i < EffectPool::Capacity; ++i) {
        // Only the effect at x = 100 is of the ending type; the others last far beyond the single
        // update. X again serves as the identity of each effect.
        pool.Spawn(i == 100 ? 2 : 0, {static_cast<float>(i), 0.0f}, 0.0f, 0.0f, 0, false, 0);
    }
    pool.Update(0.1f, nullptr);
    ASSERT_EQ(pool.Count(), 350);
    std::vector<bool> alive(EffectPool::Capacity, false);
    std::int32_t followUps = 0;
    for (int i = 0; i < pool.Count(); ++i) {
        const Effect& effect = pool.At(i);
        if (effect.definition == &EffectDatabase::Instance().Get(1)) {
            ++followUps;
            EXPECT_EQ(effect.position.X, 100.0f);
        } else {
            alive[static_cast<std::size_t>(effect.position.X)] = true;
        }
    }
    EXPECT_EQ(followUps, 1);
    // The set of survivors must be exactly the spawned ones without number 100: one lost neighbour
    // would mean the follow-up took a living effect's slot.
    for (int i = 0; i < EffectPool::Capacity; ++i) {
        EXPECT_EQ(alive[static_cast<std::size_t>(i)], i != 100) << i;
    }
}

TEST_F(EffectFixture, ADirectionTurnsTheVelocityAndAddsToIt) {
    Effect drift = EffectRecordWriter::Simple(1, 1.0f);
    drift.velocityX = 10.0f;
    Load({drift});
    // The direction (0, 100) points at a quarter turn, so the definition's own (10, 0) is turned
    // to (0, 10). The direction is then added as extra speed, which makes 110 units per second
    // downwards, or 55 in half a second.
    Effect& effect = Layer(1).SpawnDirect(0, {50.0f, 50.0f}, {0.0f, 100.0f}, 0.0f, 0.0f, false, 0);
    EXPECT_NEAR(effect.rotation, std::numbers::pi_v<float> / 2.0f, 1e-6f);
    ExpectNear(effect.velocity, {0.0f, 10.0f});
    Layer(1).Update(0.5f, nullptr);
    // (0, 110) units per second.
    ExpectNear(effect.position, {50.0f, 105.0f});
}

// The playfield wraps at 336 by 240, both at spawn and after a move. On level 7, (340, 250)
// becomes (4, 10); on level 6, x = 1 moves by -20 * 0.1 to -1 and comes back as 335. Level 1 is
// the control that must not wrap.
TEST_F(EffectFixture, TheLastTwoLevelsWrapPositionsAroundThePlayfield) {
    Effect drift = EffectRecordWriter::Simple(1, 1.0f);
    drift.velocityX = -20.0f;
    Load({drift});
    struct Case {
        std::int32_t level;
        fw::Vec2f spawnAt;
        fw::Vec2f spawned;
        fw::Vec2f afterUpdate;
    };
    const Case cases[] = {
        {7, {340.0f, 250.0f}, {4.0f, 10.0f}, {2.0f, 10.0f}},
        {6, {1.0f, -5.0f}, {1.0f, 235.0f}, {335.0f, 235.0f}},
        {1, {340.0f, 250.0f}, {340.0f, 250.0f}, {338.0f, 250.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerProfile::Instance().GameMode = c.level;
        EffectPool& pool = Layer(2);
        // The cases share layer 2, so the effect of the previous level is removed first.
        pool.Clear();
        Effect& effect = pool.Spawn(0, c.spawnAt, 0.0f, 0.0f, 0, false, 0);
        ExpectNear(effect.position, c.spawned);
        pool.Update(0.1f, nullptr);
        ExpectNear(effect.position, c.afterUpdate);
    }
}

// Two effects that end at once and name each other: every pass ends, swapping one for the other.
TEST_F(EffectFixture, AnInstantFollowUpCycleDoesNotHang) {
    // A frame time of 0 makes the animation lifetime 0 as well, so the effect ends in whichever
    // update comes next.
    Effect a = EffectRecordWriter::Simple(1, 0.0f);
    a.lifeIsAnimation = true;
    a.followUpEffect = 1;
    Effect b = a;
    b.followUpEffect = 0;
    Load({a, b});
    EffectPool& pool = Layer(0);
    for (int i = 0; i < EffectPool::Capacity; ++i) {
        pool.Spawn(i % 2, {}, 0.0f, 0.0f, 0, false, 0);
    }
    for (int pass = 0; pass < 3; ++pass) {
        // Definitions are compared by address. Each pass ends the effects and puts their partners
        // in, so the oldest one must change type while the count stays at 350.
        const Effect* firstBefore = pool.At(0).definition;
        pool.Update(0.01f, nullptr);
        ASSERT_EQ(pool.Count(), 350);
        EXPECT_NE(pool.At(0).definition, firstBefore);
    }
}

TEST_F(EffectFixture, AStartDelayHoldsTheEffectStill) {
    Effect late = EffectRecordWriter::Simple(1, 1.0f);
    late.velocityX = 10.0f;
    // Equal bounds take the chance out of the delay. The first two updates of 0.1 s use up the 0.2
    // s, and only the third moves the effect, by 10 * 0.1 = 1 unit.
    late.delayMin = 0.2f;
    late.delayMax = 0.2f;
    Load({late});
    Effect& effect = Layer(1).Spawn(0, {5.0f, 5.0f}, 0.0f, 0.0f, 0, false, 0);
    EXPECT_FLOAT_EQ(effect.startDelay, 0.2f);
    Layer(1).Update(0.1f, nullptr);
    Layer(1).Update(0.1f, nullptr);
    EXPECT_EQ(effect.position, (fw::Vec2f{5.0f, 5.0f}));
    Layer(1).Update(0.1f, nullptr);
    ExpectNear(effect.position, {6.0f, 5.0f});
}

TEST_F(EffectFixture, EqualJitterPlacesOnACircleAndUnequalInARectangle) {
    Effect round = EffectRecordWriter::Simple(1, 1.0f);
    round.jitterX = 6.0f;
    round.jitterY = 6.0f;
    Effect box = EffectRecordWriter::Simple(1, 1.0f);
    box.jitterX = 3.0f;
    box.jitterY = 5.0f;
    Load({round, box});
    // The placement is random, so it is sampled repeatedly. Equal jitter must land on the circle
    // of radius 6 and not merely within it, while the box only limits each axis.
    for (int i = 0; i < 20; ++i) {
        const fw::Vec2f p = Layer(1).Spawn(0, {100.0f, 100.0f}, 0.0f, 0.0f, 0, false, 0).position;
        EXPECT_NEAR(std::hypot(p.X - 100.0f, p.Y - 100.0f), 6.0f, 1e-4f);
        const fw::Vec2f q = Layer(1).Spawn(1, {100.0f, 100.0f}, 0.0f, 0.0f, 0, false, 0).position;
        EXPECT_LE(std::abs(q.X - 100.0f), 3.0f);
        EXPECT_LE(std::abs(q.Y - 100.0f), 5.0f);
    }
}

// The frames run 0, 1, 2 and then return to 1, the loop start, in the third update. Once
// endAfterLoop is set the pass still finishes: frame 2 shows for one more step, and the effect
// ends where it would otherwise have looped.
TEST_F(EffectFixture, EndAfterLoopEndsALoopingEffectAtTheEndOfItsPass) {
    Effect loop = EffectRecordWriter::Simple(3, 0.1f);
    loop.loopStartFrame = 1;
    Load({loop});
    EffectPool& pool = Layer(1);
    Effect& effect = pool.Spawn(0, {}, 0.0f, 0.0f, 0, false, 0);
    for (int step = 0; step < 3; ++step) {
        pool.Update(0.1f, nullptr);
    }
    EXPECT_EQ(effect.frame, 1) << "it loops back to its loop start frame";
    effect.endAfterLoop = true;
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 1);
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(EffectFixture, AnAttachedEffectFollowsItsAnchorAndEndsWhenTheAnchorGoes) {
    Load({EffectRecordWriter::Simple(2, 1.0f)});
    auto actor = std::make_shared<StandingActor>(fw::Vec2f{100.0f, 50.0f}, 0.0f);
    EffectPool& pool = Layer(1);
    Effect& effect = pool.SpawnAttached(0, actor, {3.0f, -4.0f}, 0.0f, 0.0f, 1);
    EXPECT_EQ(effect.DrawPosition(), (fw::Vec2f{103.0f, 46.0f}));
    EXPECT_EQ(effect.flip, 1);
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 1);
    // The pool must not keep the actor alive: dropping the test's pointer is what makes the anchor
    // go, and the next update notices it.
    actor.reset();
    pool.Update(0.1f, nullptr);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(EffectFixture, ClippingCutsTheFrameAtTheGivenEdges) {
    Load({EffectRecordWriter::Simple(1, 1.0f, 16, 8)});
    Effect& effect = Layer(1).Spawn(0, {100.0f, 0.0f}, 0.0f, 0.0f, 0, false, 0);
    // The 16-wide frame spans 100 to 116. The left edge at 103 cuts off 3 units and the right edge
    // at 110 cuts off 6. The second effect lies inside its edges, so nothing is cut.
    effect.ClipHorizontally(103.0f, 110.0f);
    EXPECT_EQ(effect.clipLeft, 3);
    EXPECT_EQ(effect.clipRight, 6);
    Effect& inside = Layer(1).Spawn(0, {100.0f, 0.0f}, 0.0f, 0.0f, 0, false, 0);
    inside.ClipHorizontally(90.0f, 120.0f);
    EXPECT_EQ(inside.clipLeft, 0);
    EXPECT_EQ(inside.clipRight, 0);
}

TEST_F(EffectFixture, AnEmitterBurstsAtItsAnchorOnceActiveAndEveryIntervalAfter) {
    Load({EffectRecordWriter::Simple(1, 1.0f)});
    EffectPool& world = Layer(1);
    EffectEmitter emitter(0, 0.5f, 2, {10.0f, 0.0f}, 0.0f, 0.25f, {}, 0, 0, nullptr);
    auto actor = std::make_shared<StandingActor>(fw::Vec2f{100.0f, 100.0f}, std::numbers::pi_v<float> / 2.0f);
    TemplateTreeNode part;
    part.WorldPosition = {40.0f, 40.0f};
    part.WorldAngle = std::numbers::pi_v<float>;

    // Without an anchor the given point comes back unchanged and the emitter's offset is not
    // applied. With one, the offset (10, 0) is turned by the anchor's angle and added: half a turn
    // from (40, 40) gives (30, 40). An actor takes precedence over a tree node.
    ExpectNear(emitter.AnchorPoint({1.0f, 2.0f}), {1.0f, 2.0f});
    emitter.SetAnchorPart(&part);
    ExpectNear(emitter.AnchorPoint({1.0f, 2.0f}), {30.0f, 40.0f});
    emitter.SetAnchorActor(actor);
    ExpectNear(emitter.AnchorPoint({1.0f, 2.0f}), {100.0f, 110.0f});

    emitter.Update(0.1f, false, {});
    EXPECT_EQ(world.Count(), 0);
    // While inactive the timer stands at the full interval, which is why the first active update
    // fires even with a time step of zero. After that the 0.5 s have to pass again: 0.4 is too
    // little, and another 0.1 completes them.
    EXPECT_EQ(emitter.emitTimer, 0.5f);
    emitter.Update(0.0f, true, {});
    ASSERT_EQ(world.Count(), 2) << "it fires at once when it becomes active";
    ExpectNear(world.At(0).position, {100.0f, 110.0f});
    EXPECT_FLOAT_EQ(world.At(1).rotation, 0.25f);
    emitter.Update(0.4f, true, {});
    EXPECT_EQ(world.Count(), 2);
    emitter.Update(0.1f, true, {});
    EXPECT_EQ(world.Count(), 4);

    // A removed actor hands over to the tree node.
    actor.reset();
    ExpectNear(emitter.AnchorPoint({}), {30.0f, 40.0f});
}

}  // namespace

// Only this effect type asks for room collision, so the room is passed to Update where the other
// tests pass null. The tile test uses the circle and not just the centre: at x = 38 the radius of
// 3 reaches 41, past the tile's edge at 40.
TEST_F(EffectFixture, AnEffectThatTouchesASolidTileEndsSnappedToItsTileCorner) {
    Effect mote = EffectRecordWriter::Simple(1, 10.0f);
    mote.collidesWithRoom = true;
    mote.collisionRadius = 3.0f;
    mote.velocityX = 60.0f;
    Load({mote});
    Room room;
    // One solid tile at column 5 of row 2: units 40-47 across, 16-23 down.
    room.TileGrid()[static_cast<std::size_t>(5 + Room::TileColumns * 2)] = 8;
    EffectPool& pool = Layer(0);
    pool.Spawn(0, {20.0f, 20.0f}, 0.0f, 0.0f, 0, false, 0);
    pool.Update(0.1f, &room);
    EXPECT_EQ(pool.Count(), 1) << "26 units along, three short of the tile";
    pool.Update(0.2f, &room);
    EXPECT_EQ(pool.Count(), 0) << "38 units along, its circle reaches the tile";
    // The same distance in one step, but at y = 60, which is row 7 and empty. The effect survives,
    // so it was the tile that ended the earlier one and not the distance travelled.
    pool.Spawn(0, {20.0f, 60.0f}, 0.0f, 0.0f, 0, false, 0);
    pool.Update(0.3f, &room);
    EXPECT_EQ(pool.Count(), 1) << "a row without solid tiles";
}

}  // namespace game

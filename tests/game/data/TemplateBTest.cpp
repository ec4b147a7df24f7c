/*
 * Checks an enemy-like record type from its stored bytes through to running copies. Small
 * factories build records in memory, a test writer turns them into bytes, and the record or its
 * database reads those bytes back, so most tests compare what went in with what came out. Layout
 * and refusal tests use fixed byte offsets that hold only while slot 0 has exactly one frame.
 * Animation tests drive a record directly, while the clone tests first fill the process-wide
 * weapon and projectile databases and empty them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/writers/TemplateBWriter.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Slot 0 one frame of the given width, slot 5 three frames at 0.1 s, slot 10 and its phase B variant.
std::unique_ptr<TemplateB> Record(std::int32_t width = 32) {
    // Only animation data is filled in here; the other fields keep their constructed values, so
    // tests can change one thing at a time. The index a record is read under is not set either.
    auto r = std::make_unique<TemplateB>();
    r->Animations->Frames[0] = {{0, 0, width, width}};
    r->Animations->FrameTimes[0] = 0.25f;
    // Three frames at 0.1 s make this the slot for timing checks: it is long enough to show a
    // step, a second step and a wrap.
    r->Animations->Frames[5] = {{0, 32, 32, 32}, {32, 32, 32, 32}, {64, 32, 32, 32}};
    r->Animations->FrameTimes[5] = 0.1f;
    r->Animations->Frames[10] = {{0, 64, 32, 32}};
    r->Animations->Frames[11] = {{32, 64, 32, 32}};
    // Slot 12 is what slot 10 resolves to at a wall. Slot 13, its phase B counterpart, stays empty
    // on purpose, because the variant test relies on the fallback from 13 to 12.
    r->Animations->Frames[12] = {{64, 64, 32, 32}};
    return r;
}

// A record whose definition fields all differ from their defaults.
std::unique_ptr<TemplateB> FullRecord() {
    // Width 48 rather than the default 32 gives size class 1 and owner kind 2, which the clone
    // test later expects in the shooter reference.
    auto r = Record(48);
    r->InterfaceFlag = true;
    r->SpriteSheet = 8;
    r->CategoryValue = 4;
    r->WeaponIdA = 2;
    r->WeaponIdB = -1;
    // The A and B values of a pair differ, here 0.4 and 0.6, so that a clone starting in the wrong
    // phase shows up in its current wind-up.
    r->WindUpA = 0.4f;
    r->WindUpB = 0.6f;
    r->InterruptibleA = true;
    r->FiringTimeA = 1.25f;
    r->FiringTimeB = 2.5f;
    r->PhasePattern = 3;
    r->PhaseSwitchChance = 0.75f;
    r->FirstPhase = 2;
    r->SecondLife = true;
    r->ReviveHoldTime = 0.5f;
    r->BumpFlag = true;
    r->MaxHealth = 30.0f;
    r->StunDamageFactor = 2.0f;
    r->SmallDeathEffect = 7;
    r->AreaEffect = -1;
    r->TriggerRadius = 40.0f;
    r->DamageRadius = 24.0f;
    r->InterfaceValue = 3.5f;
    r->BehaviourType = 4;
    r->AttackMode = 2;
    // The animation numbers here name slots 5 and 10, both of which Record fills.
    r->SpawnAnimation = 5;
    r->IntroAnimation = 10;
    r->LoopSoundAnimation = 5;
    r->DisplayAnimation = 5;
    r->FirstTimerMin = 0.2f;
    r->FirstTimerMax = 0.9f;
    // Both distances are stored as 16-bit values. -300 and 1234 do not fit in one byte, so a lost
    // high byte or a lost sign would change them.
    r->NearDistance = -300;
    r->FarDistance = 1234;
    r->MoveSpeed = 75.0f;
    r->WanderSpeed = 12.0f;
    r->AttackSpeedFactorA = 0.5f;
    r->AttackSpeedFactorB = 0.25f;
    r->StateTimer = 2.0f;
    r->StateTimeMin = 0.1f;
    r->StateTimeMax = 0.2f;
    r->IdleChance = 0.3f;
    r->MovesInAttackB = true;
    r->Immovable = true;
    r->ChargesPlayer = true;
    r->WanderChance = 0.6f;
    r->WanderMargin = 2;
    r->AttackMargin = 3;
    r->WrapAware = true;
    r->ArmouredInPhaseB = true;
    r->AlwaysArmoured = true;
    r->BouncesAtEdges = true;
    r->Material = 2;
    r->FleesAtHalfHealth = true;
    r->HideTimeFactor = 1.5f;
    r->AttackIntervalMin = 2.0f;
    r->AttackIntervalMax = 3.0f;
    r->MuzzleOffset = {4.0f, -6.0f};
    r->KnockbackDuration = 0.5f;
    r->StrongKnockbackSpeed = 800.0f;
    r->KnockbackEasingFamily = 5;
    r->KnockbackEasingDirection = 1;
    r->BounceFactor = 0.75f;
    r->ImpulseFactor = 0.5f;
    r->AmbientEffect = 12;
    r->AmbientInterval = 0.4f;
    r->DrawOffset = {24.0f, 40.0f};
    r->VulnerableMarkOffset = {1.0f, -30.0f};
    r->StunMarkOffset = {2.0f, -28.0f};
    r->SlowRadius = 64.0f;
    r->StunTime = 2.5f;
    r->GaugeReward = 0.125f;
    r->Reward = 15;
    r->TelegraphEffectA = 9;
    r->TelegraphEffectB = 10;
    r->AimLockTime = 0.35f;
    r->FixedBurstAim = true;
    r->MaxUsesB = 3;
    r->MaxUsesA = 4;
    r->SeparationRadius = 20.0f;
    r->CohesionRadius = 60.0f;
    r->FacingMode = 2;
    // The constructor sets this to true, so false is the value that proves it was read.
    r->NeedsSight = false;
    r->HurrySource = 4;
    r->SummonIntervalMin = 3.0f;
    r->SummonIntervalMax = 6.0f;
    r->SummonInterval = 5.0f;
    r->SummonKindMin = 1;
    r->SummonKindMax = 2;
    r->SummonsWhileAttacking = true;
    r->DamageSummonFraction = 0.25f;
    r->DamageSummonKindMin = 3;
    r->DamageSummonKindMax = 4;
    r->BodyBox = CollisionBox(-8.0f, -10.0f, 16.0f, 20.0f);
    r->HurtBox = CollisionBox(-6.0f, -9.0f, 12.0f, 18.0f);
    for (std::int32_t n = 1; n <= TemplateB::SoundCount; ++n) {
        // Sound n gets 100 + n, so sound 13 holds 113 and sound 14 holds 114. Distinct values
        // expose any mix-up in the stored order.
        r->Sounds[static_cast<std::size_t>(n - 1)] = 100 + n;
    }
    r->LoopSoundInterval = 0.3f;
    r->DisplayOffsetX = -5;
    r->DisplayOffsetY = 6;
    return r;
}

// Performs no validity check that tests could trip over: records with NaN fields or an empty slot
// 0 are written as they are, which lets the refusal tests fail in Read and not here.
Bytes Written(const TemplateB& record) {
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateBWriter::Write(writer, record);
    return bytes;
}

// The index is passed separately because it is not part of the bytes; it ends up in RecordId.
// Errors from Read pass straight to the caller.
std::unique_ptr<TemplateB> ReadBack(const Bytes& bytes, std::int32_t index = 0) {
    auto record = std::make_unique<TemplateB>();
    fw::BinaryReader reader(bytes);
    record->Read(reader, index);
    return record;
}

// Copies the bytes instead of casting the pointer, since fields may start at unaligned offsets
// such as 370. There is no bounds check, so callers must have checked the size first.
std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Joins low byte first, then narrows to 16 bits to restore the sign: 0xFE and 0xFF give 0xFFFE,
// which is -2. Both bytes must exist.
std::int16_t Int16At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Offsets in the record of a record whose slot 0 holds one frame and no other slot any.
constexpr std::size_t NearDistanceOffset = 113;
// Start of the slot data. Slot 0 takes 24 bytes here: a 4-byte count, 4 bytes before the
// rectangle, and 16 bytes of rectangle.
constexpr std::size_t SlotsOffset = 370;
// The other 27 slots are empty and store just their 4-byte count, so the sounds begin at 370 + 24
// + 108 = 502. One more frame in any slot would shift this.
constexpr std::size_t SoundsOffset = SlotsOffset + 24 + 27 * 4;
// The sound block spans 88 bytes, or 22 four-byte entries, and 8 more bytes follow it: 502 + 88 +
// 8 = 598.
constexpr std::size_t RecordSize = SoundsOffset + 88 + 8;

TEST(TemplateB, DefaultsAreTheConstructors) {
    const TemplateB r;
    EXPECT_EQ(r.RecordId, -1);
    EXPECT_EQ(r.MoveSpeed, 50.0f);
    EXPECT_EQ(r.MaxHealth, 9.0f);
    EXPECT_EQ(r.Health, 9.0f);
    EXPECT_EQ(r.BehaviourType, 7);
    EXPECT_EQ(r.IntroAnimation, TemplateB::NoIntro);
    EXPECT_EQ(r.NearDistance, 5);
    EXPECT_EQ(r.FarDistance, 10);
    EXPECT_EQ(r.WindUp, 0.3f);
    EXPECT_EQ(r.TelegraphEffectA, -1);
    EXPECT_EQ(r.LockedAim, fw::Vec2f::UnitX);
    EXPECT_EQ(r.HurrySource, 5);
    EXPECT_EQ(r.AreaEffect, 33);
    EXPECT_EQ(r.DeferredSource, 8);
    EXPECT_EQ(r.ImpulseA.Duration, 0.8f);
    EXPECT_EQ(r.ImpulseB.WallFactor, 0.5f);
    EXPECT_EQ(r.ChargeGlowFrame, -1);
    EXPECT_EQ(r.PlayerDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(r.LoopSoundAnimation, 2);
    EXPECT_TRUE(r.BlinkOn);
    EXPECT_TRUE(r.NeedsSight);
    for (const std::int32_t id : r.LastHitIds) {
        EXPECT_EQ(id, -1);
    }
    for (std::int32_t slot = 0; slot < TemplateB::SlotCount; ++slot) {
        EXPECT_FALSE(r.HasAnimation(slot)) << slot;
    }
    // Numbers that are not slots, including -1, must answer false rather than index the slot
    // arrays, so callers can ask without a range check.
    EXPECT_FALSE(r.HasAnimation(TemplateB::NoIntro));
    EXPECT_FALSE(r.HasAnimation(-1));
}

TEST(TemplateB, RecordReadsBackWhatTheWriterWrote) {
    const auto full = FullRecord();
    const Bytes bytes = Written(*full);
    const auto r = ReadBack(bytes, 6);
    // Comparing the bytes covers all the fields the writer emits, including those not named below.
    // It also shows that RecordId is not written, since it is -1 in one record and 6 in the other.
    EXPECT_EQ(Written(*r), bytes);
    EXPECT_EQ(r->RecordId, 6);
    EXPECT_TRUE(r->InterfaceFlag);
    EXPECT_EQ(r->SpriteSheet, 8);
    EXPECT_EQ(r->CategoryValue, 4);
    EXPECT_EQ(r->WeaponIdA, 2);
    EXPECT_EQ(r->WeaponIdB, -1);
    EXPECT_EQ(r->NearDistance, -300);
    EXPECT_EQ(r->FarDistance, 1234);
    EXPECT_EQ(r->MoveSpeed, 75.0f);
    EXPECT_EQ(r->MuzzleOffset, fw::Vec2f(4.0f, -6.0f));
    EXPECT_EQ(r->DrawOffset, fw::Vec2f(24.0f, 40.0f));
    EXPECT_EQ(r->StunMarkOffset, fw::Vec2f(2.0f, -28.0f));
    // The radius is half the third constructor argument: 12 / 2 = 6.
    EXPECT_EQ(r->HurtBox.radius, 6.0f);
    EXPECT_EQ(r->BodyBox.height, 20.0f);
    EXPECT_EQ(r->Reward, 15);
    EXPECT_EQ(r->MaxUsesB, 3);
    EXPECT_EQ(r->MaxUsesA, 4);
    EXPECT_EQ(r->DamageSummonKindMax, 4);
    // Sound numbers start at 1 while the array starts at 0, so Sound(13) returns Sounds[12].
    EXPECT_EQ(r->Sound(13), 113);
    EXPECT_EQ(r->Sound(14), 114);
    EXPECT_EQ(r->Sound(21), 121);
    EXPECT_EQ(r->LoopSoundInterval, 0.3f);
    EXPECT_EQ(r->DisplayOffsetY, 6);
    // The width is not set by the factory; it comes from the first frame of slot 0 when the record
    // is read.
    EXPECT_EQ(r->FrameWidth, 48);
    EXPECT_EQ(r->FramesOf(5).size(), 3u);
    EXPECT_EQ(r->FrameTimeOf(5), 0.1f);
    EXPECT_EQ(r->FramesOf(11).at(0), fw::IntRect(32, 64, 32, 32));
    EXPECT_FALSE(r->HasAnimation(6));
    // An absent slot reports a frame time of zero instead of failing.
    EXPECT_EQ(r->FrameTimeOf(6), 0.0f);
}

TEST(TemplateB, LayoutPlacesTheShortsAndSoundsAsStored) {
    auto r = std::make_unique<TemplateB>();
    r->Animations->Frames[0] = {{1, 2, 32, 4}};
    r->NearDistance = 7;
    r->FarDistance = -2;
    for (std::int32_t n = 1; n <= TemplateB::SoundCount; ++n) {
        r->Sounds[static_cast<std::size_t>(n - 1)] = n;
    }
    const Bytes bytes = Written(*r);
    // This must be a fatal check, because the helpers below read at fixed offsets without looking
    // at the size.
    ASSERT_EQ(bytes.size(), RecordSize);
    EXPECT_EQ(Int16At(bytes, NearDistanceOffset), 7);
    EXPECT_EQ(Int16At(bytes, NearDistanceOffset + 2), -2);
    EXPECT_EQ(Int32At(bytes, SlotsOffset), 1);
    // The rectangle begins 8 bytes into the slot and its width follows two 4-byte coordinates, so
    // 32 is found at 16 bytes.
    EXPECT_EQ(Int32At(bytes, SlotsOffset + 8 + 8), 32);
    EXPECT_EQ(Int32At(bytes, SoundsOffset), 1);
    EXPECT_EQ(Int32At(bytes, SoundsOffset + 11 * 4), 12);
    // Sounds 13 and 14 are stored in swapped order: entry 12 holds sound 14 and entry 13 holds
    // sound 13. Reader and writer must both keep this swap.
    EXPECT_EQ(Int32At(bytes, SoundsOffset + 12 * 4), 14);
    EXPECT_EQ(Int32At(bytes, SoundsOffset + 13 * 4), 13);
    // Entry 15 holds sound 15, so one entry that is not checked here lies between sound 13 and
    // sound 15. From there on, entry and sound number agree up to 21.
    EXPECT_EQ(Int32At(bytes, SoundsOffset + 15 * 4), 15);
    EXPECT_EQ(Int32At(bytes, RecordSize - 8 - 4), 21);
}

// Each case damages the bytes of a good record.
struct BadRecord {
    const char* name;
    // Runs before writing, for bad values that a record can hold. It may be null, which leaves an
    // empty function that tests false.
    std::function<void(TemplateB&)> change;
    // Runs on the finished bytes, for faults in the stored form such as a cut-off end. It may be
    // null too.
    std::function<void(Bytes&)> damage;
    // Selects the expected exception: true for the reader running out of bytes, false for a value
    // the record itself refuses.
    bool endOfData;
};

TEST(TemplateB, BadRecordsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The byte edits aim at the count of slot 1, which sits at SlotsOffset + 24 because slot 0 has
    // one frame. Four 0xFF bytes make it -1; setting just the top byte to 0x7F makes it
    // 2130706432.
    const std::vector<BadRecord> cases = {
        {"empty slot 0", [](TemplateB& r) { r.Animations->Frames[0].clear(); }, nullptr, false},
        {"NaN move speed", [nan](TemplateB& r) { r.MoveSpeed = nan; }, nullptr, false},
        {"infinite knockback speed", [inf](TemplateB& r) { r.StrongKnockbackSpeed = -inf; }, nullptr, false},
        {"infinite frame time", [inf](TemplateB& r) { r.Animations->FrameTimes[5] = inf; }, nullptr, false},
        {"NaN trigger radius", [nan](TemplateB& r) { r.TriggerRadius = nan; }, nullptr, false},
        {"infinite body box", [inf](TemplateB& r) { r.BodyBox = CollisionBox(0.0f, 0.0f, inf, 16.0f); }, nullptr, false},
        {"NaN hurt box", [nan](TemplateB& r) { r.HurtBox = CollisionBox(nan, 0.0f, 16.0f, 16.0f); }, nullptr, false},
        {"infinite bounce factor", [inf](TemplateB& r) { r.BounceFactor = inf; }, nullptr, false},
        {"NaN attack speed factor", [nan](TemplateB& r) { r.AttackSpeedFactorB = nan; }, nullptr, false},
        {"sound beyond the table", [](TemplateB& r) { r.Sounds[12] = 758; }, nullptr, false},
        {"negative sound", [](TemplateB& r) { r.Sounds[20] = -1; }, nullptr, false},
        {"sheet beyond the set", [](TemplateB& r) { r.SpriteSheet = 15; }, nullptr, false},
        {"negative frame count", nullptr, [](Bytes& b) { b[SlotsOffset + 24] = 0xFF, b[SlotsOffset + 25] = 0xFF,
                                                            b[SlotsOffset + 26] = 0xFF, b[SlotsOffset + 27] = 0xFF; },
         false},
        // A frame count far beyond the bytes must end in the reader's error, not an allocation.
        {"huge frame count", nullptr, [](Bytes& b) { b[SlotsOffset + 27] = 0x7F; }, true},
        {"truncated", nullptr, [](Bytes& b) { b.resize(b.size() - 1); }, true},
    };
    for (const BadRecord& c : cases) {
        // A new record for each case keeps one case's change from reaching the next.
        auto r = Record();
        if (c.change) {
            c.change(*r);
        }
        Bytes bytes = Written(*r);
        if (c.damage) {
            c.damage(bytes);
        }
        TemplateB target;
        fw::BinaryReader reader(bytes);
        if (c.endOfData) {
            EXPECT_THROW(target.Read(reader, 0), fw::EndOfDataError) << c.name;
        } else {
            EXPECT_THROW(target.Read(reader, 0), DataFileError) << c.name;
        }
    }
}

TEST(TemplateB, DatabaseReadsThreeGroupsAndKeepsThemOnFailure) {
    const auto small = Record(32);
    const auto medium = Record(48);
    const auto large = Record(96);
    TemplateBDatabase database;
    {
        const Bytes table = testsupport::TemplateBWriter::Table({{small.get(), small.get()}, {}, {large.get()}});
        fw::BinaryReader reader(table);
        database.Read(reader);
    }
    ASSERT_EQ(database.Count(0), 2);
    EXPECT_EQ(database.Count(1), 0);
    ASSERT_EQ(database.Count(2), 1);
    // RecordId is the position within the group, so the second record of group 0 gets 1.
    EXPECT_EQ(database.Get(0, 1).RecordId, 1);
    EXPECT_EQ(database.Get(2, 0).FrameWidth, 96);

    auto broken = Record(48);
    broken->Animations->Frames[0].clear();
    // The bad record sits in group 1, behind a valid group 0 of one record. A database that
    // replaced groups while reading would then report a count of 1 for group 0 instead of the
    // earlier 2.
    const Bytes table = testsupport::TemplateBWriter::Table({{medium.get()}, {broken.get()}, {}});
    fw::BinaryReader reader(table);
    EXPECT_THROW(database.Read(reader), DataFileError);
    EXPECT_EQ(database.Count(0), 2);
    EXPECT_EQ(database.Get(2, 0).FrameWidth, 96);
}

TEST(TemplateB, AnimationLengthLeavesOutTheLastFrame) {
    const auto r = Record();
    // Three frames at 0.1 s give (3 - 1) * 0.1 = 0.2. By the same rule a single frame lasts 0,
    // whatever its frame time, and absent slots also give 0.
    EXPECT_FLOAT_EQ(r->AnimationLength(5), 0.2f);
    EXPECT_EQ(r->AnimationLength(0), 0.0f);
    EXPECT_EQ(r->AnimationLength(6), 0.0f);
    EXPECT_EQ(r->AnimationLength(TemplateB::NoIntro), 0.0f);
}

TEST(TemplateB, SizeClassAndOwnerKindFollowTheFirstFrameWidth) {
    struct Case {
        std::int32_t width;
        std::int32_t sizeClass;
        std::int32_t ownerKind;
    };
    // Width 40 matches none of the known sizes and shows that the two fallbacks differ: the size
    // class becomes 2, but the owner kind becomes 1.
    for (const Case c : {Case{32, 0, 1}, Case{48, 1, 2}, Case{64, 2, 3}, Case{96, 2, 3}, Case{40, 2, 1}}) {
        const auto prototype = Record(c.width);
        const Bytes bytes = Written(*prototype);
        // The trip through bytes is needed because reading is what supplies the index 2 expected
        // in the owner reference.
        const auto r = ReadBack(bytes, 2);
        EXPECT_EQ(r->GetSizeClass(), c.sizeClass) << c.width;
        EXPECT_EQ(r->GetOwnerRef(), (OwnerRef{c.ownerKind, 2})) << c.width;
    }
    const TemplateB unread;
    EXPECT_EQ(unread.GetOwnerRef(), (OwnerRef{OwnerRef::KindNone, -1}));
}

TEST(TemplateB, SetAnimationSkipsAbsentSlotsAndTheDeathSequence) {
    auto r = Record();
    r->SetAnimation(5);
    r->Frame = 2;
    r->FrameClock = 0.05f;
    // Slot 6 has no frames, so the request is dropped and the running animation keeps its place.
    r->SetAnimation(6);
    EXPECT_EQ(r->Animation, 5);
    EXPECT_EQ(r->Frame, 2);
    // Asking for the slot that is already playing restarts it, clearing both the frame and the
    // clock.
    r->SetAnimation(5);
    EXPECT_EQ(r->Frame, 0);
    EXPECT_EQ(r->FrameClock, 0.0f);

    r->Interruptible = true;
    r->SetAnimation(10);
    EXPECT_EQ(r->ChargeGlowFrame, 0);
    EXPECT_TRUE(r->Engaged);
    r->ChargeGlowFrame = 4;
    // Entering slot 10 again must not reset the glow to 0, unlike the frame counter. Switching to
    // slot 0 afterwards turns it off with -1.
    r->SetAnimation(10);
    EXPECT_EQ(r->ChargeGlowFrame, 4) << "a lit glow keeps its frame";
    r->SetAnimation(0);
    EXPECT_EQ(r->ChargeGlowFrame, -1);

    // A running death timer blocks even a slot that has frames, so the animation stays at 0.
    r->DeathTimer = 1.0f;
    r->SetAnimation(5);
    EXPECT_EQ(r->Animation, 0);
}

TEST(TemplateB, ResolveAnimationVariantPicksWallAndPhaseVariants) {
    struct Case {
        std::int32_t animation;
        std::int32_t wallSide;
        bool phaseB;
        std::int32_t resolved;
    };
    // In these cases wall sides 2 and 4 select the wall variant and sides 0 and 1 do not. Slot 5
    // at a wall gives 6 even though slot 6 has no frames here, whereas a missing phase B variant
    // falls back to its base.
    const Case cases[] = {
        {10, 0, false, 10}, {10, 0, true, 11}, {10, 2, false, 12}, {10, 4, true, 12},  // 13 absent
        {5, 4, false, 6},   {5, 1, true, 5},   {14, 0, true, 14},                       // 15 absent
    };
    auto r = Record();
    for (const Case& c : cases) {
        // Assigned directly because SetAnimation would ignore slot 14, which is empty in this
        // record.
        r->Animation = c.animation;
        r->WallSide = c.wallSide;
        r->PhaseB = c.phaseB;
        EXPECT_EQ(r->ResolveAnimationVariant(), c.resolved) << c.animation << " " << c.wallSide << " " << c.phaseB;
    }
}

TEST(TemplateB, UpdateAnimationStepsTheDisplaySlot) {
    auto r = Record();
    r->DisplayAnimation = 5;
    // Two steps of 0.05 reach exactly 0.1, so the second expectation shows that a frame ends when
    // its time is reached, not only when it is passed. The last step wraps from frame 2 to 0.
    const float steps[] = {0.05f, 0.05f, 0.1f, 0.1f};
    const std::int32_t frames[] = {0, 1, 2, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        r->UpdateAnimation(steps[i]);
        EXPECT_EQ(r->Frame, frames[i]) << i;
    }
    // Comparing addresses shows that the call returns the slot's own list and not a copy.
    EXPECT_EQ(&r->GetDisplayFrames(), &r->FramesOf(5));
    r->DisplayAnimation = 6;
    // With an empty display slot even a long step must leave the frame at 0.
    r->UpdateAnimation(1.0f);
    EXPECT_EQ(r->Frame, 0);
    EXPECT_TRUE(r->GetDisplayFrames().empty());
}

// Weapons 0 (one shot group), 1 (three) and 2 (one), over one plain projectile.
class TemplateBClone : public ::testing::Test {
protected:
    // The databases are shared by the whole process, so they are filled before each test. A
    // weapon's position in the list is the id that records refer to.
    void SetUp() override {
        using weapontest::Group;
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {{}});
        weapontest::FillEffects(EffectDatabase::Instance(), 0);
        const std::vector<WeaponTemplate> weapons = {weapontest::Weapon({Group({0})}),
                                                     weapontest::Weapon({Group({0}), Group({0}), Group({0})}),
                                                     weapontest::Weapon({Group({0})})};
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload(weapons));
    }
    // Weapons are emptied before the projectiles they were set up over, and later tests find
    // neither left behind.
    void TearDown() override {
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
    }
};

TEST_F(TemplateBClone, CloneIsALiveActorSharingTheFrames) {
    const auto prototype = ReadBack(Written(*FullRecord()), 3);
    const auto a = TemplateB::Clone(*prototype, true, 100.0f, 50.0f);
    // The false flag marks a summoned actor, which loses its reward; the clone made with true
    // keeps it.
    const auto b = TemplateB::Clone(*prototype, false, 0.0f, 0.0f);

    EXPECT_EQ(a->Position, fw::Vec2f(100.0f, 50.0f));
    EXPECT_EQ(a->PreviousPosition, fw::Vec2f(100.0f, 50.0f));
    EXPECT_EQ(a->RecordId, 3);
    // Health starts from the record's MaxHealth of 30, not from the constructor's 9.
    EXPECT_EQ(a->Health, 30.0f);
    EXPECT_EQ(a->Reward, 15);
    EXPECT_EQ(b->Reward, 0) << "summoned actors drop no currency";
    EXPECT_EQ(a->FrameWidth, 48);
    EXPECT_EQ(Written(*a), Written(*prototype)) << "every file field is copied (reward kept)";

    // The frames are shared, not copied, so a write through one actor shows in the other clone and
    // in the prototype.
    a->Animations->Frames[5][1].X = 999;
    EXPECT_EQ(b->FramesOf(5)[1].X, 999);
    EXPECT_EQ(prototype->FramesOf(5)[1].X, 999);

    // A clone starts in phase A, so its current values come from the A fields: 0.4 and not 0.6,
    // 1.25 and not 2.5, 0.5 and not 0.25.
    EXPECT_FALSE(a->PhaseB);
    EXPECT_EQ(a->WindUp, 0.4f);
    EXPECT_TRUE(a->Interruptible);
    EXPECT_EQ(a->FiringTime, 1.25f);
    EXPECT_EQ(a->AttackSpeedFactor, 0.5f);

    ASSERT_NE(a->WeaponA, nullptr);
    EXPECT_EQ(a->WeaponA->TemplateId(), 2);
    // Kind 2 follows from width 48 and 3 is the index the prototype was read under. The actor
    // itself is part of the reference.
    EXPECT_EQ(a->WeaponA->Shooter(), (OwnerRef{2, 3, a}));
    EXPECT_EQ(a->WeaponA->Shooter().Reference(), a) << "the live actor fires its own weapons";
    EXPECT_EQ(a->WeaponB, nullptr);
    // Unlike the frames, weapons are separate objects for each clone.
    EXPECT_NE(a->WeaponA, b->WeaponA);
    EXPECT_EQ(a->AimDirections.size(), 1u);
}

TEST_F(TemplateBClone, AimListsFollowTheLargerWeapon) {
    auto prototype = Record();
    prototype->WeaponIdA = 0;
    prototype->WeaponIdB = 1;
    const auto actor = TemplateB::Clone(*prototype, true, 0.0f, 0.0f);
    // The lists are sized by the larger shot group count, max(1, 3) = 3, not by the sum of 4, so
    // both weapons can use them.
    EXPECT_EQ(actor->AimDirections.size(), 3u);
    EXPECT_EQ(actor->AimLengths.size(), 3u);
    ASSERT_NE(actor->WeaponB, nullptr);
    EXPECT_EQ(actor->WeaponB->TemplateId(), 1);

    prototype->WeaponIdA = -1;
    // Negative ids mean no weapon; -7 is treated like -1. With neither weapon present the aim
    // lists stay empty.
    prototype->WeaponIdB = -7;
    const auto unarmed = TemplateB::Clone(*prototype, true, 0.0f, 0.0f);
    EXPECT_EQ(unarmed->WeaponA, nullptr);
    EXPECT_EQ(unarmed->WeaponB, nullptr);
    EXPECT_TRUE(unarmed->AimLengths.empty());
}

}  // namespace
}  // namespace game

/*
 * Steps single weapons through time and checks what each call to Fire reports: the sequence of
 * groups, the cooldown, aiming, spin, mounts, damage mode, sounds and the actor supply. Record and
 * Group build templates, Make loads them into the shared weapon table and creates a weapon from
 * the first, and the fixture's Fire advances it by one step. That helper passes no projectile
 * pool, so the tests judge the returned FireResult, the weapon's own state and the muzzle effects
 * instead of shots. A weapon carries its state from call to call, so the order of the Fire calls
 * within a test matters. The databases, effects and player profile are shared by the process and
 * are put back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/TemplateTreeNode.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/Weapon.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/EffectRecordWriter.h"

namespace game {
namespace {

using weapontest::FillProjectiles;
using weapontest::FillTemplatesB;
using weapontest::ReadWeapons;
using weapontest::WeaponPayload;

constexpr float Pi = std::numbers::pi_v<float>;
// A quarter of a second is exact in binary, so sums of steps meet delays and cooldowns without
// rounding error.
constexpr float Step = 0.25f;

void ExpectNear(fw::Vec2f actual, fw::Vec2f expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

// The default entry fires projectile 0 from muzzle point 0; aim mode 0 follows the facing.
WeaponShotGroup Group(float delay, std::int32_t aimMode = 0, std::vector<WeaponShotEntry> entries = {{0, 0}}) {
    WeaponShotGroup group;
    group.Delay = delay;
    group.AimMode = aimMode;
    group.Entries = std::move(entries);
    return group;
}

// One muzzle point at the origin puts the muzzle right on the weapon's position. With cooldown and
// repeats left at 0, the groups run as a plain sequence with no pause behind it.
WeaponTemplate Record(std::vector<WeaponShotGroup> groups, float cooldown = 0.0f, std::int32_t repeats = 0) {
    WeaponTemplate record;
    record.Name = "test";
    record.MuzzlePoints = {{0.0f, 0.0f}};
    record.Groups = std::move(groups);
    record.CyclePause = cooldown;
    record.RepeatCount = repeats;
    return record;
}

// An actor that stands somewhere facing some way.
class Mount : public TestRoomActor {
public:
    // Lets a test turn the mount by assigning a field.
    float GetAngle() const override { return angle; }
    float angle = 0.0f;
};

// The weapon table holds the test's records; projectiles 0 (plain) and 1 (releases two of regular
// actor 0/0) and one muzzle effect exist; every effect layer is empty.
class WeaponFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of the list gives the ids: the empty template is 0, the one that releases
        // actors is 1.
        FillProjectiles(ProjectileTemplateDatabase::Instance(),
                        {{}, {.spawnActorKind = 0, .spawnActorId = 0, .spawnActorCount = 2}});
        const std::vector<std::uint8_t> effects = testsupport::EffectRecordWriter::Table({testsupport::EffectRecordWriter::Simple(1, 1.0f)});
        fw::BinaryReader reader(effects);
        EffectDatabase::Instance().Read(reader);
        EffectsManager::Instance().ClearAll();
    }
    void TearDown() override {
        // Live effects are dropped before the effect table is emptied below. The spawn function,
        // the templates and the profile fields are reset too, since they would otherwise carry
        // over into the next test.
        EffectsManager::Instance().ClearAll();
        WeaponTemplate::SetSpawnedActorFunction(nullptr);
        FillTemplatesB(TemplateBDatabase::Instance(), {});
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({}));
        FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
        const std::vector<std::uint8_t> none = testsupport::EffectRecordWriter::Table({});
        fw::BinaryReader reader(none);
        EffectDatabase::Instance().Read(reader);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.SlotId0 = 0;
        profile.Level = 0;
    }

    // Puts the records in the weapon table and makes a weapon of the first.
    static std::shared_ptr<Weapon> Make(const std::vector<WeaponTemplate>& records) {
        // Replaces the whole table, so a weapon made earlier in the same test no longer has its
        // own records there.
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload(records));
        return std::make_shared<Weapon>(0, OwnerRef{});
    }

    // One step facing right from (100, 100), aiming at target.
    static FireResult Fire(Weapon& weapon, bool trigger, fw::Vec2f target = fw::Vec2f::Zero,
                           fw::Vec2f facing = {1.0f, 0.0f}, float dt = Step) {
        // The weapon stands at (100, 100) unless it is mounted. A zero target counts as having no
        // target, which the damage mode test relies on.
        return weapon.Fire(trigger, nullptr, nullptr, 0, 0, false, {100.0f, 100.0f}, fw::Vec2f::Zero, facing, target, dt);
    }
};

TEST_F(WeaponFixture, WithoutCooldownTheGroupsFireInTurnAndAStartedSequenceFinishesAfterRelease) {
    struct Case {
        std::int32_t groups;
        std::vector<bool> trigger;
        std::vector<std::int32_t> states;
        // IsFiring is read after each step, so it is already false after the step that fires the
        // last group and stays false for a weapon with a single group.
        std::vector<bool> firing;
    };
    const std::vector<Case> cases = {
        // Three groups: held for two steps, released; the third group still fires, then nothing.
        {3, {true, true, false, false, false}, {1, 1, 1, 0, 0}, {true, true, false, false, false}},
        // Held through a whole sequence and into the next.
        {3, {true, true, true, true, false, false}, {1, 1, 1, 1, 1, 1}, {true, true, false, true, true, false}},
        // A single group stops as soon as the trigger does.
        {1, {true, true, false, false}, {1, 1, 0, 0}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        const auto weapon = Make({Record(std::vector<WeaponShotGroup>(static_cast<std::size_t>(c.groups), Group(0.0f)))});
        std::vector<std::int32_t> states;
        std::vector<bool> firing;
        // A release does not cut a sequence short: in the first case the third step has no trigger
        // and still reports 1 for the third group.
        for (const bool held : c.trigger) {
            states.push_back(Fire(*weapon, held).state);
            firing.push_back(weapon->IsFiring());
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(firing, c.firing);
    }
}

TEST_F(WeaponFixture, CooldownTwoWithThreeRepeatsReportsTheFirstPassAndTheWholeSequenceThenWaits) {
    // Two groups, the second 0.25 s after the first: three passes in six steps, then 2 s of cooldown.
    const auto weapon = Make({Record({Group(0.0f), Group(0.25f)}, 2.0f, 3)});
    std::vector<std::int32_t> states;
    std::vector<bool> starts;
    for (std::int32_t step = 0; step < 15; ++step) {
        // Released after the second step: the sequence still runs to its end.
        const FireResult result = Fire(*weapon, step < 2 || step >= 6);
        states.push_back(result.state);
        starts.push_back(result.sequenceStart);
        if (step == 4) {
            EXPECT_TRUE(weapon->IsFiring());
        }
        if (step == 6) {
            EXPECT_FALSE(weapon->IsFiring()) << "the cooldown runs";
        }
    }
    // State 2 marks the end of the first pass, 3 the end of the whole sequence, 1 another fired
    // group and 0 an idle step. The cooldown of 2 s takes eight steps of 0.25 s, steps 6 to 13, so
    // step 14 starts the next sequence.
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, 2, 1, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(starts, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false, false,
                                         false, false, false, true}));
}

TEST_F(WeaponFixture, TheCooldownKeepsTheTimeItOverran) {
    // One pass of one group, a 0.5 s cooldown and steps of 0.375 s: the cooldown overruns by 0.25,
    // 0.125 and 0, so the waits between sequences take two, one, one and two steps.
    const auto weapon = Make({Record({Group(0.0f)}, 0.5f, 1)});
    std::vector<std::int32_t> states;
    for (std::int32_t step = 0; step < 11; ++step) {
        states.push_back(Fire(*weapon, true, fw::Vec2f::Zero, {1.0f, 0.0f}, 0.375f).state);
    }
    // Traced: after the first shot the clock reads 0.375, then 0.75, which is 0.25 over. The next
    // wait starts from that 0.25, and 0.25 + 0.375 = 0.625 ends it in one step with 0.125 left;
    // then 0.125 + 0.375 = 0.5 ends it exactly. The step that completes a cooldown still reports
    // 0, and the shot comes one step later.
    EXPECT_EQ(states, (std::vector<std::int32_t>{3, 0, 0, 3, 0, 3, 0, 3, 0, 0, 3}));
}

TEST_F(WeaponFixture, ACooldownWithoutRepeatsEndsItsSequenceAfterOnePass) {
    // Zero and negative repeat counts both mean a single pass.
    for (const std::int32_t repeats : {0, -4}) {
        SCOPED_TRACE(repeats);
        const auto weapon = Make({Record({Group(0.0f), Group(0.0f)}, 1.0f, repeats)});
        EXPECT_EQ(Fire(*weapon, false).state, 0);
        EXPECT_EQ(Fire(*weapon, true).state, 1);
        // With a single pass, the end of the first pass is also the end of the sequence, and 3 is
        // reported rather than 2. The trigger is already released here, so the second group fires
        // as the rest of a started sequence.
        EXPECT_EQ(Fire(*weapon, false).state, 3);
        EXPECT_FALSE(weapon->IsFiring());
        EXPECT_EQ(Fire(*weapon, false).state, 0);
        // Both delays are 0, so the period is the cooldown alone.
        EXPECT_FLOAT_EQ(weapon->CyclePeriod(), 1.0f);
    }
}

TEST_F(WeaponFixture, TheCyclePeriodAndFiringTimeFollowTheCooldownOrTheDelays) {
    struct Case {
        WeaponTemplate record;
        float period;
        float firingTime;
    };
    const std::vector<Case> cases = {
        {Record({Group(0.0f), Group(0.5f)}), 0.25f, 0.25f},
        {Record({Group(0.5f), Group(0.25f)}), 0.75f, 0.25f},
        // Three passes, the first without group 0's delay.
        {Record({Group(0.125f), Group(0.25f)}, 2.0f, 3), 2.0f + 0.25f + 2 * 0.375f, 1.0f},
        {Record({Group(0.125f), Group(0.25f)}, 2.0f, 0), 2.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const auto weapon = Make({c.record});
        EXPECT_FLOAT_EQ(weapon->CyclePeriod(), c.period);
        // A new weapon starts with its clock at the full period, so it need not wait before its
        // first sequence.
        EXPECT_FLOAT_EQ(weapon->CycleTimer(), c.period) << "ready at once";
        EXPECT_FLOAT_EQ(weapon->FiringTime(), c.firingTime);
    }
}

TEST_F(WeaponFixture, TheCycleClockRestartsWithASequenceAndFillsWhileRecovering) {
    const auto weapon = Make({Record({Group(0.0f)})});
    Fire(*weapon, true);
    // The step that starts a sequence leaves the clock at 0; its own 0.25 s is not counted.
    EXPECT_FLOAT_EQ(weapon->CycleTimer(), 0.0f);
    Fire(*weapon, false);
    EXPECT_FLOAT_EQ(weapon->CycleTimer(), 0.25f);
    Fire(*weapon, false);
    EXPECT_FLOAT_EQ(weapon->CycleTimer(), 0.25f) << "a full cycle stops filling";
}

TEST_F(WeaponFixture, VolleyNumbersCountFiredGroupsAndNeverGiveMinusOne) {
    struct Case {
        std::int32_t current;
        std::int32_t next;
    };
    // -1 is left out, so -2 is followed by 0. The largest value wraps round to the smallest one,
    // which plain signed addition could not do with a defined result.
    for (const Case c : {Case{0, 1}, Case{-3, -2}, Case{-2, 0}, Case{std::numeric_limits<std::int32_t>::max(),
                                                                     std::numeric_limits<std::int32_t>::min()}}) {
        EXPECT_EQ(Weapon::NextVolleyNumber(c.current), c.next) << c.current;
    }
    const auto weapon = Make({Record({Group(0.0f), Group(0.75f)})});
    Fire(*weapon, true);
    Fire(*weapon, true);
    // The counter goes up when a group fires, not on each step: it stays at 1 while the second
    // group is waiting.
    EXPECT_EQ(weapon->VolleyCounter(), 1) << "the second group waits for its delay";
    Fire(*weapon, true);
    EXPECT_EQ(weapon->VolleyCounter(), 2);
}

TEST_F(WeaponFixture, TheFirstShotsDirectionFollowsTheAimMode) {
    struct Case {
        std::int32_t aimMode;
        fw::Vec2f direction;
    };
    // Muzzle (100, 100), muzzle point (4, 0), facing down, target (130, 144).
    const std::vector<Case> cases = {
        {0, {0.0f, 1.0f}},    // the facing
        {1, {0.0f, 1.0f}},    // the point turned by the facing, from the muzzle
        {2, {0.6f, 0.8f}},    // from the turned point (100, 104) to the target
        {3, {1.0f, 0.0f}},    // the point itself
        {4, {0.6f, 0.8f}},    // the live target, the same when not mounted
        {5, {0.0f, -1.0f}},   // the fixed angle
        {9, {0.0f, 0.0f}},    // unknown: nothing fires
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aimMode);
        WeaponTemplate record = Record({Group(0.0f, c.aimMode)});
        record.MuzzlePoints = {{4.0f, 0.0f}};
        record.Groups[0].FixedAngle = -Pi / 2.0f;
        const auto weapon = Make({record});
        const FireResult result = Fire(*weapon, true, {130.0f, 144.0f}, {0.0f, 1.0f});
        // The unknown mode reports 1 as well: the group counts as fired and the sequence goes on,
        // although its direction stays zero.
        EXPECT_EQ(result.state, 1);
        ExpectNear(result.firstDirection, c.direction);
    }
}

TEST_F(WeaponFixture, TheFiredGroupHandsBackItsValuesAndSpawnsItsMuzzleEffect) {
    WeaponTemplate record = Record({Group(0.0f, 2)});
    record.Groups[0].OwnerMoveSpeed = 80.0f;
    record.Groups[0].OwnerMoveDuration = 0.5f;
    record.Groups[0].OwnerMoveParameter = -1.0f;
    record.Groups[0].EffectType = 0;
    const auto weapon = Make({record});
    // The target lies straight above the muzzle, so the direction is (0, -1) and the effect's
    // angle below is -pi/2.
    const FireResult result = Fire(*weapon, true, {100.0f, 50.0f});
    // The values come back in the order speed, duration, parameter.
    EXPECT_EQ(result.groupValues, (std::array<float, 3>{80.0f, 0.5f, -1.0f}));
    const EffectPool& layer = EffectsManager::Instance().Layer(3);
    // The effect appears although no projectile pool was given.
    ASSERT_EQ(layer.Count(), 1);
    EXPECT_EQ(layer.At(0).position, (fw::Vec2f{100.0f, 100.0f}));
    EXPECT_FLOAT_EQ(layer.At(0).rotation, -Pi / 2.0f) << "towards the target";
}

TEST_F(WeaponFixture, TheSpinTakesTheShootersSideAndTurnsTheFixedPattern) {
    struct Case {
        std::int32_t orientation;
        fw::Vec2f facing;
        fw::Vec2f target;
        // The first shot on the first and the second firing step.
        fw::Vec2f first;
        fw::Vec2f second;
    };
    // Spin pi/2 rad/s, steps of 0.25 s: the second step turns the pattern by pi/8 (its sign mirrored).
    const fw::Vec2f ahead{1.0f, 0.0f};
    // The pattern turned by pi/8, about (0.924, 0.383). Mirroring the spin flips the sign of Y;
    // starting half a turn round flips both signs.
    const fw::Vec2f turned{std::cos(Pi / 8.0f), std::sin(Pi / 8.0f)};
    // Half a turn minus pi/8: cos(pi - x) is -cos(x), while sin(pi - x) stays sin(x).
    const fw::Vec2f back{-turned.X, turned.Y};
    const std::vector<Case> cases = {
        {0, {1.0f, 0.0f}, {0.0f, 0.0f}, ahead, turned},
        // Facing right: mirrored and started half a turn round.
        {1, {1.0f, 0.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, back},
        {1, {-1.0f, 0.0f}, {0.0f, 0.0f}, ahead, turned},
        // Facing down: mirrored.
        {2, {0.0f, 1.0f}, {0.0f, 0.0f}, ahead, {turned.X, -turned.Y}},
        // Both: mirrored twice, started half a turn round.
        {3, {1.0f, 1.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {-turned.X, -turned.Y}},
        // By the side of the facing the target lies on.
        {4, {1.0f, 0.0f}, {200.0f, 150.0f}, ahead, turned},
        {4, {1.0f, 0.0f}, {200.0f, 50.0f}, ahead, {turned.X, -turned.Y}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // Mode 3 uses the muzzle point's own direction and ignores the facing, so a change in the
        // result can come only from the spin.
        WeaponTemplate record = Record({Group(0.0f, 3)});
        record.MuzzlePoints = {{8.0f, 0.0f}};
        record.SweepSpeed = Pi / 2.0f;
        record.SweepMirrorMode = c.orientation;
        const auto weapon = Make({record});
        // The first firing step shows the starting angle without any turn; the spin first shows in
        // the second step.
        ExpectNear(Fire(*weapon, true, c.target, c.facing).firstDirection, c.first);
        ExpectNear(Fire(*weapon, true, c.target, c.facing).firstDirection, c.second);
        // Recovering resets the spin: the next firing step starts fresh.
        Fire(*weapon, false);
        // Getting the first direction again shows that the angle was reset and did not go on from
        // the second step.
        ExpectNear(Fire(*weapon, true, c.target, c.facing).firstDirection, c.first);
    }
}

TEST_F(WeaponFixture, AMountedWeaponFiresFromItsMountAndAimsAtTheTargetLatchedOnTheRisingEdge) {
    WeaponTemplate record = Record({Group(0.0f, 2), Group(0.0f, 4)});
    record.Groups[0].EffectType = 0;
    record.MuzzlePoints = {{0.0f, 0.0f}};
    // The two groups differ in aim mode and fire in turn, which lets one weapon show both the
    // latched and the live target.
    const auto weapon = Make({record});
    auto actor = std::make_shared<Mount>();
    actor->position = {50.0f, 60.0f};
    actor->angle = Pi / 2.0f;
    TemplateTreeNode node;
    node.WorldPosition = {10.0f, 20.0f};
    node.WorldAngle = 0.0f;
    weapon->SetMountActor(actor);
    // Actor and node are both set, at different places. The actor takes precedence for as long as
    // it exists.
    weapon->SetMountNode(&node);
    // Uses the same record, but its muzzle sits 10 units along the mount's own direction.
    auto withOffset = std::make_shared<Weapon>(0, "mounted", OwnerRef{}, fw::Vec2f{10.0f, 0.0f}, 0.0f);
    withOffset->SetMountActor(actor);

    // Group 0 aims at the target latched when the trigger rose, group 1 at the live one.
    ExpectNear(Fire(*weapon, true, {50.0f, 160.0f}).firstDirection, {0.0f, 1.0f});
    // This is the second group, so it follows the new target, to the right of the mount at (50,
    // 60).
    ExpectNear(Fire(*weapon, true, {150.0f, 60.0f}).firstDirection, {1.0f, 0.0f});
    // The trigger was held throughout, so this new sequence has no rising edge and still aims at
    // the first target, straight below.
    ExpectNear(Fire(*weapon, true, {150.0f, 60.0f}).firstDirection, {0.0f, 1.0f});
    // The muzzle is the mount's position plus the offset turned by the mount's angle.
    Fire(*withOffset, true, {50.0f, 160.0f});
    const EffectPool& layer = EffectsManager::Instance().Layer(3);
    // Group 0 has fired twice and the offset weapon once; group 1 has no muzzle effect. The order
    // of the calls gives the indices used below.
    ASSERT_EQ(layer.Count(), 3);
    ExpectNear(layer.At(0).position, {50.0f, 60.0f});
    // The mount is turned by pi/2, so the offset (10, 0) becomes (0, 10) and the muzzle sits at
    // (50, 70).
    ExpectNear(layer.At(2).position, {50.0f, 70.0f}, 1e-4f);

    // Once the actor is gone, the tree node places the muzzle.
    EXPECT_EQ(Fire(*weapon, false).state, 1) << "the started sequence ends first";
    // The weapon does not keep its mount alive: with the test's pointer gone, the actor has ended
    // and the node takes over.
    actor.reset();
    withOffset.reset();
    Fire(*weapon, true, {10.0f, 120.0f});
    ASSERT_EQ(layer.Count(), 4);
    // The position (100, 100) passed to Fire plays no part for a mounted weapon.
    ExpectNear(layer.At(3).position, {10.0f, 20.0f});
}

TEST_F(WeaponFixture, TheWeaponBaseDirectionIsTheMountsAngleWithTheAngleOffset) {
    const auto mounted = [&](float angleOffset) {
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({Record({Group(0.0f, 0)})}));
        return std::make_shared<Weapon>(0, "turret", OwnerRef{}, fw::Vec2f::Zero, angleOffset);
    };
    TemplateTreeNode node;
    node.WorldAngle = Pi / 4.0f;
    // The expected angles are pi/4, pi/2 and 0.
    for (const float angleOffset : {0.0f, Pi / 4.0f, -Pi / 4.0f}) {
        SCOPED_TRACE(angleOffset);
        const auto weapon = mounted(angleOffset);
        weapon->SetMountNode(&node);
        const float angle = Pi / 4.0f + angleOffset;
        // The facing passed in points left, away from the expected directions, so the test fails
        // if it is used in place of the mount's angle.
        ExpectNear(Fire(*weapon, true, {}, {-1.0f, 0.0f}).firstDirection, {std::cos(angle), std::sin(angle)});
    }
}

TEST_F(WeaponFixture, TheDamageModeComesFromTheLoadedShotsForThePlayersWeaponOnly) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The list is saved and put back by the test itself, because TearDown resets the slot and the
    // level but not these entries.
    const std::vector<std::uint32_t> kept = profile.LevelEntries;
    profile.SlotId0 = 9;
    profile.Level = 2;
    // At least two entries are needed, since level 2 reads entry 1.
    profile.LevelEntries.assign(std::max<std::size_t>(kept.size(), 2), 0u);
    profile.LevelEntries[1] = 2;
    // Two groups make a sequence last two steps, so the second call falls inside it and the third
    // starts a new one.
    const auto weapon = Make({Record({Group(0.0f), Group(0.0f)})});
    Fire(*weapon, true);
    EXPECT_EQ(weapon->DamageMode(), 2) << "set at the start of a sequence";
    profile.LevelEntries[1] = 1;
    Fire(*weapon, true);
    EXPECT_EQ(weapon->DamageMode(), 2) << "kept within the sequence";
    Fire(*weapon, true);
    EXPECT_EQ(weapon->DamageMode(), 1);
    Fire(*weapon, true, {5.0f, 5.0f});
    // This call fires the second group of a running sequence, so a target sets the mode to 0 even
    // between sequence starts.
    EXPECT_EQ(weapon->DamageMode(), 0) << "an enemy's weapon aims at a target";
    profile.SlotId0 = 0;
    Fire(*weapon, true);
    // An empty slot gives mode 0, whatever the level's entry holds.
    EXPECT_EQ(weapon->DamageMode(), 0);
    profile.LevelEntries = kept;
}

TEST_F(WeaponFixture, LimitedSoundsAreGrantedOncePerVolley) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        WeaponTemplate record = Record({Group(0.0f), Group(0.0f)});
        record.SingleTrigger = limited;
        const auto weapon = Make({record});
        EXPECT_TRUE(weapon->ClaimStopSound());
        // The first claim is granted either way. With SingleTrigger set, a second one is refused
        // until the weapon fires again; otherwise claims keep being granted. Stop and removal
        // sounds are counted apart, so using up one leaves the other.
        EXPECT_EQ(weapon->ClaimStopSound(), !limited);
        EXPECT_TRUE(weapon->ClaimRemovalSound());
        EXPECT_EQ(weapon->ClaimRemovalSound(), !limited);
        // Without cooldown and repeats the claims come back with each group.
        Fire(*weapon, true);
        EXPECT_TRUE(weapon->ClaimStopSound());
        EXPECT_TRUE(weapon->ClaimRemovalSound());
    }
}

TEST_F(WeaponFixture, TheSupplyHandsOutActorsNotInPlayByKindAndId) {
    FillTemplatesB(TemplateBDatabase::Instance(), {{{}}});
    // The spawn function and the templates must be in place before Make, because the weapon builds
    // its supply when it is constructed, not when it fires. The actors are created out of play,
    // which makes them available.
    WeaponTemplate::SetSpawnedActorFunction([](const TemplateB&) {
        auto actor = std::make_shared<TestRoomActor>(false);
        return actor;
    });
    // The entry names projectile 1, whose template releases two actors, hence a supply of two.
    const auto weapon = Make({Record({Group(0.0f, 0, {{1, 0}})})});
    ASSERT_TRUE(weapon->HasActorSupply());
    EXPECT_EQ(weapon->CountAllAvailableActors(), 2);
    EXPECT_EQ(weapon->CountAvailableActors(0, 0), 2);
    EXPECT_EQ(weapon->CountAvailableActors(0, 1), 0);
    EXPECT_EQ(weapon->TakeAvailableActor(0, 1), nullptr);
    const std::shared_ptr<RoomActor> taken = weapon->TakeAvailableActor(0, 0);
    ASSERT_NE(taken, nullptr);
    // Taking an actor does not remove it from the supply.
    EXPECT_EQ(taken, weapon->ActorSupply().front());
    // Being alive is what makes an actor unavailable: the count falls to 1 and the next request
    // gets the other actor.
    static_cast<TestRoomActor&>(*taken).alive = true;
    EXPECT_EQ(weapon->CountAvailableActors(0, 0), 1);
    EXPECT_EQ(weapon->TakeAvailableActor(0, 0), weapon->ActorSupply().back());

    // An id of -1 makes a weapon without a template. It can be fired without harm and returns the
    // empty result.
    const auto none = std::make_shared<Weapon>(-1, OwnerRef{});
    EXPECT_FALSE(none->HasActorSupply());
    EXPECT_EQ(none->Template(), nullptr);
    EXPECT_EQ(none->Fire(true, nullptr, nullptr, 0, 0, false, {}, {}, {1.0f, 0.0f}, {}, Step), FireResult::None);
}

TEST_F(WeaponFixture, ConstructionKeepsTheOwnersDataAndRefusesAnUnknownTemplate) {
    ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({Record({Group(0.0f)})}));
    const OwnerRef shooter{OwnerRef::KindRoomObject, 12, nullptr};
    const Weapon full(0, "cannon", shooter, {3.0f, -2.0f}, 0.5f);
    EXPECT_EQ(full.TemplateId(), 0);
    EXPECT_EQ(full.Name(), "cannon");
    EXPECT_EQ(full.Shooter(), shooter);
    EXPECT_EQ(full.Offset(), (fw::Vec2f{3.0f, -2.0f}));
    EXPECT_EQ(full.AngleOffset(), 0.5f);
    // The weapon refers to the record in the table and does not hold a copy, as the equal
    // addresses show.
    EXPECT_EQ(full.Template(), &WeaponTemplateDatabase::Instance().Get(0));
    const Weapon brief(0, shooter);
    EXPECT_EQ(brief.Name(), Weapon::DefaultName);
    EXPECT_EQ(brief.Offset(), fw::Vec2f::Zero);
    // The table holds one record, so id 1 is the first one out of range and already the
    // constructor throws.
    EXPECT_THROW(Weapon(1, shooter), fw::IndexOutOfRangeError);
}

}  // namespace
}  // namespace game

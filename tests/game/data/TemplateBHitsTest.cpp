/*
 * Checks how a regular actor reacts to strikes, pushes, blasts, heavy and super hits: health,
 * knockback, stun, combo, score, drops, revival and defeat. A test builds an actor with the
 * fixture's Actor or its own prototype, calls a hit method, and reads the result from the actor's
 * fields and from the singletons it touches, such as the profile, the pickup ring, the effect
 * layers and the floor. No frame update runs, so timers stay as set until a test changes them by
 * hand. SetUp clears the shared state first, since the singletons live on between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/Floor.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/harness/FakeInputDevice.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/EffectRecordWriter.h"

namespace game {
namespace {

// Serves as a marker as well as a number. As damage it means a forced defeat that skips the
// modifiers, as heavy hit strength it turns on the repeated id check, and as an attack timer it
// keeps a defeated actor from attacking.
constexpr float Largest = std::numeric_limits<float>::max();
// A fixed seed makes the random drops repeat from run to run. The tests still check ranges for
// them, not exact values.
constexpr std::int32_t Seed = 36;
// Large enough for records 1 and 2, which the tests use as indices into the discovery lists.
constexpr std::int32_t DiscoverySize = 5;

// A regular actor's services as a room in play leaves them: a new run on level 2 without options,
// run flags or selections, five discovery entries per group, a seeded random source, 200 plain
// effect definitions, empty effect layers and pickup ring, no input device, no floor, no markers.
class TemplateBHits : public ::testing::Test {
protected:
    // GameMode and SelectionsActive are set before BeginRun, and the discovery lists are filled
    // after it so that the run's start can't replace them. The effect definitions are loaded
    // before a hit can spawn an effect; 200 of them cover the highest numbers named here, 105 and
    // 106.
    void SetUp() override {
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        profile.BeginRun(false);
        RandomSource::Instance().Generator() = TinyMt32Generator(Seed);
        for (std::vector<std::int32_t>* states :
             {&profile.DiscoveryGroup0, &profile.DiscoveryGroup1, &profile.DiscoveryGroup2}) {
            states->assign(DiscoverySize, 0);
        }
        LoadEffects(200);
        EffectsManager::Instance().ClearAll();
        PickupPool::Instance().CollectAll();
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
        InputBindings::Instance().SetActiveDevice(nullptr);
        SmallSingletonC& hitStop = SmallSingletonC::Instance();
        // The hit stop is a singleton too, so a freeze started by one test's hit would otherwise
        // still be running in the next.
        hitStop.Timer = hitStop.SelectedFreeze = hitStop.SelectedSlow = 0.0f;
        Floor& floor = Floor::Instance();
        floor.rooms.reset();
        floor.roomClearedCount = 0;
        floor.dropPoint = floor.dropVelocity = fw::Vec2f::Zero;
    }
    // Live effects are cleared before the definitions are replaced by an empty table, so none
    // remains that refers to a definition no longer loaded.
    void TearDown() override {
        InputBindings::Instance().SetActiveDevice(nullptr);
        ManagerS2::Instance().ClearMarkers();
        EffectsManager::Instance().ClearAll();
        PickupPool::Instance().CollectAll();
        LoadEffects(0);
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
        profile.ResetToDefaults();
        profile.GameMode = 0;
    }

    // Goes through the binary table format that the database reads, with n equal definitions.
    static void LoadEffects(std::int32_t n) {
        const std::vector<Effect> definitions(static_cast<std::size_t>(n),
                                              testsupport::EffectRecordWriter::Simple(2, 0.1f));
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }
    // Weapon 0: one shot group over one plain projectile.
    static void LoadWeapon() {
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {{}});
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(),
                                weapontest::WeaponPayload({weapontest::Weapon({weapontest::Group({0})})}));
    }

    // A live, engaged actor of record 1 at (100, 80) with 100 health, no weapons and no reward; slot 0
    // one frame of the given width, slots 2 (walk), 10 (wind-up) and 26 (knocked) present.
    static std::shared_ptr<TemplateB> Actor(std::int32_t width = 32) {
        TemplateB prototype;
        prototype.RecordId = 1;
        // Frames are square and lie one row per slot, so slot 10 of a 32 wide actor starts at Y
        // 320. The two frames of a slot are equal.
        const auto frame = [width](std::int32_t row) { return fw::IntRect(0, row * width, width, width); };
        for (const std::int32_t slot : {0, 2, 10, 26}) {
            prototype.Animations->Frames[static_cast<std::size_t>(slot)] = {frame(slot), frame(slot)};
            prototype.Animations->FrameTimes[static_cast<std::size_t>(slot)] = 0.1f;
        }
        prototype.WeaponIdA = -1;
        prototype.WeaponIdB = -1;
        prototype.MaxHealth = 100.0f;
        // At position (100, 80) this box has its centre at (108, 88), where the blast test expects
        // its effects.
        prototype.HurtBox = CollisionBox(0.0f, 0.0f, 16.0f, 16.0f);
        auto actor = TemplateB::Clone(prototype, true, 100.0f, 80.0f);
        actor->Engaged = true;
        // Factors of 1 make the first hit deal its plain damage. Later hits may be scaled by what
        // the earlier ones left here.
        actor->RepeatHitFactor = 1.0f;
        actor->ComboMultiplier = 1.0f;
        actor->AttackTimer = 2.0f;
        return actor;
    }
    static std::int32_t Pickups() { return PickupPool::Instance().Ring().Count(); }
    // A pickup stretches its launch by 0.75 to 1.2 as it starts.
    static void ExpectLaunchLength(const Pickup& pickup, float length) {
        EXPECT_GE(pickup.LaunchVector().Length(), length * 0.75f - 1e-4f);
        EXPECT_LE(pickup.LaunchVector().Length(), length * 1.2f + 1e-4f);
    }
    // Sets both bits, since an option has to be unlocked as well as enabled to count.
    void SetOption(std::int32_t n) {
        profile.UnlockedOptions |= 1u << n;
        profile.EnabledOptions |= 1u << n;
    }
    // The shift is done in 64 bits because run flags go beyond 31; the push test uses flag 43.
    void SetRunFlag(std::int32_t n) { profile.RunFlags |= std::uint64_t{1} << n; }

    PlayerProfile& profile = PlayerProfile::Instance();
};

// The four hit kinds remember the last attack id, here 7, and answer false when it comes again.
// HitStun and KnockbackTimer are set to zero between the two calls, so a second hit that restarted
// either one would be seen.
TEST_F(TemplateBHits, ARepeatedAttackIdChangesNothingNotEvenTheHitStun) {
    struct Case {
        const char* name;
        std::function<bool(TemplateB&)> hit;
    };
    const Case cases[] = {
        {"strike", [](TemplateB& a) { return a.StrikeHit(7, {90.0f, 80.0f}); }},
        {"light", [](TemplateB& a) { return a.LightHit(7, {90.0f, 80.0f}); }},
        {"lunge", [](TemplateB& a) { return a.LungeHit(7, {90.0f, 80.0f}, {1.0f, 0.0f}, 20.0f, 0.2f); }},
        {"heavy", [](TemplateB& a) { return a.HeavyHit(7, {1.0f, 0.0f}, {}, Largest) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actor = Actor();
        ASSERT_TRUE(c.hit(*actor));
        const float health = actor->Health;
        EXPECT_LT(health, 100.0f);
        actor->HitStun = 0.0f;
        actor->KnockbackTimer = 0.0f;
        EXPECT_FALSE(c.hit(*actor));
        EXPECT_EQ(actor->Health, health);
        EXPECT_EQ(actor->HitStun, 0.0f);
        EXPECT_EQ(actor->KnockbackTimer, 0.0f);
    }
    // A heavy hit short of the largest strength is never deduplicated.
    const auto actor = Actor();
    EXPECT_EQ(actor->HeavyHit(7, {1.0f, 0.0f}, {}, 1.0f), 1);
    EXPECT_EQ(actor->HeavyHit(7, {1.0f, 0.0f}, {}, 1.0f), 1);
    // Two accepted hits at 1.25 each leave 97.5. The second is not weakened, unlike a repeated
    // push or blast.
    EXPECT_FLOAT_EQ(actor->Health, 100.0f - 2.0f * 1.25f);
}

// A normal hit on an actor without health is refused and leaves score and flash alone, yet it
// still sets Engaged. In attack mode 3 that also replaces the attack timer of 2 with the wind-up
// of 0.4.
TEST_F(TemplateBHits, AnActorWithoutHealthOnlyHearsTheHitAndEngagesUnlessTheDefeatIsForced) {
    const auto actor = Actor();
    actor->Health = 0.0f;
    actor->Engaged = false;
    actor->AttackMode = 3;
    actor->WindUp = 0.4f;
    EXPECT_FALSE(actor->TakeDamage(5.0f, TemplateB::SourceStrike, {1.0f, 0.0f}));
    EXPECT_TRUE(actor->Engaged);
    EXPECT_EQ(actor->AttackTimer, 0.4f) << "attack mode 3 winds up once engaged";
    EXPECT_EQ(actor->Health, 0.0f);
    EXPECT_EQ(profile.RunScore, 0.0f);
    EXPECT_EQ(actor->FlashTimer, 0.0f);

    // The manager's clean-up gets through, and scores only the health the actor still had: none.
    EXPECT_TRUE(actor->TakeDamage(Largest, TemplateB::SourceForced, fw::Vec2f::Zero));
    EXPECT_EQ(profile.RunScore, 0.0f);
    EXPECT_FALSE(actor->IsAlive());
}

// Stun and vulnerable timers are running on purpose: multiplying the largest float by a factor
// such as 1.5 would overflow to infinity. The hit therefore has to skip the factors, and the score
// must count the health removed, 6 x 4 / 3 = 8 with run flag 7.
TEST_F(TemplateBHits, TheLargestFloatHitSkipsModifiersGaugeRewardCountersAndTheSmallDeathSound) {
    const auto actor = Actor();
    actor->Health = 6.0f;
    actor->StunTimer = 1.0f;
    actor->VulnerableTimer = 1.0f;
    actor->GaugeReward = 9.0f;
    SetRunFlag(7);
    // Copies are taken before the hit, so the checks don't depend on the values a new run starts
    // with.
    const std::int32_t counterA = profile.RunCounterA;
    const std::int32_t tally = profile.RunTally5;
    const float gauge = profile.Gauge;

    EXPECT_TRUE(actor->TakeDamage(Largest, TemplateB::SourceRevivalEnd, {0.0f, 1.0f}));
    EXPECT_EQ(profile.RunCounterA, counterA);
    EXPECT_EQ(profile.RunTally5, tally);
    EXPECT_EQ(profile.Gauge, gauge) << "source 9 feeds no gauge, and the gauge reward is skipped";
    // The score takes the 6 health removed (a third more under run flag 7), not the largest float.
    EXPECT_FLOAT_EQ(profile.RunScore, 8.0f);
    EXPECT_TRUE(std::isfinite(profile.RunScore));
    EXPECT_EQ(profile.DiscoveryGroup0[1], 2) << "the record is found";
    EXPECT_GE(Pickups(), 4) << "a small actor drops at once";
    EXPECT_EQ(Floor::Instance().dropPoint, fw::Vec2f(100.0f, 80.0f));
}

// The vulnerable factor is 1.5. The stat level and run flag 4 matter only while the actor is
// stunned, which is why the plain case sets both and still expects 4. With everything on, 2 x 4 x
// 1.2 x 1.1 x 1.5 = 15.84.
TEST_F(TemplateBHits, StunAndVulnerableFactorsMultiplyInOrder) {
    struct Case {
        const char* name;
        bool stunned;
        bool vulnerable;
        bool runFlag4;
        std::int32_t level;
        float expected;
    };
    const float a = 4.0f;
    const float factor = 2.0f;
    const Case cases[] = {
        {"plain", false, false, true, 4, a},
        {"vulnerable", false, true, false, 0, a * 1.5f},
        {"stunned", true, false, false, 0, factor * a * 1.0f},
        {"stunned, level 4", true, false, false, 4, factor * a * 1.2f},
        {"everything", true, true, true, 4, factor * a * 1.2f * 1.1f * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are assigned whole, and the score is set back to zero below, because the
        // profile is shared by the rounds of this loop.
        profile.RunFlags = c.runFlag4 ? std::uint64_t{1} << 4 : 0;
        profile.SetStatLevel5(c.level);
        const auto actor = Actor();
        actor->StunDamageFactor = factor;
        actor->StunTimer = c.stunned ? 1.0f : 0.0f;
        actor->VulnerableTimer = c.vulnerable ? 1.0f : 0.0f;
        profile.RunScore = 0.0f;
        // TakeDamage answers false here because the actor survives. A lethal hit answers true.
        EXPECT_FALSE(actor->TakeDamage(a, TemplateB::SourceLight, {}));
        EXPECT_FLOAT_EQ(100.0f - actor->Health, c.expected);
        EXPECT_FLOAT_EQ(actor->DamageTaken, c.expected);
        EXPECT_FLOAT_EQ(profile.RunScore, c.expected);
    }
}

// The cases show what the kinds are worth: kind 4 pays 25, kind 2 pays 5, kind 1 pays 2 and kind 0
// pays 1. A count of 0 pays the whole reward, so 30 becomes 25 + 5 and 8 becomes 5 + 2 + 1. With
// the largest count, 27 is paid by two pickups of 25, which leaves 27 - 50 = -23. With no reward
// left, the same count gives one bonus pickup of kind 4.
TEST_F(TemplateBHits, DropsPayTheRewardLargestKindFirstAndAlwaysSomeChange) {
    struct Case {
        const char* name;
        std::int32_t reward;
        std::int32_t count;
        std::vector<std::int32_t> currency;
        std::int32_t rewardAfter;
    };
    const std::int32_t all = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"no reward", 0, 0, {}, 0},
        {"reward 30", 30, 0, {4, 2}, 0},
        {"reward 8", 8, 0, {2, 1, 0}, 0},
        {"one pickup's worth", 30, 1, {0}, 29},
        {"the bonus once the reward is gone", 0, all, {4}, 0},
        {"no bonus while reward is left", 27, all, {4, 4}, -23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupPool::Instance().CollectAll();
        const auto actor = Actor();
        actor->Reward = c.reward;
        actor->DropPickups(c.count, fw::Vec2f::Zero);
        EXPECT_EQ(actor->Reward, c.rewardAfter);
        const PickupRing& ring = PickupPool::Instance().Ring();
        const auto currency = static_cast<std::int32_t>(c.currency.size());
        // Between 4 and 7 pickups of change follow the currency whatever the reward was. Other
        // tests rely on this when they expect at least 4 pickups.
        ASSERT_GE(ring.Count(), currency + 4);
        ASSERT_LE(ring.Count(), currency + 7);
        for (std::int32_t i = 0; i < ring.Count(); ++i) {
            const Pickup& pickup = ring.At(i);
            EXPECT_EQ(pickup.Position(), fw::Vec2f(100.0f, 80.0f));
            // Currency enters the ring before the change, so the index alone separates them. With
            // no direction given, currency launches at length 1 and change at 0.75, before the
            // random stretch.
            if (i < currency) {
                EXPECT_EQ(pickup.Kind(), c.currency[static_cast<std::size_t>(i)]) << i;
                ExpectLaunchLength(pickup, 1.0f);
            } else {
                EXPECT_EQ(pickup.Kind(), 0) << "change";
                ExpectLaunchLength(pickup, 0.75f);
            }
        }
    }
}

// A reward of 50 is two pickups of 25, and at least 4 of change make 6. Both kinds take the
// direction's length of 2 as their launch length.
TEST_F(TemplateBHits, DropsAlongADirectionSpreadWithinEightyDegreesOfIt) {
    const auto actor = Actor();
    actor->Reward = 50;
    actor->DropPickups(0, {0.0f, -2.0f});
    const PickupRing& ring = PickupPool::Instance().Ring();
    ASSERT_GE(ring.Count(), 6);
    for (std::int32_t i = 0; i < ring.Count(); ++i) {
        const fw::Vec2f launch = ring.At(i).LaunchVector();
        ExpectLaunchLength(ring.At(i), 2.0f);
        // Plain subtraction of angles works here because the direction points along -90 degrees. A
        // spread of 80 degrees, or 1.3963 radians, reaches from -170 to -10 and never crosses the
        // jump at 180.
        const float off = std::atan2(launch.Y, launch.X) - std::atan2(-2.0f, 0.0f);
        EXPECT_LE(std::fabs(off), 1.3963f + 1e-4f);
    }
}

TEST_F(TemplateBHits, APushWithinTheCooldownIsIgnoredAndAddsNoCooldown) {
    const auto actor = Actor();
    actor->ImpulseFactor = 2.0f;
    EXPECT_TRUE(actor->PushHit(4.0f, 30.0f, 0.6f, {0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(actor->PushCooldown, 0.1f);
    EXPECT_FLOAT_EQ(actor->Health, 96.0f);
    // The eased push runs along the hit's direction at impulse factor x strength.
    EXPECT_EQ(actor->ImpulseB.Timer, 0.6f);
    EXPECT_EQ(actor->ImpulseB.Duration, 0.6f);
    // The minimum time is a third of the duration: 0.6 / 3 = 0.2.
    EXPECT_FLOAT_EQ(actor->ImpulseB.MinimumTime, 0.2f);
    // The hit's direction (0, 3) is reduced to unit length, so its size adds nothing to the speed:
    // 2 x 30 = 60 along Y.
    const fw::Vec2f velocity = actor->ImpulseB.Direction * actor->ImpulseB.Speed;
    EXPECT_FLOAT_EQ(velocity.X, 0.0f);
    EXPECT_FLOAT_EQ(velocity.Y, 60.0f);
    EXPECT_LT(actor->ImpulseB.Speed, actor->ImpulseB.CutSpeed) << "the cut lies a fifth of the way from speed to rest";

    EXPECT_FALSE(actor->PushHit(4.0f, 30.0f, 0.6f, {0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(actor->PushCooldown, 0.1f);
    EXPECT_FLOAT_EQ(actor->Health, 96.0f);

    actor->PushCooldown = 0.0f;
    EXPECT_TRUE(actor->PushHit(4.0f, 30.0f, 0.6f, {0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(actor->PushCooldown, 0.1f);
    EXPECT_FLOAT_EQ(actor->Health, 96.0f - 4.0f * 0.875f) << "a repeated push weakens";
}

// The item in SlotId1 decides which material a push marks: item 3 marks material 0, item 2
// material 1 and item 4 material 2. Run flag 43 lengthens the mark by half, from 2.5 to 3.75.
// Strength, duration and direction are zero because only the status timers matter here.
TEST_F(TemplateBHits, PushesMarkAndChillByTheHeldSlotItems) {
    struct Case {
        const char* name;
        std::int32_t material;
        std::int32_t item;
        bool flag43;
        float mark;
        float chill;
    };
    const Case cases[] = {
        {"material 0 marked by item 3", 0, 3, false, 2.5f, 0.0f},
        {"material 1 not marked by item 3", 1, 3, false, 0.0f, 0.0f},
        {"material 1 marked by item 2", 1, 2, false, 2.5f, 0.0f},
        {"material 2 marked by item 4, longer", 2, 4, true, 3.75f, 0.0f},
        {"item 8 chills any material", 5, 8, true, 0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.SlotId1 = c.item;
        profile.RunFlags = c.flag43 ? std::uint64_t{1} << 43 : 0;
        const auto actor = Actor();
        actor->Material = c.material;
        actor->PushHit(1.0f, 0.0f, 0.0f, {});
        EXPECT_EQ(actor->MarkTimer, c.mark);
        EXPECT_EQ(actor->ChillTimer, c.chill);
    }
}

// The running knockback must keep its timer, direction, speed and easing, while damage, hit stun
// and combo go on as usual. ComboValue is the count found before this strike was added, so it is 2
// when ComboCount reaches 3. Option 12 turns the combo on.
TEST_F(TemplateBHits, AStrikeDuringAKnockbackLeavesItButStillDamagesAndCountsForTheCombo) {
    SetOption(12);
    const auto actor = Actor();
    actor->KnockbackTimer = 0.2f;
    actor->KnockbackDirection = {0.0f, 1.0f};
    actor->KnockbackSpeed = 300.0f;
    actor->EasedKnockback = true;
    actor->ComboCount = 2.0f;
    EXPECT_TRUE(actor->StrikeHit(1, {80.0f, 80.0f}));
    EXPECT_EQ(actor->KnockbackTimer, 0.2f);
    EXPECT_EQ(actor->KnockbackDirection, fw::Vec2f(0.0f, 1.0f));
    EXPECT_EQ(actor->KnockbackSpeed, 300.0f);
    EXPECT_TRUE(actor->EasedKnockback);
    EXPECT_LT(actor->Health, 100.0f);
    EXPECT_EQ(actor->ComboCount, 3.0f);
    EXPECT_EQ(actor->ComboValue, 2.0f);
    EXPECT_GT(actor->ComboMultiplier, 1.0f);
    EXPECT_EQ(actor->HitStun, 0.5f);
}

// In modes 6 and 7 a knock toward a near edge is halved and one away from it is doubled. From x
// 10, a strike at 20 gives -0.5 instead of -1, and a strike at 0 gives 2. The factor is kept in
// KnockbackDirection, so that vector need not have unit length, while the speed stays at 100.
TEST_F(TemplateBHits, AStrikeKnocksAwayFromItsOriginAndNearAWrappingRoomsEdgeLessTowardIt) {
    struct Case {
        const char* name;
        std::int32_t mode;
        float x;
        float originX;
        fw::Vec2f expected;
    };
    const Case cases[] = {
        {"plain room", 2, 10.0f, 20.0f, {-1.0f, 0.0f}},
        {"toward the near left edge", 6, 10.0f, 20.0f, {-0.5f, 0.0f}},
        {"away from the near left edge", 7, 10.0f, 0.0f, {2.0f, 0.0f}},
        {"toward the near right edge", 6, 290.0f, 280.0f, {0.5f, 0.0f}},
        {"in the middle", 6, 150.0f, 140.0f, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.GameMode = c.mode;
        const auto actor = Actor();
        actor->Position = {c.x, 100.0f};
        actor->StrikeHit(1, {c.originX, 100.0f});
        EXPECT_EQ(actor->KnockbackDirection, c.expected);
        EXPECT_EQ(actor->KnockbackTimer, 0.1f);
        EXPECT_EQ(actor->KnockbackSpeed, 100.0f);
        EXPECT_FALSE(actor->EasedKnockback);
    }
}

// The hit from (90, 70) points diagonally down and right. On a wall with side 2 the X part is
// dropped and the rest is brought back to full length, giving (0, 1) and not about (0, 0.71).
TEST_F(TemplateBHits, WallsLockThePushToTheirAxisAndArmourTurnsItIntoAShake) {
    const auto onWall = Actor();
    onWall->WallSide = 2;
    onWall->LightHit(1, {90.0f, 70.0f});
    EXPECT_EQ(onWall->KnockbackDirection, fw::Vec2f(0.0f, 1.0f));

    const auto armoured = Actor();
    armoured->AlwaysArmoured = true;
    armoured->Animation = 2;
    armoured->LightHit(1, {90.0f, 80.0f});
    EXPECT_EQ(armoured->KnockbackTimer, 0.0f);
    EXPECT_EQ(armoured->ShakeTimer, 0.65f);
    EXPECT_EQ(armoured->Animation, 0) << "the walk stops";
    EXPECT_LT(armoured->Health, 100.0f);

    // An armoured actor still accepts the heavy hit and answers 1. It gets no direction to move
    // in, but 0.5 of hit stun.
    EXPECT_EQ(armoured->HeavyHit(2, {1.0f, 0.0f}, {}, 1.0f), 1);
    EXPECT_EQ(armoured->KnockbackDirection, fw::Vec2f::Zero);
    EXPECT_EQ(armoured->HitStun, 0.5f);
}

// The point (100, 60) lies above the actor, so it overrides the hit direction (1, 0). Strength
// scales the time, 0.4 x 0.5 = 0.2, but not the speed of 800. The base damage of 1.25 exceeds the
// health of 1, so it is stored with its source, and the actor stays alive until someone deals it.
TEST_F(TemplateBHits, AHeavyHitKnocksEasedAndALethalOneWaitsForTheKnockbackToEnd) {
    const auto actor = Actor();
    actor->Health = 1.0f;
    actor->GaugeReward = 3.0f;
    actor->KnockbackDuration = 0.4f;
    actor->StrongKnockbackSpeed = 800.0f;
    EXPECT_EQ(actor->HeavyHit(3, {1.0f, 0.0f}, {100.0f, 60.0f}, 0.5f), 1);
    EXPECT_EQ(actor->KnockbackDirection, fw::Vec2f(0.0f, -1.0f)) << "toward the point";
    EXPECT_FLOAT_EQ(actor->KnockbackTimer, 0.2f);
    EXPECT_TRUE(actor->EasedKnockback);
    EXPECT_TRUE(actor->KnockbackBounced);
    EXPECT_EQ(actor->KnockbackSpeed, 800.0f);
    EXPECT_EQ(actor->Animation, 26);

    EXPECT_EQ(actor->Health, 1.0f);
    EXPECT_TRUE(actor->IsAlive());
    EXPECT_FLOAT_EQ(actor->DeferredDamage, 1.25f);
    EXPECT_EQ(actor->DeferredSource, TemplateB::SourceDeferredHeavy);
    EXPECT_EQ(actor->FlashTimer, 0.2f);
    EXPECT_GE(Pickups(), 4) << "a small actor drops when its death is held";

    // The held damage, dealt later, defeats it.
    EXPECT_TRUE(actor->TakeDamage(actor->DeferredDamage, actor->DeferredSource, actor->KnockbackDirection));
    EXPECT_FALSE(actor->IsAlive());

    // A hit that leaves health is not held.
    const auto sturdy = Actor();
    EXPECT_FALSE(sturdy->DeferLethalHit(TemplateB::SourceDeferredBlast, 5.0f, {}));
    EXPECT_EQ(sturdy->DeferredDamage, 0.0f);
    sturdy->StunTimer = 1.0f;
    sturdy->Health = 5.5f;
    profile.SetStatLevel5(2);
    EXPECT_TRUE(sturdy->DeferLethalHit(TemplateB::SourceDeferredBlast, 5.0f, {})) << "5 x 1.1 while stunned";
    EXPECT_FLOAT_EQ(sturdy->DeferredDamage, 5.5f);
}

// The answer 2 tells the caller that the target was a bumping one, where a normal hit answers 1.
// The knocked animation 26 is not started, although this actor has frames for it.
TEST_F(TemplateBHits, ABumpingActorAnswersTwoAndKeepsItsPose) {
    const auto actor = Actor();
    actor->BumpFlag = true;
    actor->Animation = 2;
    EXPECT_EQ(actor->HeavyHit(4, {1.0f, 0.0f}, {}, 1.0f), 2);
    EXPECT_EQ(actor->Animation, 0) << "a walking target stands";
    EXPECT_EQ(actor->HitStun, 0.0f) << "only armour gives a heavy hit's hit stun";
}

TEST_F(TemplateBHits, HeavyHitsSpendTheComboOfStrikes) {
    SetOption(12);
    const auto actor = Actor();
    // The ids differ so that no strike is refused as a repeat. Strikes 2 to 4 land during the
    // first one's knockback and still count.
    for (std::int32_t id = 1; id <= 4; ++id) {
        actor->StrikeHit(id, {90.0f, 80.0f});
    }
    EXPECT_EQ(actor->ComboCount, 4.0f);
    const float health = actor->Health;
    // The heavy hit takes the count of 4 as ComboValue, sets the count to zero and multiplies its
    // base damage of 1.25, even at strength 0. The impact weight maps multipliers from 1 to 10
    // onto 0 to 1, so 5.5 would give 0.5.
    actor->KnockbackTimer = 0.0f;
    actor->HeavyHit(9, {1.0f, 0.0f}, {}, 0.0f);
    EXPECT_EQ(actor->ComboCount, 0.0f);
    EXPECT_EQ(actor->ComboValue, 4.0f);
    const float multiplier = actor->ComboMultiplier;
    EXPECT_GT(multiplier, 1.0f);
    EXPECT_LE(multiplier, 10.0f);
    EXPECT_FLOAT_EQ(health - actor->Health, multiplier * 1.25f);
    EXPECT_FLOAT_EQ(actor->GetImpactWeight(), (multiplier - 1.0f) / 9.0f);
}

// With the first argument set, a repeated id is refused and leaves the repeat factor alone. The
// third blast is therefore weakened once: 2 x 0.875 = 1.75, leaving 96.25.
TEST_F(TemplateBHits, BlastsDeduplicateOnlyWhenAskedAndStunningOnesKnockWithEffects) {
    const auto actor = Actor();
    actor->BlastHit(true, false, 5, 2.0f, 0.0f, 0.0f, {1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(actor->Health, 98.0f);
    actor->BlastHit(true, false, 5, 2.0f, 0.0f, 0.0f, {1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(actor->Health, 98.0f) << "repeated id";
    actor->BlastHit(false, false, 5, 2.0f, 0.0f, 0.0f, {1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(actor->Health, 98.0f - 2.0f * 0.875f) << "without dedupe the id may repeat";

    const auto stunning = Actor();
    // The factor of 0.5 would halve a normal blast, so the full 2 damage shows that a stunning one
    // ignores it. It also ends the running push, reduces (0, -4) to unit length and knocks at 600
    // x 1.5 = 900.
    stunning->RepeatHitFactor = 0.5f;
    stunning->StrongKnockbackSpeed = 600.0f;
    stunning->ImpulseB.Timer = 0.3f;
    stunning->BlastHit(false, true, 6, 2.0f, 10.0f, 0.5f, {0.0f, -4.0f}, 1.5f);
    EXPECT_FLOAT_EQ(stunning->Health, 98.0f) << "a stunning blast deals its damage unchanged";
    EXPECT_EQ(stunning->ImpulseB.Timer, 0.0f);
    EXPECT_EQ(stunning->KnockbackDirection, fw::Vec2f(0.0f, -1.0f));
    EXPECT_EQ(stunning->KnockbackTimer, stunning->KnockbackDuration);
    EXPECT_EQ(stunning->KnockbackSpeed, 900.0f);
    EXPECT_TRUE(stunning->EasedKnockback);
    EXPECT_EQ(EffectsManager::Instance().Layer(1).Count(), 2) << "effects 105 and 106";
    EXPECT_EQ(EffectsManager::Instance().Layer(1).At(0).position, fw::Vec2f(108.0f, 88.0f)) << "hurt box centre";
}

// A second flash during the cooldown must not restart the timer, which is lowered to 0.05 so that
// a restart would be seen. The stun part needs option 22, and the speed limit lies above 200 and
// no higher than 240.
TEST_F(TemplateBHits, TheHitFlashWaitsForItsCooldownAndTheStunGrowsOnceOnAFastImpact) {
    const auto actor = Actor();
    actor->StartHitFlash();
    EXPECT_EQ(actor->FlashTimer, 0.2f);
    EXPECT_EQ(actor->FlashFrame, 1);
    EXPECT_EQ(actor->FlashCooldown, 0.4f);
    actor->FlashTimer = 0.05f;
    actor->StartHitFlash();
    EXPECT_EQ(actor->FlashTimer, 0.05f);

    SetOption(22);
    actor->StunTimer = 1.0f;
    actor->StunTime = 2.0f;
    actor->KnockbackEasingFamily = 0;
    actor->KnockbackSpeed = 200.0f;
    actor->ExtendStunOnImpact();
    EXPECT_EQ(actor->StunTimer, 1.0f) << "too slow";
    actor->KnockbackSpeed = 240.0f;
    actor->ExtendStunOnImpact();
    EXPECT_EQ(actor->StunTimer, 2.0f);
    actor->ExtendStunOnImpact();
    EXPECT_EQ(actor->StunTimer, 2.0f) << "once";
}

// A lethal hit on an actor with SecondLife starts a last attack instead of a defeat, and
// score-keeping extras such as drops wait for FinishRevive. The prototype therefore needs a loaded
// weapon, a wind-up slot 10 and telegraph effect 12.
TEST_F(TemplateBHits, ASecondLifeRevivesIntoAFinalAttackAndItsEndDrops) {
    LoadWeapon();
    TemplateB prototype;
    prototype.RecordId = 2;
    prototype.Animations->Frames[0] = {fw::IntRect(0, 0, 64, 64)};
    prototype.Animations->Frames[10] = {fw::IntRect(0, 64, 64, 64)};
    prototype.WeaponIdA = -1;
    prototype.WeaponIdB = 0;
    prototype.SecondLife = true;
    prototype.MaxHealth = 3.0f;
    prototype.Reward = 10;
    prototype.TelegraphEffectA = prototype.TelegraphEffectB = 12;
    prototype.WindUpA = prototype.WindUpB = 0.5f;
    prototype.AttackSpeedFactorB = 1.0f;
    const auto actor = TemplateB::Clone(prototype, true, 40.0f, 50.0f);
    actor->AttackTimer = 3.0f;
    actor->State = 4;
    auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
    // The reference is taken before the device moves into the bindings, which own it from then on.
    // It stays valid until TearDown replaces the active device.
    testsupport::FakeInputDevice& pad = *device;
    InputBindings::Instance().SetActiveDevice(std::move(device));
    ManagerS2::Instance().SpawnMarker(std::make_shared<TestRoomActor>(), fw::Vec2f::Zero);

    EXPECT_TRUE(actor->TakeDamage(5.0f, TemplateB::SourceStrike, {1.0f, 0.0f}));
    EXPECT_TRUE(actor->Reviving);
    EXPECT_TRUE(actor->IsAlive());
    EXPECT_EQ(actor->Animation, 10);
    EXPECT_EQ(actor->AttackTimer, 0.5f);
    EXPECT_EQ(actor->State, 4) << "kept: its phase B moves while it attacks";
    EXPECT_EQ(Pickups(), 0) << "no drops until the revival ends";
    EXPECT_EQ(actor->Reward, 10);
    ASSERT_NE(actor->TelegraphEffect, nullptr);
    // The effect holds its actor through a weak reference, so it has to be locked for the
    // comparison and does not keep the actor alive.
    EXPECT_EQ(actor->TelegraphEffect->anchor.lock(), actor);
    EXPECT_EQ(ManagerS2::Instance().MarkerCount(), 0) << "a large actor's revival clears the markers";
    ASSERT_EQ(pad.vibrations.size(), 1u);
    EXPECT_EQ(pad.vibrations[0], (std::pair<float, float>(0.6f, 0.25f)));
    EXPECT_EQ(profile.DiscoveryGroup2[2], 2);

    // While reviving without health only a forced defeat would get through.
    EXPECT_FALSE(actor->TakeDamage(5.0f, TemplateB::SourceStrike, {}));
    EXPECT_TRUE(actor->Reviving);

    // Ending the revival pays the reward of 10 with at least one pickup, plus at least 4 of
    // change. The second call finds the revival over and must not drop again.
    actor->FinishRevive();
    EXPECT_FALSE(actor->Reviving);
    EXPECT_FALSE(actor->IsAlive());
    EXPECT_EQ(actor->Reward, 0);
    EXPECT_GE(Pickups(), 1 + 4);
    EXPECT_EQ(Floor::Instance().dropPoint, fw::Vec2f(40.0f, 50.0f));
    const std::int32_t dropped = Pickups();
    actor->FinishRevive();
    EXPECT_EQ(Pickups(), dropped) << "once";
}

// This actor could revive, since it has SecondLife and a loaded weapon, but the forced source goes
// straight to the defeat. A 96 wide actor then plays a death sequence of 1.25, during which it
// still counts as alive and its drops are held back.
TEST_F(TemplateBHits, AForcedDefeatNeverRevivesAndALargeActorStartsItsDeathSequence) {
    LoadWeapon();
    TemplateB prototype;
    prototype.Animations->Frames[0] = {fw::IntRect(0, 0, 96, 96)};
    prototype.Animations->Frames[26] = {fw::IntRect(0, 96, 96, 96)};
    prototype.WeaponIdA = -1;
    prototype.WeaponIdB = 0;
    prototype.SecondLife = true;
    const auto actor = TemplateB::Clone(prototype, true, 0.0f, 0.0f);
    EXPECT_TRUE(actor->TakeDamage(Largest, TemplateB::SourceForced, {}));
    EXPECT_FALSE(actor->Reviving);
    EXPECT_EQ(actor->DeathTimer, 1.25f);
    EXPECT_EQ(actor->Animation, 26);
    EXPECT_EQ(actor->AttackTimer, Largest);
    EXPECT_TRUE(actor->IsAlive()) << "until its death sequence ends";
    EXPECT_EQ(Pickups(), 0) << "a large actor drops at the end of its sequence";
}

// Super hits add up in FreezeDamage while the actor is frozen, and health stays untouched. Two
// hits, doubled by the mark, give 2 x 2 x 6.875 = 27.5 times the attack factor. The knockback
// timer of 0.5 has speed 0, so it holds the actor in place.
TEST_F(TemplateBHits, TheSuperAttackFreezesGathersItsHitsAndIsIgnoredByTheFallen) {
    const auto actor = Actor();
    actor->Material = 0;
    actor->MarkTimer = 1.0f;
    actor->QueueSuperFinish(0.4f);
    EXPECT_EQ(actor->FreezeTimer, 0.4f);
    EXPECT_EQ(actor->KnockbackTimer, 0.5f);
    EXPECT_EQ(actor->KnockbackSpeed, 0.0f);
    EXPECT_TRUE(actor->EasedKnockback);
    EXPECT_TRUE(actor->HasHitAnotherActor());
    EXPECT_EQ(actor->Animation, 26);
    actor->TakeSuperHit();
    actor->TakeSuperHit();
    EXPECT_FLOAT_EQ(actor->FreezeDamage, 2.0f * 2.0f * profile.ComputeAttackFactor() * 6.875f) << "marked: doubled";
    EXPECT_EQ(actor->Health, 100.0f) << "dealt when the freeze ends";

    const auto fallen = Actor();
    fallen->Health = 0.0f;
    fallen->Freeze(1.0f);
    EXPECT_EQ(fallen->FreezeTimer, 0.0f);
}

// The delay applies when the player is within SlowRadius and the attack timer has fallen inside
// the wind-up: 50 against 100, and 0.3 against 0.5. The timer becomes 0.3 + 0.2 = 0.5. The
// telegraph spreads the same 0.2 over its two remaining frames, 0.1 more for each.
TEST_F(TemplateBHits, TheSmashWindUpDelaysAnAttackAboutToStrikeOncePerSmash) {
    const auto actor = Actor();
    actor->SlowRadius = 100.0f;
    actor->PlayerDistance = 50.0f;
    actor->WindUp = 0.5f;
    actor->AttackTimer = 0.3f;
    // The layer owns the effect; the actor merely points to it.
    Effect& telegraph = EffectsManager::Instance().Layer(1).SpawnAttached(3, actor, {}, 0.0f, 0.5f, 0);
    actor->TelegraphEffect = &telegraph;
    const float frameTime = telegraph.frameTime;
    actor->NotifySmashStart(4, 0.2f);
    EXPECT_FLOAT_EQ(actor->AttackTimer, 0.5f);
    EXPECT_FLOAT_EQ(telegraph.frameTime, (0.2f + frameTime * 2.0f) / 2.0f) << "two frames left";
    actor->NotifySmashStart(4, 0.2f);
    EXPECT_FLOAT_EQ(actor->AttackTimer, 0.5f) << "the same smash";

    // New smash ids, 5 and 6, make sure the next two refusals come from the distance and the
    // timer, not from the repeat check.
    actor->AttackTimer = 0.3f;
    actor->PlayerDistance = 150.0f;
    actor->NotifySmashStart(5, 0.2f);
    EXPECT_FLOAT_EQ(actor->AttackTimer, 0.3f) << "too far";
    actor->PlayerDistance = 50.0f;
    actor->AttackTimer = 1.0f;
    actor->NotifySmashStart(6, 0.2f);
    EXPECT_FLOAT_EQ(actor->AttackTimer, 1.0f) << "not winding up yet";
}

// Being struck and hurting on touch are separate questions. They agree for a healthy actor and for
// a fallen one, but a running DeathTimer makes the actor strikeable again without making it
// harmful.
TEST_F(TemplateBHits, PlayerStrikesAndTouchesReachOnlyATargetableActor) {
    const auto actor = Actor();
    EXPECT_TRUE(actor->CanBeStruck());
    EXPECT_TRUE(actor->HurtsOnTouch());
    EXPECT_EQ(actor->GetHitSource(), actor->GetOwnerRef());
    EXPECT_EQ(actor->GetHitSource().Reference(), actor);
    actor->State = 8;
    EXPECT_FALSE(actor->CanBeStruck()) << "buried";
    actor->State = 0;
    actor->Health = 0.0f;
    EXPECT_FALSE(actor->CanBeStruck());
    EXPECT_FALSE(actor->HurtsOnTouch());
    actor->DeathTimer = 1.0f;
    EXPECT_TRUE(actor->CanBeStruck()) << "struck through its death sequence";
    EXPECT_FALSE(actor->HurtsOnTouch()) << "but harmless";
}

}  // namespace
}  // namespace game

/*
 * Checks TemplateB actors: how they choose phases and attacks, time their wind-ups, see the
 * player, move under knockback, relocate, summon and scale with the profile. A test fills the
 * shared prototype, changes what it needs, gets a placed and reset actor from Live, then either
 * steps it with Run or calls a single method such as ChoosePhase or InterruptAttack. Prototype
 * must be called before a test's own settings because it overwrites several of them. The fixture
 * loads the process-wide projectile and weapon databases before each test and empties them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/Room.h"
#include "game/floors/RoomCellField.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/game/EffectWorldScope.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/DataFileWriter.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;
// The largest float serves as a timer that cannot run down in practice; a buried actor's attack
// timer holds it.
constexpr float Never = std::numeric_limits<float>::max();

// Regular actors in an empty room, with weapons 0 and 1 (one shot group each, firing a plain
// projectile from one muzzle point) and weapon 2 whose projectile draws telegraph lines; numbered
// effects, so a test can count the spawns of one number.
class TemplateBBehaviour : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunFlags();
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        profile.Health = 5;
        GuidePresenter::ResetForTests(0);
        using weapontest::Group;
        ProjectileStats lined;
        lined.mode = 1;
        // Projectiles are filled before the weapons whose shot groups name them by index: weapons
        // 0 and 1 fire projectile 0, and weapon 2 fires projectile 1, the one with lines.
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {{}, lined});
        std::vector<WeaponTemplate> weapons = {weapontest::Weapon({Group({0})}), weapontest::Weapon({Group({0})}),
                                               weapontest::Weapon({Group({1})})};
        for (WeaponTemplate& weapon : weapons) {
            weapon.MuzzlePoints = {{0.0f, 0.0f}};
        }
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload(weapons));
        player = std::make_unique<Player>(200.0f, 100.0f);
    }
    // Projectiles still in flight are removed first, while the templates they were fired from
    // exist, and the databases are emptied after that.
    void TearDown() override {
        ProjectileManager::Instance().enemyPool.RemoveAll(true);
        ProjectileManager::Instance().playerPool.RemoveAll(true);
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
        PlayerProfile::Instance().ResetToDefaults();
    }

    // A prototype of frame width width with a 16x16 body, slots 0, 1, 2, 10, 14, 18, 22 and 26.
    static TemplateB& Prototype(TemplateB& r, std::int32_t width = 32) {
        for (const std::int32_t slot : {0, 1, 2, 10, 14, 18, 22, 26}) {
            r.Animations->Frames[static_cast<std::size_t>(slot)] = {{0, 0, width, width}, {width, 0, width, width}};
            r.Animations->FrameTimes[static_cast<std::size_t>(slot)] = 0.1f;
        }
        r.RecordId = 0;
        r.BodyBox = CollisionBox(0.0f, 0.0f, 16.0f, 16.0f);
        r.HurtBox = r.BodyBox;
        r.BehaviourType = 1;
        r.FirstPhase = 1;
        r.AttackMode = 0;
        r.WeaponIdA = -1;
        r.WeaponIdB = -1;
        return r;
    }
    // Clones at the given point and resets the clone into the fixture's room. keepState defaults
    // to true because a burrowing actor would otherwise begin buried with its attack timer
    // switched off.
    std::shared_ptr<TemplateB> Live(const TemplateB& record, float x, float y, bool keepState = true) {
        std::shared_ptr<TemplateB> actor = TemplateB::Clone(record, true, x, y);
        actor->Reset(true, &room, keepState ? 1 : 0);
        return actor;
    }
    // Takes the total time, which it covers in frames of 1/60 s and rounds up: 0.52 s is 31.2
    // frames and runs 32 updates. Waits in the tests are therefore set a little past the moment
    // they check.
    void Run(TemplateB& actor, float seconds) {
        for (float t = 0.0f; t < seconds; t += Step) {
            actor.Update(*player, room, Step);
        }
    }
    // Effects of one number spawned on the world layer.
    static std::int32_t Spawned(std::int32_t type) {
        const EffectPool& layer = EffectsManager::Instance().Layer(1);
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < layer.Count(); ++i) {
            count += layer.At(i).definition == &EffectDatabase::Instance().Get(type) ? 1 : 0;
        }
        return count;
    }

    // Declared first, so the numbered effects exist before the other members are built and are
    // destroyed after them.
    testsupport::EffectWorldScope effects{testsupport::EffectWorldScope::NumberedTypes(200)};
    Room room;
    std::unique_ptr<Player> player;
    TemplateB prototype;
};

TEST_F(TemplateBBehaviour, PhasesAlternateTwiceBAfterEachA) {
    Prototype(prototype);
    prototype.WeaponIdA = 0;
    prototype.WeaponIdB = 1;
    prototype.PhasePattern = 4;
    const auto actor = Live(prototype, 50.0f, 50.0f);
    // The list begins with the phase that Reset chose, and each ChoosePhase call then stands for
    // one finished attack: A, B, B, A, B, B.
    std::vector<bool> phases{actor->PhaseB};
    for (int attack = 0; attack < 5; ++attack) {
        actor->ChoosePhase(false);
        phases.push_back(actor->PhaseB);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, true, false, true, true}));
    // The last choice was phase B, so the active wind-up must be B's.
    EXPECT_EQ(actor->WindUp, actor->WindUpB);
    EXPECT_EQ(actor->Position, (fw::Vec2f{50.0f, 50.0f})) << "pattern 4 keeps the spawn point";
}

TEST_F(TemplateBBehaviour, PatternZeroStaysInPhaseA) {
    Prototype(prototype);
    prototype.WeaponIdA = 0;
    prototype.WeaponIdB = 1;
    prototype.FirstPhase = 0;
    prototype.PhasePattern = 0;
    const auto actor = Live(prototype, 50.0f, 50.0f);
    for (int attack = 0; attack < 6; ++attack) {
        EXPECT_FALSE(actor->PhaseB);
        actor->ChoosePhase(false);
    }
    // The argument asks for a change of phase even when the pattern would not make one. Pattern 0
    // still stays in A, although weapon B exists.
    actor->ChoosePhase(true);
    EXPECT_FALSE(actor->PhaseB) << "even a forced switch";
}

TEST_F(TemplateBBehaviour, PatternOnePlacesPhaseBInATopCorner) {
    Prototype(prototype);
    prototype.WeaponIdA = 0;
    prototype.WeaponIdB = 1;
    prototype.FirstPhase = 2;
    prototype.PhasePattern = 1;
    prototype.BodyBox = CollisionBox(2.0f, 4.0f, 20.0f, 10.0f);
    const auto actor = Live(prototype, 100.0f, 100.0f);
    EXPECT_TRUE(actor->PhaseB);
    // The position is not the corner of the body: the box begins 2 right of it and 4 below. At y
    // 20 its top lies at 24. At x 22 its left side lies at 24, and at x 290 its right side lies at
    // 290 + 2 + 20 = 312, which is 24 short of the 336 wide playfield. Either corner is accepted.
    EXPECT_EQ(actor->Position.Y, 20.0f);
    EXPECT_TRUE(actor->Position.X == 22.0f || actor->Position.X == 290.0f) << actor->Position.X;
}

TEST_F(TemplateBBehaviour, DifficultySettingsScaleRewardAndHealth) {
    struct Case {
        bool selections;
        std::int32_t rewardMode;
        std::int32_t healthMode;
        bool live;
        std::int32_t reward;
        float health;
    };
    // The unscaled values are reward 5 and health 9, and the first row keeps them because
    // selections are off. Reward mode 1 halves in whole numbers, 5 to 2, and mode 2 gives none.
    // Health mode 1 gives 9 * 1.5 = 13.5 and mode 2 gives 18. The last row resets the actor as not
    // live, which leaves the reward unscaled and the health at 0.
    const Case cases[] = {
        {false, 1, 1, true, 5, 9.0f}, {true, 1, 0, true, 2, 9.0f},  {true, 2, 1, true, 0, 13.5f},
        {true, 0, 2, true, 5, 18.0f}, {true, 1, 2, false, 5, 0.0f},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.SelectionsActive = c.selections;
        profile.OptionSelection2 = c.rewardMode;
        profile.OptionSelection3 = c.healthMode;
        Prototype(prototype);
        prototype.Reward = 5;
        const auto actor = TemplateB::Clone(prototype, true, 0.0f, 0.0f);
        actor->Reset(c.live, &room, 1);
        EXPECT_EQ(actor->Reward, c.reward) << c.rewardMode;
        EXPECT_EQ(actor->Health, c.health) << c.healthMode;
    }
}

TEST_F(TemplateBBehaviour, BouncerStartsAwayFromTheWallItTouches) {
    struct Case {
        std::int32_t tileX, tileY;
        fw::Vec2f heading;
    };
    // The actor's body covers tiles 5..6 x 5..6; the walls touch it beside or above and below its centre.
    const Case cases[] = {{4, 6, {1.0f, 0.0f}}, {7, 6, {-1.0f, 0.0f}}, {6, 4, {0.0f, 1.0f}}, {6, 7, {0.0f, -1.0f}}};
    Prototype(prototype);
    prototype.BehaviourType = 6;
    for (const Case& c : cases) {
        // A new room for each case keeps the walls of earlier cases from adding up, so the heading
        // answers to one tile alone.
        Room walled;
        walled.SetTile(c.tileX, c.tileY, 32);
        const auto actor = TemplateB::Clone(prototype, true, 40.0f, 40.0f);
        actor->Reset(true, &walled, 1);
        EXPECT_EQ(actor->Heading, c.heading) << c.tileX << "," << c.tileY;
    }
    const auto open = Live(prototype, 40.0f, 40.0f);
    // Both components of a unit diagonal have the size sqrt(0.5). The signs are left open, so any
    // of the four diagonals passes.
    EXPECT_FLOAT_EQ(std::abs(open->Heading.X), std::sqrt(0.5f)) << "a diagonal without a wall";
    EXPECT_FLOAT_EQ(std::abs(open->Heading.Y), std::sqrt(0.5f));
}

TEST_F(TemplateBBehaviour, BurrowerWaitsBuriedUnlessItKeepsItsState) {
    Prototype(prototype);
    prototype.BehaviourType = 3;
    const auto buried = Live(prototype, 40.0f, 40.0f, false);
    EXPECT_EQ(buried->State, 9);
    EXPECT_EQ(buried->StateTimer, 1.0f);
    // While buried the attack timer is out of reach, so the one-second state timer is the one that
    // counts.
    EXPECT_EQ(buried->AttackTimer, Never);
    const auto kept = Live(prototype, 40.0f, 40.0f, true);
    EXPECT_EQ(kept->State, 0);
    EXPECT_LT(kept->AttackTimer, Never);
}

TEST_F(TemplateBBehaviour, GroundBoundActorResurfacesOnTheFloorBelowThePlayer) {
    // A floor on tile row 20 (y 160) under the player at height 100.
    for (std::int32_t x = 0; x < Room::TileColumns; ++x) {
        room.SetTile(x, 20, 32);
    }
    Prototype(prototype);
    prototype.Immovable = true;
    prototype.PhasePattern = 4;
    const auto actor = Live(prototype, 10.0f, 10.0f);
    // Set by hand so that the test can see Relocate clear it.
    actor->RelocatePending = true;
    actor->Relocate(room, 150.0f, 100.0f);
    EXPECT_FALSE(actor->RelocatePending);
    // The floor's top is at 20 * 8 = 160 and the box is 16 high, so the position ends at 160 - 16
    // = 144. The x coordinate is checked against a band of 112.5 units to either side of the
    // player, from 37.5 to 262.5.
    EXPECT_EQ(actor->Position.Y, 144.0f) << "its box stands on the tile row";
    EXPECT_GE(actor->Position.X, 150.0f - 37.5f - 75.0f);
    EXPECT_LE(actor->Position.X, 150.0f + 37.5f + 75.0f);

    Room solid(0, 0, 32);
    const auto stuck = Live(prototype, 10.0f, 10.0f);
    // Relocate searches the room it is given, not the one the actor was reset in, so the solid
    // room decides here.
    stuck->Relocate(solid, 150.0f, 100.0f);
    EXPECT_EQ(stuck->Position, (fw::Vec2f{10.0f, 10.0f})) << "no free spot: it stays";
}

TEST_F(TemplateBBehaviour, SightDelayDependsOnSize) {
    struct Case {
        std::int32_t width;
        int blindSteps;
        int actingSteps;
    };
    // A frame width of 48 waits 0.5 s, which is 30 steps, and a width of 64 waits 0.1 s, which is
    // 6. Checking one step before and one after leaves room for rounding in the summed frame
    // times.
    for (const Case& c : {Case{48, 29, 31}, Case{64, 5, 7}}) {
        TemplateB record;
        Prototype(record, c.width);
        const auto actor = Live(record, 100.0f, 100.0f);
        for (int i = 0; i < c.blindSteps; ++i) {
            actor->Update(*player, room, Step);
        }
        EXPECT_FALSE(actor->CanAct) << c.width;
        for (int i = c.blindSteps; i < c.actingSteps; ++i) {
            actor->Update(*player, room, Step);
        }
        EXPECT_TRUE(actor->CanAct) << c.width;
    }
    // A wall between them: never.
    Prototype(prototype);
    // A full-height wall at x 160 stands between the actor at 100 and the player at 200, so there
    // is no line around it.
    for (std::int32_t y = 0; y < Room::TileRows; ++y) {
        room.SetTile(20, y, 32);
    }
    const auto blocked = Live(prototype, 100.0f, 100.0f);
    Run(*blocked, 1.0f);
    EXPECT_FALSE(blocked->InSight);
    EXPECT_FALSE(blocked->CanAct);
}

TEST_F(TemplateBBehaviour, KnockbackEndingMidFrameMovesOnlyForItsRest) {
    Prototype(prototype);
    const auto actor = Live(prototype, 100.0f, 100.0f);
    // The timer is shorter than a frame of about 0.0167 s. The move must use the remaining 0.01 s,
    // 120 * 0.01 = 1.2 units, and not the whole frame, which would give 2.
    actor->KnockbackTimer = 0.01f;
    actor->KnockbackSpeed = 120.0f;
    actor->KnockbackDirection = {1.0f, 0.0f};
    actor->Update(*player, room, Step);
    EXPECT_NEAR(actor->Position.X, 100.0f + 120.0f * 0.01f, 1e-4f);
    EXPECT_EQ(actor->KnockbackTimer, 0.0f);
    actor->Update(*player, room, Step);
    EXPECT_NEAR(actor->Position.X, 101.2f, 1e-4f) << "spent";

    const auto full = Live(prototype, 100.0f, 100.0f);
    full->KnockbackTimer = 0.5f;
    full->KnockbackSpeed = 120.0f;
    full->KnockbackDirection = {0.0f, -1.0f};
    full->Update(*player, room, Step);
    // With time to spare, a full frame moves 120 / 60 = 2 units, here upwards.
    EXPECT_NEAR(full->Position.Y, 100.0f - 2.0f, 1e-4f);
}

TEST_F(TemplateBBehaviour, FrozenPlayerLeavesOnlyTheIdleLoopRunning) {
    Prototype(prototype);
    prototype.FirstTimerMin = prototype.FirstTimerMax = 2.0f;
    const auto actor = Live(prototype, 100.0f, 100.0f);
    actor->KnockbackTimer = 0.5f;
    actor->KnockbackDirection = {1.0f, 0.0f};
    // Both timers are read after the reset so that they can be compared exactly once the frozen
    // updates are over.
    const float stateTimer = actor->StateTimer;
    const float attackTimer = actor->AttackTimer;
    player->superDelay = 1.0f;
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 8; ++i) {
        actor->Update(*player, room, 0.05f);
        frames.push_back(actor->FrozenIdleFrame);
    }
    // Each update of 0.05 s moves the idle loop on by one, and after frame 5 it returns to 0.
    // Timers, knockback and position must not change meanwhile, so that the actor resumes where it
    // stopped.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0, 1, 2}));
    EXPECT_EQ(actor->StateTimer, stateTimer);
    EXPECT_EQ(actor->AttackTimer, attackTimer);
    EXPECT_EQ(actor->KnockbackTimer, 0.5f);
    EXPECT_EQ(actor->Position, (fw::Vec2f{100.0f, 100.0f}));
}

TEST_F(TemplateBBehaviour, SmokeStartsAtNineTenthsOfScaledHealth) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.SelectionsActive = true;
    profile.OptionSelection3 = 2;
    Prototype(prototype);
    prototype.MaxHealth = 10.0f;
    const auto actor = Live(prototype, 100.0f, 100.0f);
    ASSERT_EQ(actor->Health, 20.0f);
    // The option doubles the maximum from 10 to 20, so smoke starts at 18. 18.5 is just above it
    // and 18.0 exactly on it, which shows that the limit itself counts. A limit taken from the
    // unscaled maximum would be 9 and neither value would smoke.
    actor->Health = 18.5f;
    Run(*actor, 2.0f);
    EXPECT_EQ(Spawned(118), 0);
    actor->Health = 18.0f;
    Run(*actor, 2.0f);
    EXPECT_GE(Spawned(118), 2) << "one every 0.735 s";
    EXPECT_EQ(Spawned(117), 0) << "material 0 smokes 118";
}

TEST_F(TemplateBBehaviour, TimedSummonWaitsForThePreviousSummon) {
    Prototype(prototype);
    prototype.SummonInterval = 2.0f;
    const auto actor = Live(prototype, 100.0f, 100.0f);
    ASSERT_EQ(actor->SummonTimer, 2.0f);
    auto previous = std::make_shared<TestRoomActor>(true);
    // Stands in the room as the earlier summon. While it lives the expired timer stays at or below
    // zero instead of restarting.
    room.actorsC.push_back(previous);
    Run(*actor, 2.5f);
    EXPECT_LE(actor->SummonTimer, 0.0f) << "run out, but the last summon is still in the room";
    actor->Update(*player, room, Step);
    EXPECT_LE(actor->SummonTimer, 0.0f);
    // The object stays in the room's list, so it is the loss of life that frees the next summon
    // and not its removal.
    previous->alive = false;
    actor->Update(*player, room, Step);
    EXPECT_EQ(actor->SummonTimer, 2.0f) << "summoned on the next frame and restarted";
}

TEST_F(TemplateBBehaviour, MarginKeepsAModeOneActorFromWindingUpNearAnEdge) {
    Prototype(prototype);
    prototype.AttackMode = 1;
    prototype.AttackMargin = 2;
    prototype.WindUpA = 0.5f;
    prototype.NeedsSight = false;
    prototype.WeaponIdA = 0;
    prototype.FiringTimeA = 1.0f;
    const auto actor = Live(prototype, 10.0f, 100.0f);
    actor->Engaged = true;
    actor->AttackTimer = 1.0f;
    Run(*actor, 2.0f);
    // The timer ran down from 1.0 but stops at 0.5, the wind-up's length, and waits there. Once
    // the actor is clear of the edge the full wind-up is still ahead.
    EXPECT_EQ(actor->AttackTimer, 0.5f);
    EXPECT_NE(actor->Animation, 10);

    actor->Position = {100.0f, 100.0f};
    actor->Update(*player, room, Step);
    EXPECT_EQ(actor->Animation, 10) << "clear of the margin it winds up";
    // 0.52 s takes the actor just past its 0.5 s wind-up, early in the firing time of 1 s.
    Run(*actor, 0.52f);
    EXPECT_EQ(actor->Animation, 18) << "and strikes at the end of the wind-up, firing for its firing time";
    EXPECT_GT(actor->AttackTimer, 0.0f);
    EXPECT_GT(ProjectileManager::Instance().enemyPool.Count(), 0) << "weapon A fires into the actors' pool";
}

TEST_F(TemplateBBehaviour, FiringTimeEndsTheAttackWithOrWithoutAWeapon) {
    for (const std::int32_t weapon : {0, -1}) {
        // Filling the record again sets both weapon ids back to -1, so the second round has no
        // weapon at all.
        Prototype(prototype);
        prototype.AttackMode = 1;
        prototype.WindUpA = 0.2f;
        prototype.NeedsSight = false;
        prototype.FiringTimeA = 0.5f;
        prototype.WeaponIdA = weapon;
        const auto actor = Live(prototype, 100.0f, 100.0f);
        actor->Engaged = true;
        actor->AttackTimer = 0.3f;
        // Of the first 0.3 s, 0.1 s is waiting and 0.2 s wind-up, so at 0.35 s the actor is
        // firing. Another 0.5 s takes it past the end of the firing time at 0.8 s.
        Run(*actor, 0.35f);
        EXPECT_EQ(actor->Animation, 18) << weapon;
        EXPECT_GT(actor->FiringTimer, 0.0f);
        Run(*actor, 0.5f);
        EXPECT_EQ(actor->FiringTimer, 0.0f) << weapon;
        EXPECT_EQ(actor->Animation, 22) << "the recovery follows the firing";
        // The first use was counted when the actor was reset and the second when the attack ended.
        EXPECT_EQ(actor->UsesA, 2) << "and the next phase is chosen: A again without weapon B";
    }
}

TEST_F(TemplateBBehaviour, ModeTwoExplodesOnceAndGoesOnInPhaseB) {
    Prototype(prototype);
    prototype.AttackMode = 2;
    prototype.WeaponIdA = 0;
    prototype.WeaponIdB = 1;
    prototype.TriggerRadius = 40.0f;
    prototype.WindUpA = 0.3f;
    // The actor stands 20 units from the player, inside the radius of 40, so the wind-up begins
    // without any movement.
    const auto actor = Live(prototype, 180.0f, 100.0f);
    actor->Engaged = true;
    Run(*actor, 0.1f);
    EXPECT_EQ(actor->Animation, 10) << "the player is within the trigger radius";
    Run(*actor, 2.0f);
    // The explosion, and the second life's end (which shows the area effect of a death) once phase B's
    // attack has fired.
    const std::int32_t spawned = Spawned(actor->AreaEffect);
    EXPECT_GE(spawned, 1);
    EXPECT_TRUE(actor->PhaseB);
    EXPECT_FALSE(actor->Reviving);
    Run(*actor, 2.0f);
    EXPECT_EQ(Spawned(actor->AreaEffect), spawned) << "it explodes exactly once";
}

TEST_F(TemplateBBehaviour, ModeFourWaitsUntilThePlayerComesNear) {
    Prototype(prototype);
    prototype.AttackMode = 4;
    prototype.TriggerRadius = 30.0f;
    prototype.DamageRadius = 10.0f;
    prototype.WindUpA = 0.4f;
    const auto actor = Live(prototype, 20.0f, 100.0f);
    actor->Engaged = true;
    Run(*actor, 3.0f);
    // 180 units away, the timer runs down to the wind-up's length of 0.4 s and is held there, even
    // over 3 s.
    EXPECT_EQ(actor->AttackTimer, 0.4f);
    EXPECT_NE(actor->Animation, 10);
    EXPECT_EQ(Spawned(actor->AreaEffect), 0);

    // Now 10 units from the player and within the trigger radius of 30, so the very next update
    // starts the wind-up. When it ends, the slam goes straight into the recovery, animation 22.
    actor->Position = {190.0f, 100.0f};
    actor->Update(*player, room, Step);
    EXPECT_EQ(actor->Animation, 10);
    Run(*actor, 0.45f);
    EXPECT_EQ(Spawned(actor->AreaEffect), 1) << "the slam";
    EXPECT_EQ(actor->Animation, 22);
}

TEST_F(TemplateBBehaviour, TelegraphLinesBlinkInTheLastHalfSecond) {
    Prototype(prototype);
    prototype.WeaponIdA = 2;
    prototype.WindUpA = 1.0f;
    const auto actor = Live(prototype, 100.0f, 100.0f);
    actor->SetAnimation(14);
    std::vector<bool> blink;
    for (int i = 0; i < 60; ++i) {
        // UpdateAttack is called directly, so movement and the other timers of Update cannot
        // disturb the count: 60 steps make up the wind-up of 1 s.
        actor->UpdateAttack(player.get(), &room, Step, fw::Vec2f::Zero);
        blink.push_back(actor->BlinkOn);
    }
    // The lines stay solid through the first half second. Step 30 itself is left unchecked because
    // summed frame times may round to either side. After it both states must occur, which proves
    // blinking and not merely switching off.
    for (int i = 0; i < 29; ++i) {
        EXPECT_TRUE(blink[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_NE(std::count(blink.begin() + 30, blink.end(), false), 0);
    EXPECT_NE(std::count(blink.begin() + 40, blink.end(), true), 0);
    ASSERT_EQ(actor->AimDirections.size(), 1u);
    // The player is straight to the right at the same height, so the one aim line points along x.
    EXPECT_NEAR(actor->AimDirections[0].X, 1.0f, 1e-6f);
    EXPECT_GT(actor->AimLengths[0], 32.0f);
    EXPECT_LE(actor->AimLengths[0], 100.0f) << "shortened to the player's box";

    // Leaving the wind-up animation must clear the clock and show the lines again, or the next
    // telegraph would start in the middle of its blinking.
    actor->SetAnimation(0);
    actor->UpdateAttack(player.get(), &room, Step, fw::Vec2f::Zero);
    EXPECT_EQ(actor->TelegraphClock, 0.0f);
    EXPECT_TRUE(actor->BlinkOn);
}

TEST_F(TemplateBBehaviour, InterruptionsPushBackOrCancelTheWindUp) {
    Prototype(prototype);
    prototype.WeaponIdA = 0;
    prototype.InterruptibleA = true;
    prototype.StunTime = 1.5f;
    const auto actor = Live(prototype, 100.0f, 100.0f);
    actor->SetAnimation(10);
    actor->AttackTimer = 0.2f;
    // A false result means the wind-up goes on and is merely delayed. The timer goes from 0.2 to
    // 0.6, which is the given 0.3 s plus 0.1 s. The next call adds the stun time of 1.5 s and
    // again 0.1 s, giving 2.2.
    EXPECT_FALSE(actor->InterruptAttack(0, 0.3f));
    EXPECT_NEAR(actor->AttackTimer, 0.6f, 1e-6f);
    EXPECT_FALSE(actor->InterruptAttack(2, 0.0f));
    EXPECT_NEAR(actor->AttackTimer, 2.2f, 1e-6f) << "an interrupting hit adds the stun time";
    // A true result reports that the wind-up was cancelled. The same kind of hit gives false
    // below, when the actor is idle.
    EXPECT_TRUE(actor->InterruptAttack(7, 0.0f));
    actor->SetAnimation(0);
    EXPECT_FALSE(actor->InterruptAttack(7, 1.0f)) << "nothing to interrupt";
}

TEST_F(TemplateBBehaviour, WrappedImagesOfThePlayerCountAsSightInWrappingRooms) {
    // A wall between the actor and the player; the player's image one room to the left is in view.
    for (std::int32_t y = 0; y < Room::TileRows; ++y) {
        room.SetTile(20, y, 32);
    }
    player = std::make_unique<Player>(300.0f, 100.0f);
    Prototype(prototype);
    // Mode 2 does not wrap and mode 6 does. One room to the left, the player's image stands at 300
    // - 336 = -36, just 46 units from the actor and clear of the wall.
    for (const std::int32_t mode : {2, 6}) {
        PlayerProfile::Instance().GameMode = mode;
        const auto actor = Live(prototype, 10.0f, 100.0f);
        Run(*actor, 0.6f);
        // InSight covers the direct line alone and stays false in both modes. In mode 6 the actor
        // may still act, because sight of an image is enough.
        EXPECT_FALSE(actor->InSight) << mode;
        EXPECT_EQ(actor->WrapSight[6], mode == 6);
        EXPECT_FALSE(actor->WrapSight[2]) << "the image to the right lies behind the wall";
        EXPECT_EQ(actor->CanAct, mode == 6);
    }
}

TEST_F(TemplateBBehaviour, ModeThreeWindsUpOnlyWhenThePlayerLinesUp) {
    Prototype(prototype);
    prototype.AttackMode = 3;
    prototype.WindUpA = 0.3f;
    prototype.WeaponIdA = 0;
    prototype.FiringTimeA = 1.0f;
    const auto actor = Live(prototype, 100.0f, 130.0f);
    actor->Engaged = true;
    actor->AttackTimer = 0.5f;
    Run(*actor, 1.0f);
    // The timer falls from 0.5 and is held at 0.3, the wind-up's length, so a full wind-up follows
    // once the player lines up.
    EXPECT_EQ(actor->AttackTimer, 0.3f) << "30 units below the player's line it waits";
    EXPECT_NE(actor->Animation, 10);
    // 10 units off the player's height already counts as lined up, where 30 did not.
    actor->Position.Y = 110.0f;
    Run(*actor, 0.35f);
    EXPECT_EQ(actor->Animation, 18) << "lined up it winds up and strikes";
    EXPECT_EQ(actor->BurstAim, actor->DefaultAim) << "along its default aim";
}

TEST_F(TemplateBBehaviour, WeaponsMakeTheActorsTheyReleaseWithoutRewardAndNotYetLive) {
    // Regular actor 0/0 carries a reward of 7; projectile 2 releases two of it.
    testsupport::DataFileWriter actors;
    // Only the reward is written for the record, and the replacement reader below takes exactly
    // that one number. The two must stay in step, or the lists after it would be read from the
    // wrong place.
    actors.List(1).Fields().WriteInt32(7);
    actors.List(0);
    actors.List(0);
    TemplateBDatabase& database = TemplateBDatabase::Instance();
    database.SetRecordReader([](TemplateB& record, fw::BinaryReader& reader, std::int32_t) {
        record.Reward = reader.ReadInt32();
        record.WeaponIdA = -1;
        record.WeaponIdB = -1;
        record.Animations->Frames[0] = {{0, 0, 32, 32}};
    });
    fw::BinaryReader reader(actors.Payload());
    database.Read(reader);
    // The reader is shared by the whole process, so it is put back as soon as the data has been
    // read.
    database.SetRecordReader(nullptr);
    ProjectileStats releasing;
    releasing.spawnActorKind = 0;
    releasing.spawnActorId = 0;
    releasing.spawnActorCount = 2;
    weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {{}, {}, releasing});

    TemplateB::RegisterSpawnedActorFunction();
    const WeaponTemplate::ActorList made = WeaponTemplate::AddSpawnedTemplates({}, 0, 0, 2, 2);
    // The function and the database are cleared before the first ASSERT, because a failed ASSERT
    // leaves the test at once and later tests would find them still set.
    WeaponTemplate::SetSpawnedActorFunction(nullptr);
    weapontest::FillTemplatesB(database, {});
    ASSERT_EQ(made.size(), 2u);
    for (const auto& actor : made) {
        const auto* live = dynamic_cast<const TemplateB*>(actor.get());
        ASSERT_NE(live, nullptr);
        // The record carries 7, so zero shows that the reward was taken away from the released
        // actor.
        EXPECT_EQ(live->Reward, 0);
        EXPECT_EQ(live->Position, fw::Vec2f::Zero);
        EXPECT_EQ(live->Health, 0.0f) << "reset as not yet live";
        EXPECT_FALSE(live->IsAlive());
        EXPECT_EQ(live->GetCategory(), 0) << "the group of its 32-wide frames";
    }
    // Two separate objects, so that damage to one cannot affect the other.
    EXPECT_NE(made[0], made[1]);
}

}  // namespace
}  // namespace game

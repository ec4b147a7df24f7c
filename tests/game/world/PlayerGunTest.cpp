/*
 * Drives the player's gun and super attack frame by frame and checks the outcome in the player,
 * the profile, the projectile pools and the struck actors. A gun test picks pad or touch play,
 * loads item tables where real shots are needed, creates the player with Stand and feeds presses
 * through Run. The super tests fill the meter with ArmSuper and place actors around the player,
 * and most let RunSuper record who was struck. Profile, floor, managers and databases are
 * singletons, so several tests reset them between passes and put back by hand what the fixture
 * does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "PlayerCombatFixture.h"
#include "ProjectileFixture.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/game/ProjectileTestTemplates.h"

namespace game::playertest {
namespace {

class Gun : public PlayerCombat {
protected:
    // The weapon and projectile databases outlive the test, so both are replaced by empty tables
    // before the base fixture takes down the rest. Otherwise the items of LoadFiringItems would
    // still be there for the next test.
    void TearDown() override {
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        ProjectileDatabaseScope::Load({});
        PlayerCombat::TearDown();
    }
    static Player::Actions Shoot() {
        Player::Actions a;
        a.shoot = true;
        return a;
    }
    static Player::Actions Super() {
        Player::Actions a;
        a.super = true;
        return a;
    }
    static Player::Actions Attack() {
        Player::Actions a;
        a.attack = true;
        return a;
    }
    // Every item fires one quiet projectile per group, with five charges and no refill.
    static void LoadFiringItems() {
        ProjectileDatabaseScope::Load({QuietProjectileTemplate(100.0f)});
        WeaponTemplate record = weapontest::Weapon({weapontest::Group({0})});
        record.Count = 5;
        record.MuzzlePoints = {fw::Vec2f::Zero};
        // The table's entries are used as indices into the weapon records, so there must be one
        // record more than the largest entry: a largest entry of 40 needs 41 records. All records
        // are equal, so it does not matter which item a slot maps to.
        const std::span<const std::int32_t> table = ConstantTables::Instance().GetWeaponTemplateTable();
        const std::vector<WeaponTemplate> records(
            static_cast<std::size_t>(*std::max_element(table.begin(), table.end()) + 1), record);
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload(records));
    }
    Player& Stand() {
        Player& p = Make(100.0f, StandY);
        Run(2);
        return p;
    }
    // Runs the super attack to its end, answering each hit with an attack press; the actors struck,
    // in order.
    std::vector<const StrikeActor*> RunSuper(const std::vector<std::shared_ptr<StrikeActor>>& actors,
                                             fw::Vec2f aim = {}) {
        std::vector<const StrikeActor*> order;
        std::vector<std::int32_t> before;
        Run(1, Super(), {}, aim);
        // The limit of 200 frames ends the loop if the super never finishes; a caller then sees a
        // wrong list of hits instead of a hang.
        for (std::int32_t i = 0; i < 200 && (player->superDelay > 0.0f || player->superHitsLeft > 0); ++i) {
            before.clear();
            for (const auto& a : actors) {
                before.push_back(a->superHits);
            }
            // Attack is pressed on even frames and released on odd ones, so that each answer is a
            // new press and not one long hold.
            Run(1, i % 2 == 0 ? Attack() : Player::Actions{}, {}, aim);
            for (std::size_t k = 0; k < actors.size(); ++k) {
                // Hits are found by comparing counters before and after the frame. Two actors
                // struck in the same frame are listed in the order of the actors argument, and a
                // counter that rises by two still adds one entry.
                if (actors[k]->superHits > before[k]) {
                    order.push_back(actors[k].get());
                }
            }
        }
        return order;
    }
    // A super spends the whole meter, so this must be called again before a second one in the same
    // test.
    void ArmSuper(std::int32_t hits) {
        EnableOption(7);
        profile.SpecialMeter = 100.0f;
        profile.SuperHitCount = hits;
    }
};

TEST_F(Gun, TheOrbTrailsLooselyWithoutChargesAndClosesInFastWhenFiring) {
    UsePad();
    struct Case {
        std::int32_t charges;
        float moved;
        bool puff;
    };
    // Per frame the orb covers 15 * Step units without charges and 150 * Step with three, ten
    // times as far. The wanted point differs too: (8, -8) from the player when empty, (8, 0) when
    // firing.
    for (const Case c : {Case{0, 300.0f * 0.05f * Step, true}, Case{3, 300.0f * 0.5f * Step, false}}) {
        Player& p = Stand();
        profile.Level = c.charges;
        // The orb rests 51.2 units beyond the point it wants to reach (8 units along the aim).
        const fw::Vec2f wanted = p.position + fw::Vec2f(c.charges > 0 ? 8.0f : 8.0f, c.charges > 0 ? 0.0f : -8.0f);
        p.orbPosition = wanted + fw::Vec2f(51.2f, 0.0f);
        const float bob = p.orbBob = 1.5f;
        Run(1, Shoot());
        EXPECT_NEAR((p.orbPosition - wanted).Length(), 51.2f - c.moved, 1e-3f) << c.charges;
        EXPECT_EQ(p.muzzleFlashFrame == 12, c.puff) << c.charges;
        if (c.charges > 0) {
            EXPECT_EQ(p.orbBob, bob) << "a firing orb does not bob";
        }
    }
}

TEST_F(Gun, TheSecondStickAimsTheGunAndMeasuresTheAimLineToTheFirstWall) {
    UsePad();
    settings.SetControllerOption(1);
    Player& p = Stand();
    // A wall of shot-stopping tiles in tile column 30 (x 240).
    for (std::int32_t r = 0; r < FloorRow; ++r) {
        room->SetTile(30, r, 32);
    }
    for (std::int32_t i = 0; i < 12; ++i) {
        p.Update(Step, Step, {}, {}, {1.0f, 0.0f}, {}, *room);
    }
    EXPECT_EQ(p.aimDirection, fw::Vec2f(1.0f, 0.0f));
    EXPECT_EQ(p.stickAimTimer, 0.15f);
    const float muzzleX = p.orbPosition.X + p.muzzleOffset.X;
    // Tile column 30 starts at 30 * 8 = 240, and the line is measured from the muzzle, not from
    // the player's position. A muzzle at x 110 would give a length of 130.
    EXPECT_NEAR(p.aimRayLength, 240.0f - muzzleX, 1.0f);
    // Letting go runs the aim timer down again.
    Run(3);
    EXPECT_LT(p.stickAimTimer, 0.15f);
    // PlayerTest's TearDown restores the assist and tutorial settings but not this one, so the
    // test has to put it back itself.
    settings.SetControllerOption(0);
}

TEST_F(Gun, AnIdleOrbLooksTowardTheUnexploredWayOnlyWithItsOption) {
    for (const bool option : {false, true}) {
        ResetServices();
        // This has to follow ResetServices, which ends by loading a table of no effects.
        LoadEffects(200);
        if (option) {
            EnableOption(3);
        }
        // The floor's current room is done, so its exit is open.
        Floor& floor = Floor::Instance();
        floor.rooms.emplace(1, 1);
        floor.rooms->At(0, 0) = std::make_unique<Room>(RunLevel, 0, 0);
        floor.currentRoomX = floor.currentRoomY = 0;
        floor.roomDone = true;
        floor.guideDirection = fw::Vec2f(0.0f, -1.0f);
        Player& p = Stand();
        Run(130);
        // The look starts from an idle timer of 2. With the option the offset is the guide
        // direction (0, -1) times 18; without it the orb keeps the resting offset (8, -8).
        EXPECT_EQ(p.idleLookTimer, 2.0f);
        EXPECT_EQ(p.orbOffset, option ? fw::Vec2f(0.0f, -18.0f) : fw::Vec2f(8.0f, -8.0f)) << option;
    }
    // ResetServices does not touch the guide direction or the finished state of the room, so they
    // would carry over into later tests.
    Floor& floor = Floor::Instance();
    floor.guideDirection = fw::Vec2f::Zero;
    floor.roomDone = false;
    floor.rooms.reset();
}

TEST_F(Gun, AnEmptyGunPuffsOnceWhileFireIsHeld) {
    UsePad();
    Player& p = Stand();
    profile.Level = 0;
    Run(1, Shoot());
    EXPECT_EQ(p.muzzleFlashFrame, 12);
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < 20; ++i) {
        Run(1, Shoot());
        frames.push_back(p.muzzleFlashFrame);
    }
    // Frames 12..19 at 0.05 s each; held fire does not start it again meanwhile.
    EXPECT_EQ(frames.front(), 12);
    // A restarted puff would drop from a later frame back to 12 and break the ascending order.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.back(), 19);
}

TEST_F(Gun, ASingleShotItemFiresOncePerPressAndSpendsACharge) {
    LoadFiringItems();
    UsePad();
    Player& p = Stand();
    p.EquipItem(profile.SlotKind, true, false);
    ASSERT_EQ(profile.Level, 5);
    ProjectilePool& shots = ProjectileManager::Instance().playerPool;
    // Twenty held frames give one shot, because the latch set by the first stays until a frame
    // without the press clears it. Charges go from 5 to 4 here and to 3 with the second press.
    Run(20, Shoot());
    EXPECT_EQ(shots.Count(), 1);
    EXPECT_EQ(profile.Level, 4);
    EXPECT_TRUE(p.fireLatch);
    Run(1);
    EXPECT_FALSE(p.fireLatch);
    Run(1, Shoot());
    EXPECT_EQ(shots.Count(), 2);
    EXPECT_EQ(profile.Level, 3);
    EXPECT_GT(p.recoilTimer, 0.0f);
}

TEST_F(Gun, APaidShotCostsItsPriceAndShowsThePopupOnlyWhileTheExitIsOpen) {
    for (const bool exitOpen : {false, true}) {
        SCOPED_TRACE(exitOpen);
        ResetServices();
        LoadEffects(200);
        LoadFiringItems();
        UsePad();
        // With this flag held a shot costs currency as well as a charge: one shot takes 200 of the
        // 1000 and one of the five charges.
        HoldRunFlag(44);
        profile.SetCurrency(1000);
        Floor::Instance().roomDone = exitOpen;
        UiManager& ui = UiManager::Instance();
        ui.Hud.BankingFrame = 0;
        Player& p = Stand();
        p.EquipItem(profile.SlotKind, true, false);
        Run(20, Shoot());
        EXPECT_EQ(profile.Level, 4);
        EXPECT_EQ(profile.Currency, 800);
        EXPECT_EQ(ui.Hud.BankingFrame, exitOpen ? 1 : 0);
        EXPECT_FALSE(ui.Hud.BankingSkipFirst);
    }
    // The finished state and the popup frame live in singletons and would otherwise leak into
    // later tests.
    Floor::Instance().roomDone = false;
    UiManager::Instance().Hud.BankingFrame = 0;
}

TEST_F(Gun, AnAutomaticItemInTouchPlayKeepsFiringWhileTheRoomHoldsAnActor) {
    LoadFiringItems();
    ASSERT_TRUE(Player::IsAutoFireItem());
    for (const bool withActor : {true, false}) {
        ManagerS2::Instance().ClearActors();
        ProjectileManager::Instance().ClearAll();
        Player& p = Stand();
        // Equipping refills the five charges. The second pass depends on it: the first one ends at
        // 0, yet the second expects 4 after a single shot.
        p.EquipItem(profile.SlotKind, true, false);
        if (withActor) {
            AddActor({300.0f, 40.0f})->exempt = true;
        }
        // Fire is pressed for one frame only. Whatever is shot during the following frames comes
        // from the automatic hold, which needs an actor in the room.
        Run(1, Shoot());
        Run(12);
        // Touch play fires at most every 0.1 s.
        EXPECT_LE(ProjectileManager::Instance().playerPool.Count(), withActor ? 3 : 1) << withActor;
        Run(60);
        EXPECT_EQ(ProjectileManager::Instance().playerPool.Count(), withActor ? 5 : 1) << withActor;
        EXPECT_EQ(profile.Level, withActor ? 0 : 4) << withActor;
        EXPECT_EQ(p.autoFireHold, withActor) << withActor;
    }
}

TEST_F(Gun, ASuperAttackAlternatesBetweenTwoActorsAndStrikesALoneOneEveryTime) {
    ArmSuper(3);
    Stand();
    // Both actors stand 40 units from the player at x 100, so neither is nearer. The checks
    // compare neighbouring hits only and leave open who is struck first.
    const auto a = AddActor({60.0f, StandY});
    const auto b = AddActor({140.0f, StandY});
    const std::vector<const StrikeActor*> order = RunSuper({a, b});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_NE(order[0], order[1]);
    EXPECT_NE(order[1], order[2]);
    EXPECT_EQ(a->superStarts, 1);
    EXPECT_EQ(profile.SpecialMeter, 0.0f);

    ManagerS2::Instance().ClearActors();
    ArmSuper(3);
    // A recovery time left from the first super would still be running, so it is cleared along
    // with the refilled meter.
    player->superRecoverTimer = 0.0f;
    const auto lone = AddActor({60.0f, StandY});
    EXPECT_EQ(RunSuper({lone}).size(), 3u);
}

TEST_F(Gun, TheFinishingBlowsComeATenthOfASecondApart) {
    ArmSuper(1);
    Player& p = Stand();
    const auto a = AddActor({60.0f, StandY});
    const auto b = AddActor({140.0f, StandY});
    const auto c = AddActor({180.0f, StandY});
    RunSuper({a, b, c});
    // Comparing the whole list also proves that the first actor gets exactly one finishing blow.
    // The delays are 0.3, 0.4 and 0.5 s, and the recovery of 0.6 s lies a tenth after the last.
    EXPECT_EQ(a->finishDelays, std::vector<float>{0.3f});
    EXPECT_FLOAT_EQ(b->finishDelays.at(0), 0.4f);
    EXPECT_FLOAT_EQ(c->finishDelays.at(0), 0.5f);
    EXPECT_NEAR(p.superRecoverTimer, 0.6f, Step + 1e-5f);
    EXPECT_EQ(p.meleeCooldown > 0.0f, true);
}

TEST_F(Gun, ClearingMoreThanSixteenEnemyShotsWithTheSuperRestoresAHealthPoint) {
    // Sixteen is the boundary case: both counts are cleared from the pool, but only 20 raises
    // health from 5 to 6.
    for (const std::int32_t shots : {20, 16}) {
        ManagerS2::Instance().ClearActors();
        ProjectileManager::Instance().ClearAll();
        ArmSuper(1);
        EnableOption(15);
        Stand();
        profile.Health = 5;
        AddActor({60.0f, StandY});
        for (std::int32_t i = 0; i < shots; ++i) {
            ProjectileManager::Instance().enemyPool.Spawn(QuietProjectileTemplate(0.0f), nullptr,
                                                          {200.0f, 40.0f + static_cast<float>(i)}, {1.0f, 0.0f},
                                                          false, 0, 0, 0, false);
        }
        Run(1, Super());
        Run(8);
        EXPECT_EQ(ProjectileManager::Instance().enemyPool.Count(), 0) << shots;
        EXPECT_EQ(profile.Health, shots > 16 ? 6 : 5) << shots;
    }
}

TEST_F(Gun, TheAimConeFindsActorsAcrossTheNegativeXAxis) {
    ArmSuper(3);
    EnableOption(13);
    Player& p = Stand();
    // Up-left at an angle just past -pi; the aim points just below the negative x axis (+pi side).
    const auto left = AddActor({p.position.X - 50.0f, p.position.Y - 1.0f});
    const auto right = AddActor({p.position.X + 50.0f, p.position.Y});
    // The left actor lies at about -3.12 rad and the aim at about +3.13 rad. Subtracted as they
    // are, they seem 6.25 rad apart; wrapped around the circle the gap is about 0.03. All three
    // hits must land on the left actor, with no alternation to the right one.
    const std::vector<const StrikeActor*> order = RunSuper({left, right}, {-1.0f, 0.01f});
    EXPECT_EQ(order, (std::vector<const StrikeActor*>(3, left.get())));
}

}  // namespace
}  // namespace game::playertest

/*
 * Checks how a player's strikes land and how targets are chosen, by calling single Player methods
 * and then reading the player's fields and what the test actors recorded. StrikeSweep takes a
 * mode, an id from Shockwave::NextStrikeId and a circle; it reaches actors and enemy shots, leaves
 * effects behind and may set the lock. The targeting tests offer candidates one at a time, and the
 * best angle so far stays in the player between calls, so a repeated search has to reset its slot
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "PlayerCombatFixture.h"
#include "game/services/SmallSingletonC.h"
#include "game/world/Shockwave.h"
#include "tests/support/game/ProjectileTestTemplates.h"

namespace game::playertest {
namespace {

using Strikes = PlayerCombat;

const fw::Vec2f Right(1.0f, 0.0f);

TEST_F(Strikes, OverlappingCirclesAreStruckOnceAndLaterActorsOnlyThroughTheirFirstCircle) {
    Player& p = Make(100.0f, StandY);
    const fw::Vec2f centre(116.0f, StandY);
    // Three circles over the strike, behind a harmful circle that is never struck.
    const std::shared_ptr<StrikeActor> first = AddActor({120.0f, StandY});
    first->AddCircle(centre, 6.0f, 1);
    for (std::int32_t i = 0; i < 3; ++i) {
        first->AddCircle(centre + fw::Vec2f(static_cast<float>(i), 0.0f), 6.0f);
    }
    // Its first usable circle is out of reach: once a strike has landed it is the only one looked at.
    const std::shared_ptr<StrikeActor> second = AddActor({120.0f, StandY});
    second->AddCircle({300.0f, 40.0f}, 4.0f);
    // This circle lies right on the strike's centre, so the count of 0 below comes from the
    // first-circle rule and not from distance. The order of the actors matters: the first one has
    // to be struck before this one is looked at.
    second->AddCircle(centre, 4.0f);
    // Struck through its hurt box, which the rule does not touch.
    const std::shared_ptr<StrikeActor> boxed = AddActor({124.0f, StandY});

    const std::int32_t id = Shockwave::NextStrikeId();
    EXPECT_TRUE(p.StrikeSweep(0, nullptr, id, centre, Right, 16.0f, fw::Vec2f::Zero));
    // Three usable circles overlap the strike, yet the actor takes a single call for this id.
    EXPECT_EQ(first->slashCalls, 1);
    EXPECT_EQ(second->slashCalls, 0);
    EXPECT_EQ(boxed->slashes, std::vector<std::int32_t>{id});
    // Hard-material sparks were not asked for: the test actors are soft.
    EXPECT_EQ(CountOf(EffectTypes(1), 120), 2);
    EXPECT_TRUE(p.airJumpReady);

    // A new strike lands on the first actor again, once.
    const std::int32_t next = Shockwave::NextStrikeId();
    EXPECT_TRUE(p.StrikeSweep(0, nullptr, next, centre, Right, 16.0f, fw::Vec2f::Zero));
    EXPECT_EQ(first->slashCalls, 2);
    EXPECT_EQ(first->slashes, (std::vector<std::int32_t>{id, next}));
}

TEST_F(Strikes, ASmashThatStrikesNoActorStillBreaksEnemyShots) {
    Player& p = Make(100.0f, StandY);
    // Cleared beforehand, so that finding it set at the end proves the sweep gave the air jump
    // back.
    p.airJumpReady = false;
    ProjectileTemplate shot = QuietProjectileTemplate(0.0f);
    shot.stats.strikeResponse = 2;
    ProjectilePool& enemies = ProjectileManager::Instance().enemyPool;
    // The shot is 2 units from the centre of a sweep of radius 32, and no actor has been added.
    // The true answer below therefore rests on the shot alone.
    enemies.Spawn(shot, nullptr, {118.0f, StandY}, Right, false, 0, 0, 0, false);
    ASSERT_EQ(enemies.Count(), 1);

    EXPECT_TRUE(p.StrikeSweep(2, &*room, Shockwave::NextStrikeId(), {116.0f, StandY}, Right, 32.0f, {}));
    EXPECT_EQ(enemies.Count(), 0);
    EXPECT_TRUE(p.airJumpReady);
    EXPECT_GT(SmallSingletonC::Instance().Timer, 0.0f) << "the broken shot pauses the world";

    // With nothing to strike at all the sweep answers false.
    EXPECT_FALSE(p.StrikeSweep(2, &*room, Shockwave::NextStrikeId(), {116.0f, StandY}, Right, 32.0f, {}));
}

TEST_F(Strikes, TheSmashPressStrikesNothingButTellsEveryActorAndLocksOn) {
    Player& p = Make(100.0f, StandY);
    const std::shared_ptr<StrikeActor> near = AddActor({120.0f, StandY});
    const std::shared_ptr<StrikeActor> far = AddActor({300.0f, 40.0f});
    p.airJumpReady = false;

    const std::int32_t id = Shockwave::NextStrikeId();
    // Mode 6 answers false even though the near actor is only 4 units from the centre of the
    // circle. The far one is 184 units away along x and still gets the id, so the notice does not
    // depend on reach.
    EXPECT_FALSE(p.StrikeSweep(6, &*room, id, {116.0f, StandY}, Right, 32.0f, {}));
    EXPECT_EQ(near->smashNotices, std::vector<std::int32_t>{id});
    EXPECT_EQ(far->smashNotices, std::vector<std::int32_t>{id});
    EXPECT_EQ(near->noticeWindUp, 0.2f);
    EXPECT_TRUE(near->smashes.empty());
    // No front target was set in this test, so the near actor can take the lock without having
    // been struck.
    EXPECT_EQ(p.lockedTarget.lock(), near);
    // Restored although the call answered false: the return value does not tell whether the air
    // jump came back.
    EXPECT_TRUE(p.airJumpReady);
}

TEST_F(Strikes, TheLockGoesToTheFrontTargetOrToAnyWhenNoneIsInFront) {
    Player& p = Make(100.0f, StandY);
    const std::shared_ptr<StrikeActor> front = AddActor({120.0f, StandY});
    const std::shared_ptr<StrikeActor> other = AddActor({112.0f, StandY});
    // Set by hand in place of a search. While a front target exists, striking some other actor
    // must not move the lock to that actor.
    p.aimTargetFront = front;
    p.StrikeSweep(0, nullptr, Shockwave::NextStrikeId(), {112.0f, StandY}, Right, 2.0f, {});
    EXPECT_TRUE(p.lockedTarget.expired()) << "another actor than the one in front";
    // Same radius of 2, but now centred on the front target at 120 instead of the actor at 112,
    // and the lock follows.
    p.StrikeSweep(0, nullptr, Shockwave::NextStrikeId(), {120.0f, StandY}, Right, 2.0f, {});
    EXPECT_EQ(p.lockedTarget.lock(), front);
}

TEST_F(Strikes, ADashCandidateAlreadyTouchingTheFrontCircleIsLeftToTheSmash) {
    Player& p = Make(100.0f, 100.0f);
    p.lookDirection = p.smashDirection = Right;
    const std::shared_ptr<StrikeActor> touching = AddActor({130.0f, 100.0f});
    const std::shared_ptr<StrikeActor> farther = AddActor({160.0f, 100.0f});
    const std::shared_ptr<StrikeActor> ringed = AddActor({140.0f, 100.0f});
    // The circle is kept by reference because it is offered below as the candidate's sight point,
    // in place of the actor's own position.
    SightPoint& ring = ringed->AddCircle({140.0f, 100.0f}, 4.0f);

    // The front circle is centred 16 ahead with radius 31.
    p.ConsiderShotTarget(touching->position, true, touching, nullptr);
    EXPECT_TRUE(p.dashTarget.expired());
    // The ring's centre is 140 - 116 = 24 from the front circle's centre, inside the radius of 31,
    // so a candidate offered through a circle is turned away like one offered through its box.
    p.ConsiderShotTarget(ring.WorldPosition, true, ringed, &ring);
    EXPECT_TRUE(p.dashTarget.expired());
    // At 160 this one is 44 from the centre at 116: outside a radius of 31, but inside the 47 used
    // further down.
    p.ConsiderShotTarget(farther->position, true, farther, nullptr);
    EXPECT_EQ(p.dashTarget.lock(), farther);
    EXPECT_EQ(p.dashTargetPosition, farther->position);
    EXPECT_EQ(p.diveTarget.lock(), touching) << "the dive search takes the first at the best angle";

    // Run flag 33 widens the front circle to 47: the farther actor is now touching too.
    HoldRunFlag(33);
    p.dashTarget.reset();
    // The angle has to go back to its maximum together with the target. The same actor returns at
    // the same angle, and a leftover best value could turn it away for that reason instead of for
    // touching.
    p.dashTargetAngle = Player::LargestFloat;
    p.ConsiderShotTarget(farther->position, true, farther, nullptr);
    EXPECT_TRUE(p.dashTarget.expired());
}

TEST_F(Strikes, ShotAnglesGrowWithDistanceOnlyBeyond168Units) {
    Player& p = Make(100.0f, 100.0f);
    // Aiming 53 degrees off the axis along which the targets lie.
    p.lookDirection = fw::Vec2f(0.6f, 0.8f);
    // The actor stays at the origin while the points offered lie to the right of the player, so
    // the expected angles hold only if the point passed in is measured and not the actor's
    // position.
    const std::shared_ptr<StrikeActor> target = AddActor({0.0f, 0.0f});
    const float base = std::acos(0.6f);
    struct Case {
        float distance;
        float angle;
    };
    // The look direction and the axis give a dot product of 0.6, so base is acos(0.6), about
    // 0.927. At 336 units the factor is 336 / 168 = 2 and the angle about 1.855; at 84 the factor
    // would be 0.5, but the angle stays at base.
    for (const Case c : {Case{168.0f, base}, Case{336.0f, 2.0f * base}, Case{84.0f, base}}) {
        // Without this reset the first case would leave base as the best angle, and the second
        // case, at twice that, could not replace it.
        p.gunSlotBAngle = Player::LargestFloat;
        p.gunSlotBFound = false;
        p.ConsiderShotTarget(p.position + fw::Vec2f(c.distance, 0.0f), true, target, nullptr);
        EXPECT_TRUE(p.gunSlotBFound) << c.distance;
        EXPECT_FLOAT_EQ(p.gunSlotBAngle, c.angle) << c.distance;
        EXPECT_FALSE(p.gunSlotAFound) << "wider than a quarter turn";
    }
}

TEST_F(Strikes, AnAimExactlyAlongTheTargetKeepsAnAngleOfZero) {
    Player& p = Make(100.0f, 100.0f);
    // A look direction a rounding above unit length must not make acos fail.
    p.lookDirection = fw::Vec2f(1.0000001f, 0.0f);
    const std::shared_ptr<StrikeActor> target = AddActor({0.0f, 0.0f});
    // The literal is stored as the float just above 1, about 1.00000012. Its dot product with the
    // direction to the target exceeds 1, where acos gives NaN, and since NaN fails every less-than
    // test the slot would stay empty.
    p.ConsiderAimTarget({120.0f, 100.0f}, target, nullptr);
    EXPECT_EQ(p.aimTargetFront.lock(), target);
    EXPECT_EQ(p.bestFrontAngle, 0.0f);
    p.ConsiderShotTarget({120.0f, 100.0f}, true, target, nullptr);
    EXPECT_TRUE(p.gunSlotAFound);
    EXPECT_EQ(p.gunSlotAAngle, 0.0f);
}

TEST_F(Strikes, AMeleeTargetInFrontOrBehindFillsItsOwnSlotWithinReach) {
    Player& p = Make(100.0f, 100.0f);
    p.lookDirection = Right;
    const std::shared_ptr<StrikeActor> front = AddActor({0.0f, 0.0f});
    const std::shared_ptr<StrikeActor> behind = AddActor({0.0f, 0.0f});
    const std::shared_ptr<StrikeActor> distant = AddActor({0.0f, 0.0f});
    // Side and distance come from the points passed in, as all three actors stand at the origin.
    // The points at 120 and 80 are 20 units from the player and count; the one at 140 is 40 away
    // and takes neither slot.
    p.ConsiderAimTarget({120.0f, 100.0f}, front, nullptr);
    p.ConsiderAimTarget({80.0f, 100.0f}, behind, nullptr);
    p.ConsiderAimTarget({140.0f, 100.0f}, distant, nullptr);
    EXPECT_EQ(p.aimTargetFront.lock(), front);
    EXPECT_EQ(p.aimTargetAny.lock(), behind);
}

TEST_F(Strikes, OnTheWrappingLevelsALockHoldsAcrossTheEdgeAndTheNearestCopyIsAimedAt) {
    Player& p = Make(10.0f, 100.0f);
    const std::shared_ptr<StrikeActor> target = AddActor({330.0f, 100.0f});
    struct Case {
        std::int32_t level;
        bool kept;
        fw::Vec2f nearest;
    };
    // Levels 6 and 7 repeat the world every 336 units across: the copy of 330 at 330 - 336 = -6 is
    // 16 from the player at 10, near enough to hold the lock. On level 2 the distance remains 320
    // and the lock is dropped.
    for (const Case c : {Case{6, true, {-6.0f, 100.0f}}, Case{7, true, {-6.0f, 100.0f}}, Case{2, false, {330.0f, 100.0f}}}) {
        profile.GameMode = c.level;
        // Assigned anew in each case because validation may have emptied it.
        p.lockedTarget = target;
        p.ValidateLockedTarget();
        EXPECT_EQ(!p.lockedTarget.expired(), c.kept) << c.level;
        EXPECT_EQ(p.WrapNearest(target->position), c.nearest) << c.level;
    }
    // The first case showed that level 6 keeps this target while it lives, so only the alive flag
    // can cause the drop here.
    profile.GameMode = 6;
    target->alive = false;
    p.lockedTarget = target;
    p.ValidateLockedTarget();
    EXPECT_TRUE(p.lockedTarget.expired()) << "a target that is no longer alive is dropped";
    // A tie keeps the earlier copy in the search order: the point itself before its shifted copies.
    p.position = fw::Vec2f(100.0f, 120.0f);
    EXPECT_EQ(p.WrapNearest({100.0f, 0.0f}), fw::Vec2f(100.0f, 0.0f));
}

TEST_F(Strikes, OnAWallTheHorizontalInputRulesOutTargetsOnOneSide) {
    Player& p = Make(100.0f, 100.0f);
    // State 3 is the wall hold. Input of -1 rules out points left of the player and input of 1
    // points to the right, although 90 and 110 are both just 10 units away.
    p.state = 3;
    p.moveInput = -1.0f;
    EXPECT_FALSE(p.IsTargetInReach({90.0f, 100.0f}, 32.0f));
    EXPECT_TRUE(p.IsTargetInReach({110.0f, 100.0f}, 32.0f));
    p.moveInput = 1.0f;
    EXPECT_TRUE(p.IsTargetInReach({90.0f, 100.0f}, 32.0f));
    EXPECT_FALSE(p.IsTargetInReach({110.0f, 100.0f}, 32.0f));
    // The input is still 1, so accepting the point at 90 shows that the side rule belongs to the
    // wall hold. The point at 140 fails on distance: 40 against a reach of 32.
    p.state = 0;
    EXPECT_TRUE(p.IsTargetInReach({90.0f, 100.0f}, 32.0f));
    EXPECT_FALSE(p.IsTargetInReach({140.0f, 100.0f}, 32.0f));
}

TEST_F(Strikes, ASmashThatStunsOrPushesBackLeavesItsEffectsAndKnocksThePlayerBack) {
    Player& p = Make(100.0f, StandY);
    const std::shared_ptr<StrikeActor> bumper = AddActor({120.0f, StandY});
    bumper->heavyCode = 2;
    // With code 2 the player is thrown against the strike: the direction (1, 0) comes back as (-1,
    // 0).
    EXPECT_TRUE(p.StrikeSweep(2, nullptr, Shockwave::NextStrikeId(), {116.0f, StandY}, Right, 32.0f, {}));
    EXPECT_EQ(p.knockbackTimer, 0.25f);
    EXPECT_EQ(p.knockbackDirection, fw::Vec2f(-1.0f, 0.0f));
    const std::vector<std::int32_t> effects = EffectTypes(1);
    EXPECT_EQ(CountOf(effects, 143), 10);
    EXPECT_EQ(CountOf(effects, 2), 1) << "an actor struck through its box shows the impact";

    // The check after the next smash compares the complete list of effects in order, so those of
    // the first smash have to go.
    EffectsManager::Instance().ClearAll();
    bumper->heavyCode = 3;
    EXPECT_TRUE(p.StrikeSweep(2, nullptr, Shockwave::NextStrikeId(), {116.0f, StandY}, Right, 32.0f, {}));
    EXPECT_EQ(EffectTypes(1), (std::vector<std::int32_t>{25, 2}));
}

TEST_F(Strikes, LandingsLeaveTheirMarkAndTheBaseLevelsMainFloorLiftsThePlayerOut) {
    struct Case {
        std::int32_t level;
        bool shockwave;
        bool dash;
        bool liftOption;
        std::int32_t effect;
        bool lifted;
    };
    // The level and the shockwave pick the mark: 9 or 17 on level 2, 44 or 47 on level 1. The lift
    // needs level 1, the option and a landing by dash or shockwave: the third case has the option
    // but neither landing, and the last has the shockwave but no option.
    const Case cases[] = {
        {2, false, false, false, 9, false},  {2, true, false, false, 17, false}, {1, false, false, true, 44, false},
        {1, false, true, true, 44, true},    {1, true, false, true, 47, true},   {1, true, false, false, 47, false},
    };
    // The main floor is found from the bottom of the centre column up.
    for (std::int32_t r = FloorRow; r < CollisionBox::Rows; ++r) {
        for (std::int32_t col = 0; col < CollisionBox::Columns; ++col) {
            room->SetTile(col, r, 32);
        }
    }
    for (const Case& c : cases) {
        // Each case needs a clean start: option 27 from the fifth case would otherwise lift the
        // player in the sixth, and earlier marks would break the comparison of the whole effect
        // list.
        ResetServices();
        LoadEffects(200);
        Player& p = Make(100.0f, StandY);
        profile.GameMode = c.level;
        if (c.liftOption) {
            EnableOption(27);
        }
        p.OnLanded(c.shockwave, c.dash, room->TileGrid(), *room);
        const std::vector<std::int32_t> effects = EffectTypes(1);
        EXPECT_EQ(effects, std::vector<std::int32_t>{c.effect}) << c.level << c.shockwave << c.dash;
        EXPECT_EQ(p.verticalExit, c.lifted) << c.level << c.shockwave << c.dash;
    }
}

}  // namespace
}  // namespace game::playertest

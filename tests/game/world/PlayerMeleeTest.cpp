/*
 * Drives the player's slashes, dashes and smashes one fixed step at a time and checks their
 * timing, reach and the ways they cut into each other. A test places the player, feeds button
 * presses and an aim through Run, then reads the player's timers and the hits and notices that a
 * StrikeActor recorded. Times are checked as step counts, at 60 steps a second. Tests with several
 * rounds reset the services first and then load the effects and set options or flags again, so
 * that no round inherits another's setup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "PlayerCombatFixture.h"

namespace game::playertest {
namespace {

class CloseMoves : public PlayerCombat {
protected:
    static Player::Actions Attack() {
        Player::Actions a;
        a.attack = true;
        return a;
    }
    // With smash set, both buttons are down in the same update, which is how the tests combine the
    // two moves.
    static Player::Actions Dash(bool smash = false) {
        Player::Actions a;
        a.dash = true;
        a.smash = smash;
        return a;
    }
    static Player::Actions Smash() {
        Player::Actions a;
        a.smash = true;
        return a;
    }
    // Stands the player on the ground at x, settled.
    Player& Stand(float x) {
        Player& p = Make(x, StandY);
        Run(2);
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and so cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(p.IsOnGround());
        return p;
    }
};

TEST_F(CloseMoves, SlashesAlternateTheirStripsWithinTheComboWindowAndStartAgainAfterARest) {
    Player& p = Stand(100.0f);
    std::vector<std::int32_t> strips;
    const auto slash = [&] {
        Run(1, Attack());
        strips.push_back(p.comboIndex);
        EXPECT_EQ(p.meleeCooldown, 0.2f);
    };
    slash();
    // 17 idle steps and the next slash make 18, or 0.3 s: past the 0.2 s cooldown but within the
    // combo window.
    Run(17);
    slash();
    Run(17);
    slash();
    // 37 steps, about 0.62 s, outlast the window. The last slash used strip 0, so going on would
    // give 1; a second 0 shows the new start.
    Run(36);
    slash();
    EXPECT_EQ(strips, (std::vector<std::int32_t>{0, 1, 0, 0}));
}

TEST_F(CloseMoves, ASlashStrikesTheActorInFrontAndAPressDuringTheCooldownWaits) {
    Player& p = Stand(100.0f);
    const std::shared_ptr<StrikeActor> actor = AddActor({118.0f, StandY});
    actor->exempt = true;  // kept out of the touch auto-attack
    Run(1, Attack(), {}, {1.0f, 0.0f});
    ASSERT_EQ(actor->slashes.size(), 1u);
    EXPECT_EQ(actor->slashes[0], p.slashId);

    Run(1);
    // Two steps into a cooldown of 12, so the press is kept instead of slashing.
    Run(1, Attack());
    EXPECT_TRUE(p.attackBuffered);
    EXPECT_EQ(actor->slashes.size(), 1u);
    // No button is down here and the actor is exempt from the auto-attack, so a second slash can
    // come from the kept press alone.
    Run(12);
    EXPECT_EQ(actor->slashes.size(), 2u) << "the kept press slashes once the cooldown ends";
    EXPECT_FALSE(p.attackBuffered);
}

TEST_F(CloseMoves, ADashCovers80UnitsInATenthOfASecondThenFloatsOnAlongItsDirection) {
    Player& p = Make(100.0f, 60.0f);
    Run(1);
    Run(1, Dash(), {}, {1.0f, 0.0f});
    EXPECT_EQ(p.dashTimer, 0.1f);
    EXPECT_EQ(p.dashDirection, fw::Vec2f(1.0f, 0.0f));
    // Measured after the step that starts the dash, since that step leaves the full 0.1 s on the
    // timer.
    const fw::Vec2f start = p.position;
    std::int32_t steps = 0;
    // The bound of 20 keeps a dash that fails to end from hanging the test.
    while (p.dashTimer > 0.0f && steps < 20) {
        Run(1);
        ++steps;
    }
    EXPECT_EQ(steps, 6);
    // 80 units of dash; the step that ends it already moves on at 100 units/s (slowing in the air by
    // 300 units/s each second) and falls under the weak gravity of the float.
    EXPECT_NEAR(p.position.X - start.X, 80.0f + 100.0f * Step, 0.01f);
    EXPECT_FLOAT_EQ(p.velocity.X, 100.0f - 300.0f * Step);
    EXPECT_NEAR(p.velocity.Y, 200.0f * Step, 1e-4f);
    EXPECT_EQ(p.postDashFloat, 0.15f);
    Run(1);
    // A second step of the float's gravity, 200 units/s each second, doubles the fall speed.
    EXPECT_NEAR(p.velocity.Y, 400.0f * Step, 1e-4f);
}

TEST_F(CloseMoves, ADownwardDashWithTheShockwaveOptionRunsToTheGroundAndLandsWithShockwaves) {
    EnableOption(0);
    Player& p = Make(100.0f, 0.0f);
    Run(1);
    ASSERT_NE(p.state, 0);
    Run(1, Dash(), {}, {0.0f, 1.0f});
    EXPECT_EQ(p.dashDirection, fw::Vec2f(0.0f, 1.0f));
    // The coarse ground distance from the feet's row (row 1): 19 rows down plus 24, at 800 units/s.
    EXPECT_EQ(p.dashDistance, 176.0f);
    // 19 rows of 8 units are 152, plus 24 makes 176, and 176 / 800 = 0.22 s.
    EXPECT_FLOAT_EQ(p.dashDuration, 0.22f);
    std::int32_t steps = 0;
    while (!p.IsOnGround() && steps < 30) {
        Run(1);
        ++steps;
    }
    // At 800 / 60 = 13.3 units a step, the 152 units down to the floor take 12 steps. The whole
    // 0.22 s would take 14, so it is the landing that ends the dash and clears its timer.
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(p.dashTimer, 0.0f);
    EXPECT_EQ(p.position.Y, StandY);
    EXPECT_EQ(p.shockwavePool.Count(), 2);
    EXPECT_FLOAT_EQ(p.landingLag, 0.3f);
    EXPECT_EQ(CountOf(EffectTypes(1), 17), 1) << "the shockwave landing's mark";

    // Without the option the same dash lands plainly.
    ResetServices();
    LoadEffects(200);
    Player& q = Make(100.0f, 0.0f);
    Run(1);
    Run(1, Dash(), {}, {0.0f, 1.0f});
    EXPECT_EQ(q.dashDistance, 80.0f);
    // The plain dash ends in mid-air after its 80 units; the remaining steps let the player fall
    // to the floor.
    Run(60);
    EXPECT_TRUE(q.IsOnGround());
    EXPECT_EQ(q.shockwavePool.Count(), 0);
    EXPECT_EQ(q.landingLag, 0.0f);
}

TEST_F(CloseMoves, ASmashWindsUpInTheAirAndStrikesAtAFifthOfASecondWiderUnderRunFlag33) {
    for (const bool wide : {false, true}) {
        ResetServices();
        LoadEffects(200);
        // The actor of the round before would otherwise still be there to be struck.
        ManagerS2::Instance().ClearActors();
        if (wide) {
            HoldRunFlag(33);
        }
        Player& p = Make(100.0f, 60.0f);
        // 40 units beyond the strike point: inside 48, outside 32.
        const std::shared_ptr<StrikeActor> actor = AddActor({160.0f, 60.0f});
        actor->exempt = true;
        Run(1);
        Run(1, Smash(), {}, {1.0f, 0.0f});
        EXPECT_EQ(p.velocity.Y, 0.0f) << "the wind-up stops the fall";
        // The notice goes out with the press, well before the strike itself.
        EXPECT_EQ(actor->smashNotices.size(), 1u);
        // Starts at 1 because the update with the press is already part of the wind-up; 12 steps
        // are then 0.2 s.
        std::int32_t steps = 1;
        while (p.smashRecover <= 0.0f && steps < 30) {
            Run(1, Smash(), {}, {1.0f, 0.0f});
            EXPECT_EQ(p.velocity.Y, 0.0f);
            ++steps;
        }
        EXPECT_EQ(steps, 12) << wide;
        EXPECT_EQ(actor->smashes.size(), wide ? 1u : 0u);
        EXPECT_EQ(p.smashCooldown, 0.5f);
        EXPECT_EQ(p.hoverTimer, wide ? 0.2f : 0.0f) << "a hit holds the player up a while longer";
    }
}

TEST_F(CloseMoves, ADashEarlyInASmashWindUpBecomesAStrikingDashOnlyWithItsOption) {
    struct Case {
        bool option;
        std::int32_t windUpSteps;
        bool striking;
        bool dashing;
        bool buffered;
    };
    // 3 steps are 0.05 s into the wind-up, 9 are 0.15 s. Early with the option, the dash takes
    // over; early without it, the press is dropped; late, it is kept for afterwards.
    const Case cases[] = {
        {true, 3, true, true, false},
        {false, 3, false, false, false},
        {true, 9, false, false, true},
    };
    for (const Case& c : cases) {
        ResetServices();
        LoadEffects(200);
        if (c.option) {
            EnableOption(11);
        }
        Player& p = Stand(100.0f);
        Run(c.windUpSteps, Smash(), {}, {1.0f, 0.0f});
        // Smash stays down along with the dash, as it was in the updates before.
        Run(1, Dash(true), {}, {1.0f, 0.0f});
        EXPECT_EQ(p.dashStrike, c.striking) << c.option << c.windUpSteps;
        EXPECT_EQ(p.dashTimer > 0.0f, c.dashing) << c.option << c.windUpSteps;
        EXPECT_EQ(p.dashBuffered, c.buffered) << c.option << c.windUpSteps;
        if (c.striking) {
            EXPECT_EQ(p.smashTimer, 0.0f) << "the dash cancels the wind-up";
            EXPECT_EQ(p.dashStrikeClock, 4.0f);
        }
        if (c.buffered) {
            // The kept press starts the dash once the smash and its recovery are over.
            std::int32_t steps = 0;
            while (p.dashTimer <= 0.0f && steps < 40) {
                Run(1, Smash(), {}, {1.0f, 0.0f});
                ++steps;
            }
            // Ten steps have run by now, so with a 12-step wind-up two of the 14 finish it and the
            // rest pass in the recovery.
            EXPECT_EQ(steps, 14);
            EXPECT_FALSE(p.dashStrike);
        }
    }
}

TEST_F(CloseMoves, ASmashEarlyInADashTurnsItIntoAStrikingDashThatStrikesOnce) {
    struct Case {
        bool option;
        std::int32_t dashSteps;
        bool striking;
    };
    for (const Case c : {Case{true, 2, true}, Case{false, 2, false}, Case{true, 8, false}}) {
        ResetServices();
        LoadEffects(200);
        ManagerS2::Instance().ClearActors();
        if (c.option) {
            EnableOption(11);
        }
        Player& p = Make(100.0f, 60.0f);
        // Behind the player: only the smash's notice reaches it, never the dash's strike.
        const std::shared_ptr<StrikeActor> actor = AddActor({20.0f, 20.0f});
        actor->exempt = true;
        Run(1);
        Run(1, Dash(), {}, {1.0f, 0.0f});
        // Made long (a bonus dash), so that a late press still falls within it.
        p.dashDuration = p.dashTimer = 0.3f;
        // 240 units in 0.3 s keep the usual 800 units/s. The late press at 8 steps, 0.13 s, would
        // miss an ordinary dash of 0.1 s.
        p.dashDistance = 240.0f;
        // One step less, since the press that follows is itself the last of dashSteps.
        Run(c.dashSteps - 1, Dash(), {}, {1.0f, 0.0f});
        Run(1, Dash(true), {}, {1.0f, 0.0f});
        EXPECT_EQ(p.dashStrike, c.striking) << c.option << c.dashSteps;
        if (c.striking) {
            EXPECT_EQ(actor->smashNotices.size(), 1u) << "the press of the smash";
            EXPECT_EQ(p.smashTimer, 0.0f);
            EXPECT_EQ(p.smashRecover > 0.0f, true) << "the wind-up ends at once";
            // 30 steps outlast a 12-step wind-up, so a smash still running would have struck by
            // then.
            Run(30, Dash(true), {}, {1.0f, 0.0f});
            EXPECT_TRUE(actor->smashes.empty()) << "no second strike";
        }
    }
}

TEST_F(CloseMoves, ADashAimedDownwardFromTheGroundKeepsOnlyItsSidewaysPart) {
    Player& p = Stand(100.0f);
    Run(1, Dash(), {}, {-1.0f, 1.0f});
    // The downward half of the aim is dropped and the rest is brought back to length 1, so the
    // dash is not slowed to 0.7 of its speed. Facing 1 goes with the left.
    EXPECT_FLOAT_EQ(p.dashDirection.X, -1.0f);
    EXPECT_EQ(p.dashDirection.Y, 0.0f);
    EXPECT_EQ(p.facing, 1);
}

TEST_F(CloseMoves, TouchPlayAttacksATargetInReachInThreeUpdatesOutOfFour) {
    Player& p = Stand(100.0f);
    const std::shared_ptr<StrikeActor> actor = AddActor({124.0f, StandY});
    const std::shared_ptr<StrikeActor> exempt = AddActor({124.0f, StandY});
    exempt->exempt = true;
    std::vector<std::pair<bool, std::int32_t>> bursts;
    // Eight updates cover two rounds of four: the count climbs to 3, the fourth update pauses, and
    // the count starts again at 1.
    for (std::int32_t i = 0; i < 8; ++i) {
        Run(1);
        bursts.emplace_back(p.autoAttackBurst, p.autoAttackCount);
    }
    const std::vector<std::pair<bool, std::int32_t>> expected = {{true, 1}, {true, 2},  {true, 3}, {false, 3},
                                                                 {true, 1}, {true, 2}, {true, 3}, {false, 3}};
    EXPECT_EQ(bursts, expected);
    EXPECT_FALSE(actor->slashes.empty());

    // With a pad in hand nothing attacks by itself.
    ResetServices();
    LoadEffects(200);
    UsePad();
    Player& q = Stand(100.0f);
    // Four updates are a whole round of the touch pattern, so an attack would have shown.
    Run(4);
    EXPECT_FALSE(q.autoAttackBurst);
    EXPECT_FALSE(q.attackBuffered);
}

}  // namespace
}  // namespace game::playertest

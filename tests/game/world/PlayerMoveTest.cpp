/*
 * Moves a player through small rooms built tile by tile and checks jumps, falls, walls, level
 * wrapping, hazards, zones and scripted rides. SetUp makes a room with one solid row, and tests
 * that need another shape replace the room or change its tiles. Run repeats Update with a fixed
 * step and the same input, after which the tests read the player's fields, the profile and the
 * effects. Expected distances come from speed times Step, and limits in seconds are tested by step
 * counts just short of them and just past them. In the states checked here, 0 is the ground, 1 a
 * rise, 2 a fall and 3 a wall grab.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "PlayerFixture.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/world/InteractiveObject.h"
#include "tools/harness/TestRoomActor.h"

namespace game::playertest {
namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t Columns = CollisionBox::Columns;
// The top of row 20 is y = 160, so a standing player is at y = 152.
constexpr std::int32_t FloorRow = 20;
// Standing on FloorRow: the feet (y + 8) rest on its top.
constexpr float StandY = FloorRow * 8.0f - 8.0f;
const fw::Vec2f Right(1.0f, 0.0f);
const fw::Vec2f Left(-1.0f, 0.0f);

// An actor that harms the player on touch through its hurt box.
class ToucherActor : public TestRoomActor {
public:
    ToucherActor() : TestRoomActor(true) { hurtBox = CollisionBox(-4.0f, -4.0f, 8.0f, 8.0f); }
    bool HurtsOnTouch() const override { return true; }
    // Kind 7 is what the touch test reads back from the profile, to tell this hit from others.
    OwnerRef GetHitSource() const override { return OwnerRef(7, 3); }
};

class PlayerMove : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        LoadEffects(200);
        room.emplace(RunLevel, 0, 0);
        Solid(0, Columns - 1, FloorRow);
    }
    void TearDown() override {
        // The player goes before the room, because its interactTarget can point at an object the
        // room owns.
        player.reset();
        room.reset();
        PlayerTest::TearDown();
    }

    // Both end columns are included. Tile value 32 is solid in these tests, and 0 takes a tile
    // away again.
    void Solid(std::int32_t fromColumn, std::int32_t toColumn, std::int32_t row) {
        for (std::int32_t c = fromColumn; c <= toColumn; ++c) {
            room->SetTile(c, row, 32);
        }
    }
    void SolidColumn(std::int32_t column, std::int32_t fromRow, std::int32_t toRow) {
        for (std::int32_t r = fromRow; r <= toRow; ++r) {
            room->SetTile(column, r, 32);
        }
    }
    Player& Make(float x, float y) {
        player.reset();
        player.emplace(x, y);
        return *player;
    }
    void Run(std::int32_t steps, fw::Vec2f move = {}, Player::Actions actions = {}) {
        for (std::int32_t i = 0; i < steps; ++i) {
            // The same step is passed as both times; the last test passes two different ones to
            // tell their uses apart.
            player->Update(Step, Step, move, {}, {}, actions, *room);
        }
    }
    static Player::Actions Jumping() {
        Player::Actions a;
        a.jump = true;
        return a;
    }

    std::optional<Room> room;
    std::optional<Player> player;
};

TEST_F(PlayerMove, AFullJumpRisesHangsAtTheTopAndFallsAtMost285) {
    Player& p = Make(100.0f, StandY);
    Run(2);
    ASSERT_TRUE(p.IsOnGround());
    ASSERT_EQ(p.position.Y, StandY);

    // The impulse and the ground gravity of one step.
    Run(1, {}, Jumping());
    EXPECT_EQ(p.state, 1);
    // (-17000 + 600) / 60 is about -273 units/s: gravity already counts in the step that jumps.
    EXPECT_NEAR(p.velocity.Y, (-17000.0f + 600.0f) * Step, 0.01f);
    EXPECT_LT(p.position.Y, StandY);
    EXPECT_EQ(EffectTypes(1), std::vector<std::int32_t>{5});

    Run(10, {}, Jumping());
    EXPECT_EQ(p.state, 1);
    // Letting go ends the rise at once: the player hangs in place for at most 0.05 s, then falls.
    Run(1);
    EXPECT_EQ(p.velocity.Y, 0.0f);
    const float top = p.position.Y;
    std::int32_t hanging = 0;
    // 0.05 s are 3 steps. The loop allows 10, so that a longer hang fails the check below rather
    // than hanging the test.
    while (p.state == 1 && hanging < 10) {
        Run(1);
        ++hanging;
        // The state is asked again, because the step that ends the hang may already move the
        // player.
        if (p.state == 1) {
            EXPECT_EQ(p.position.Y, top);
        }
    }
    EXPECT_LE(hanging, 3);
    EXPECT_EQ(p.state, 2);
    const float speed = p.velocity.Y;
    Run(1);
    // Falling adds 1000 units/s each second, about 16.7 a step. This is checked early in the fall,
    // where the cap of 285 does not yet hide it.
    EXPECT_NEAR(p.velocity.Y - speed, 1000.0f * Step, 0.01f);
    Run(200);
    EXPECT_TRUE(p.IsOnGround());
    EXPECT_EQ(p.position.Y, StandY);
}

TEST_F(PlayerMove, TheFallSpeedIsCappedAt285) {
    // A new room without the solid row, so that nothing stops the fall.
    room.emplace(RunLevel, 0, 0);
    Player& p = Make(100.0f, 10.0f);
    // 1000 units/s each second reach 285 after about 18 steps. At that cap 40 steps fall at most
    // 190 units.
    Run(40);
    EXPECT_EQ(p.velocity.Y, 285.0f);
    EXPECT_EQ(p.state, 2);
}

TEST_F(PlayerMove, OffALedgeAGroundJumpStaysForCoyoteTimeThenOneAirJump) {
    struct Case {
        const char* name;
        std::int32_t stepsOff;  // steps after the last one on the ledge before jump is pressed
        std::int32_t effect;
        bool airJumpLeft;
    };
    // 5 steps are 0.083 s and 12 are 0.2 s, on either side of the coyote time. A jump within it
    // leaves the air jump unused; a later one spends it.
    const Case cases[] = {{"within coyote time", 5, 6, true}, {"after it", 12, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsManager::Instance().ClearAll();
        room.emplace(RunLevel, 0, 0);
        Solid(0, 12, FloorRow);  // the ledge ends at x = 104
        Player& p = Make(90.0f, StandY);
        Run(1);
        std::int32_t guard = 0;
        while (p.IsOnGround() && guard++ < 60) {
            Run(1, Right);
        }
        ASSERT_FALSE(p.IsOnGround());
        // The loop's last step was already the first one off the ledge, hence one less here.
        Run(c.stepsOff - 1, Right);
        // Clears what walking off the ledge left behind, so that the list below holds the jump's
        // effect alone.
        EffectsManager::Instance().ClearAll();
        Run(1, Right, Jumping());
        EXPECT_EQ(p.state, 1);
        EXPECT_EQ(EffectTypes(1), std::vector<std::int32_t>{c.effect});
        EXPECT_EQ(p.airJumpReady, c.airJumpLeft);
    }
}

TEST_F(PlayerMove, AFallingPlayerGrabsAWallSlidesAndLetsGo) {
    SolidColumn(25, 0, FloorRow);  // wall face at x = 200
    Player& p = Make(180.0f, 60.0f);
    Run(10);
    ASSERT_EQ(p.state, 2);
    std::int32_t guard = 0;
    while (p.state != 3 && guard++ < 60) {
        Run(1, Right);
    }
    ASSERT_EQ(p.state, 3);
    // The wall is on the player's right, and its side is -1.
    EXPECT_EQ(p.wallSide, -1.0f);
    EXPECT_EQ(p.velocity.Y, 0.0f);
    EXPECT_EQ(p.wallGrabTimer, 0.125f);

    // Held without gravity for 0.125 s, then sliding under 200.
    const float held = p.position.Y;
    // 0.125 s are 7.5 steps: after 7 the player still hangs, and after 9 it has begun to slide.
    Run(7, Right);
    EXPECT_EQ(p.position.Y, held);
    EXPECT_EQ(p.state, 3);
    Run(2, Right);
    EXPECT_GT(p.position.Y, held);
    EXPECT_EQ(p.state, 3);
    EXPECT_EQ(p.animation, 6);

    Run(1, Left);
    EXPECT_EQ(p.state, 2);
}

TEST_F(PlayerMove, TurningInTheAirAfterTheJumpStartHalvesTheAirSpeed) {
    Player& p = Make(60.0f, StandY);
    Run(2);
    Run(1, Right, Jumping());
    Run(11, Right, Jumping());  // 0.2 s into the jump
    EXPECT_FALSE(p.airTurned);
    const float before = p.position.X;
    // The turn counts in the step that makes it: 75 units/s move the player 1.25 units, half of
    // what the full air speed would.
    Run(1, Left, Jumping());
    EXPECT_TRUE(p.airTurned);
    EXPECT_NEAR(before - p.position.X, 75.0f * Step, 1e-3f);
    Run(1, Right, Jumping());
    // Turning back moves at the halved speed too, so the player is where it was before the turn.
    // Landing is what restores the full speed.
    EXPECT_NEAR(p.position.X - before, 0.0f, 1e-3f);
    Run(200);
    EXPECT_TRUE(p.IsOnGround());
    EXPECT_FALSE(p.airTurned);
}

TEST_F(PlayerMove, OnTheBaseLevelWalkingPast408ComesInAtMinus72) {
    profile.GameMode = 1;
    // The main floor fills the room from its bottom up.
    for (std::int32_t row = FloorRow; row < CollisionBox::Rows; ++row) {
        Solid(0, Columns - 1, row);
    }
    Player& p = Make(407.0f, StandY);
    Run(1);
    ASSERT_TRUE(p.IsOnGround());
    // The jump from 408 to -72 is 480 units. The orb has to be carried along, or this gap would
    // grow by as much.
    const float orbGap = p.orbPosition.X - p.position.X;
    Run(1, Right);
    EXPECT_EQ(p.position.X, -72.0f);
    EXPECT_NEAR(p.orbPosition.X - p.position.X, orbGap, 3.0f);
    Run(1, Left);
    EXPECT_EQ(p.position.X, 408.0f);
}

TEST_F(PlayerMove, OnWrappingLevelsFallingOutAtTheBottomComesInAtTheTop) {
    profile.GameMode = 6;
    // A room without solid tiles, so nothing holds the player at the bottom.
    room.emplace(6, 0, 0);
    Player& p = Make(100.0f, 238.0f);
    // 200 units/s are 3.3 units in a step, enough to leave past the bottom from 238 and come in
    // just below the top.
    p.velocity.Y = 200.0f;
    Run(1);
    EXPECT_GT(p.position.Y, 0.0f);
    EXPECT_LT(p.position.Y, 10.0f);
    EXPECT_TRUE(p.airJumpReady);
}

TEST_F(PlayerMove, StandingOnAHarmfulFloorCostsAHitASecondInAnUnclearedRoomOnly) {
    profile.SelectionsActive = true;
    profile.OptionSelection9 = 1;
    Player& p = Make(100.0f, StandY);
    // An actor in this list is what makes the room count as uncleared.
    room->actorsA.push_back(std::make_shared<TestRoomActor>(true));
    // 59 steps stay just short of a second and 61 are just past it, so exactly one hit has been
    // taken.
    Run(59);
    EXPECT_EQ(profile.Health, 10);
    Run(2);
    EXPECT_EQ(profile.Health, 9);
    EXPECT_EQ(profile.LastHitSource.Kind(), 6);

    room->actorsA.clear();
    // The time left from the first hit is removed, so that it cannot be what prevents a second
    // one.
    p.invulnerabilityTimer = 0.0f;
    Run(120);
    EXPECT_EQ(profile.Health, 9);
    EXPECT_EQ(p.hazardTimer, 0.0f);
}

TEST_F(PlayerMove, NonFiniteInputsAndMovesLeaveThePlayerWhereItWas) {
    Player& p = Make(100.0f, StandY);
    Run(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad component spoils the whole input: the player must not move by the valid 1.0 either.
    Run(5, {nan, 1.0f});
    EXPECT_EQ(p.position, fw::Vec2f(100.0f, StandY));
    p.velocity = {std::numeric_limits<float>::infinity(), 0.0f};
    p.state = 2;
    Run(1);
    EXPECT_TRUE(std::isfinite(p.position.X));
    EXPECT_TRUE(std::isfinite(p.position.Y));
    // A very long move is swept in a bounded number of samples and still stops at the wall.
    SolidColumn(30, 0, FloorRow);
    p.velocity = {0.0f, 0.0f};
    p.position = {100.0f, StandY};
    // Leftovers of the infinite step are cleared by hand, so that the next move starts from a
    // known state.
    p.knockbackTimer = 0.0f;
    p.wallJumpPushTimer = 0.0f;
    p.previousState = p.state = 0;
    p.position.X = 100.0f;
    // At 1e9 units/s one step would cover over 16 million units, far past the wall.
    p.velocity.X = 1.0e9f;
    p.state = 2;
    Run(1);
    // The wall's face is at 30 * 8 = 240, and the player's centre stops at least 5 units before
    // it.
    EXPECT_LE(p.position.X, 240.0f - 5.0f);
}

TEST_F(PlayerMove, ATouchingActorHurtsThePlayer) {
    Make(100.0f, StandY);
    Run(1);
    auto actor = std::make_shared<ToucherActor>();
    actor->SetPosition({104.0f, StandY});
    ASSERT_TRUE(ManagerS2::Instance().AddActor(actor, &*room, 0));
    Run(1);
    EXPECT_EQ(profile.Health, 9);
    EXPECT_EQ(profile.LastHitSource.Kind(), 7);
    actor->alive = false;
    // The manager is shared between tests, so the actor is taken out again.
    ManagerS2::Instance().ClearActors();
}

TEST_F(PlayerMove, OfTwoInteractiveObjectsInReachTheNearerIsChosen) {
    Player& p = Make(100.0f, StandY);
    room->objects.emplace();
    // The farther object comes first in the list, so taking the first one in reach would fail.
    room->objects->push_back(std::make_unique<InteractiveObject>(5, InteractiveObject::PresentState, 0, false,
                                                                 110.0f, StandY));
    room->objects->push_back(std::make_unique<InteractiveObject>(5, InteractiveObject::PresentState, 0, false,
                                                                 104.0f, StandY));
    Run(1);
    InteractiveObject& far = *(*room->objects)[0];
    InteractiveObject& near = *(*room->objects)[1];
    EXPECT_EQ(p.interactTarget, &near);
    EXPECT_TRUE(near.IsSelected());
    EXPECT_FALSE(far.IsSelected());
    EXPECT_TRUE(p.HasInteractTarget());

    // Out of reach of both objects: the target is dropped and its selection is taken back.
    p.position.X = 200.0f;
    Run(1);
    EXPECT_EQ(p.interactTarget, nullptr);
    EXPECT_FALSE(near.IsSelected());
}

TEST_F(PlayerMove, InAWaterRoomTheStandSpotHoldsOnlyAtItsTwoHeights) {
    struct Case {
        std::int32_t row;
        bool inZone;
    };
    // Standing y = row * 8 - 8.
    const Case cases[] = {{28, true}, {20, true}, {24, false}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new room for each case, so that the floor of the case before cannot catch the player.
        room.emplace(RunLevel, 0, 0);
        room->kind = 10;
        Solid(0, Columns - 1, c.row);
        // The heights are 216 and 152 inside the spot, 184 between them and 224 below both.
        Player& p = Make(100.0f, static_cast<float>(c.row * 8 - 8));
        Run(2);
        ASSERT_TRUE(p.IsOnGround());
        EXPECT_EQ(p.IsInZoneStandSpot(), c.inZone);
    }
}

TEST_F(PlayerMove, TheSeatMovesThePlayerOnAnEasedPathThenSeatsIt) {
    room->deviceStateA = 0;
    // The floor moves from row 20 to row 25, which puts a standing player at y = 192 and leaves
    // the path up to 152 open.
    Solid(0, Columns - 1, 25);
    for (std::int32_t c = 0; c < Columns; ++c) {
        room->SetTile(c, FloorRow, 0);
    }
    Player& p = Make(92.0f, 192.0f);
    Run(1);
    ASSERT_EQ(p.portalState, 1);
    EXPECT_EQ(p.portalStart, fw::Vec2f(92.0f, 186.0f));
    EXPECT_EQ(p.portalTravel, fw::Vec2f(0.0f, -34.0f));
    // 34 / 32 = 1.0625 s, or just under 64 steps. After 32 the player is on its way, and after 72
    // it has arrived at 186 - 34 = 152.
    EXPECT_FLOAT_EQ(p.portalDuration, 34.0f * 0.03125f);
    Run(32);
    EXPECT_EQ(p.portalState, 1);
    EXPECT_LT(p.position.Y, 186.0f);
    EXPECT_GT(p.position.Y, 152.0f);
    Run(40);
    EXPECT_EQ(p.portalState, 2);
    EXPECT_EQ(p.position, fw::Vec2f(92.0f, 152.0f));
    // Seated: the controls move nothing.
    Run(30, Right, Jumping());
    EXPECT_EQ(p.position, fw::Vec2f(92.0f, 152.0f));
}

TEST_F(PlayerMove, StartingToRunStepsAtOnceThenEvery0point3Seconds) {
    Player& p = Make(100.0f, StandY);
    Run(2);
    Run(1, Right);
    EXPECT_EQ(p.animation, 4);
    // The clock starts full: the first footstep came with the first running step.
    EXPECT_NEAR(p.footstepClock, Step, 1e-5f);
    Run(16, Right);
    EXPECT_NEAR(p.footstepClock, 17.0f * Step, 1e-4f);
    // The 18th step reaches 0.3 s. The interval is subtracted instead of the clock being zeroed,
    // so what is left over counts toward the next footstep.
    Run(1, Right);
    EXPECT_NEAR(p.footstepClock, 18.0f * Step - 0.3f, 1e-4f);
}

TEST_F(PlayerMove, InABaseLevelLiftRoomThePlayerFloatsWithTheInputAndLeavesAtTheTop) {
    profile.GameMode = 1;
    room.emplace(1, 0, 0);
    room->templateIndex = 2;
    Player& p = Make(100.0f, 100.0f);
    // Without input the player hovers: the room has no floor, yet half a second passes without any
    // fall.
    Run(30);
    EXPECT_EQ(p.position, fw::Vec2f(100.0f, 100.0f));
    EXPECT_EQ(p.state, 20);
    EXPECT_EQ(p.animation, 20);

    // The speed blends in over a second, then the player drifts at 64 units a second.
    Run(61, {0.0f, -1.0f});
    EXPECT_EQ(p.liftBlend, 1.0f);
    EXPECT_EQ(p.liftDirection, fw::Vec2f(0.0f, -1.0f));
    // A speed growing evenly to 64 averages 32 units in the first second, and the 61st step adds
    // about one more, which makes 33.
    EXPECT_NEAR(p.position.Y, 100.0f - 33.0f, 1.5f);
    EXPECT_FALSE(p.verticalExit);
    // Let go, it drifts on while the blend runs out.
    Run(10);
    EXPECT_LT(p.liftBlend, 1.0f);
    std::int32_t guard = 0;
    while (!p.verticalExit && guard++ < 120) {
        Run(1, {0.0f, -1.0f});
    }
    EXPECT_TRUE(p.verticalExit);
    // The exit is reached once y - 4 is under 12, so at y below 16.
    EXPECT_LT(p.position.Y - 4.0f, 12.0f);
}

TEST_F(PlayerMove, TheZonesNeedTheGroundAndTheirRoom) {
    room->kind = 7;
    Player& p = Make(80.0f, StandY);
    Run(2);
    ASSERT_TRUE(p.IsOnGround());
    EXPECT_TRUE(p.IsInZoneUpgrade());  // (72, 152, 32, 32)
    EXPECT_FALSE(p.IsInZoneAltLine());
    // A single step of the jump is enough to lose the zone, since the player is off the ground.
    Run(1, {}, Jumping());
    EXPECT_FALSE(p.IsInZoneUpgrade());
    // The player lands on the same spot, but in a room with another template, where the zone does
    // not hold.
    room->templateIndex = 1;
    Run(120);
    EXPECT_TRUE(p.IsOnGround());
    EXPECT_FALSE(p.IsInZoneUpgrade());
}

TEST_F(PlayerMove, AZeroStepOnlyRunsTheHitFlash) {
    Player& p = Make(100.0f, 50.0f);
    p.hitFlashStep = 0;
    p.invulnerabilityTimer = 0.5f;
    // The first time is zero and the second is not. Movement, the invulnerability time and the
    // jump button follow the first, while the flash goes on with the second.
    p.Update(0.0f, 0.06f, Right, {}, {}, Jumping(), *room);
    EXPECT_EQ(p.position, fw::Vec2f(100.0f, 50.0f));
    EXPECT_EQ(p.invulnerabilityTimer, 0.5f);
    EXPECT_EQ(p.hitFlashStep, 1);
    EXPECT_FALSE(p.jumpHeld);
}

}  // namespace
}  // namespace game::playertest

/*
 * Exercises how a TemplateB actor decides, steers, moves and collides, by setting its public
 * fields, making one call and reading the fields back. DecideNextState picks a state from the
 * distance in cells, ChooseSteering turns that state into two directions and a speed, and Move
 * carries the actor through the tiles of a Room, turning or bouncing it on contact.
 * CollideWithActors then handles contact with the other listed actors. The profile, the guide, the
 * actor list and the distance field are singletons, so the fixture resets them before a test body
 * runs. The flock and bump fixtures build on the same setup and add listed neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/data/TemplateB.h"
#include "game/floors/Room.h"
#include "game/floors/RoomCellField.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"
#include "tests/support/game/EffectWorldScope.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

// The tile value that the movement tests rely on to block an actor.
constexpr std::uint8_t Solid = 32;
// One step at 60 frames a second. Tests that pass a speed of 60 with 1/30 instead get a travel of
// exactly 2 units.
constexpr float Frame = 1.0f / 60.0f;

// The grid is stored row by row, so the index is the column plus a full row width for each row
// above. Nothing checks the range here: column and row must lie inside the grid. A tile is 8 units
// wide, so row 20 has its top at y 160.
void SetTile(Room& room, std::int32_t column, std::int32_t row) {
    room.TileGrid()[static_cast<std::size_t>(column + CollisionBox::Columns * row)] = Solid;
}

// Solid tiles all around the grid: the playfield inside runs from 8 to 328 by 8 to 232.
void AddBorder(Room& room) {
    // The two loops both write the four corner tiles, which is harmless because they store the
    // same value.
    for (std::int32_t c = 0; c < CollisionBox::Columns; ++c) {
        SetTile(room, c, 0);
        SetTile(room, c, CollisionBox::Rows - 1);
    }
    for (std::int32_t r = 0; r < CollisionBox::Rows; ++r) {
        SetTile(room, 0, r);
        SetTile(room, CollisionBox::Columns - 1, r);
    }
}

// A regular actor with a 32-wide slot 0, the slots the burrower and the crawler show, and a square
// body box of the given side at the position.
std::shared_ptr<TemplateB> Actor(float side = 16.0f) {
    auto actor = std::make_shared<TemplateB>();
    // Slots without frames here must be filled by the test that shows them, as the burrower test
    // does for slot 18.
    actor->Animations->Frames[0] = {{0, 0, 32, 32}};
    for (std::int32_t slot : {2, 4, 7, 8}) {
        actor->Animations->Frames[static_cast<std::size_t>(slot)] = {{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}};
        actor->Animations->FrameTimes[static_cast<std::size_t>(slot)] = 0.1f;
    }
    // The boxes have no offset, so Position is the top-left corner of the body and half the side
    // is the radius that the movement cases speak of.
    actor->BodyBox = CollisionBox(0.0f, 0.0f, side, side);
    actor->HurtBox = CollisionBox(0.0f, 0.0f, side, side);
    actor->RecordId = 1;
    actor->BehaviourType = 0;
    // DecideNextState leaves an actor at 0 health alone, so the decision tests need a living one.
    actor->Health = actor->MaxHealth;
    return actor;
}

// The listed actor that another actor bumps: records the push it is given.
class BumpedActor : public TestRoomActor {
public:
    // Keeps the arguments in call order and returns the preset answer, which lets a test choose
    // how the bumped actor claims to have taken the push.
    std::int32_t HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) override {
        hits.push_back({attackId, direction, point, strength});
        return answer;
    }
    void ExtendStunOnImpact() override { ++stunExtensions; }
    bool IsBeingKnockedBack() const override { return knockedBack; }
    // Where the actor stood before its step; together with its position it gives the motion that
    // the contact test works with.
    fw::Vec2f GetPreviousPosition() const override { return previous; }

    struct Hit {
        std::int32_t id;
        fw::Vec2f direction;
        fw::Vec2f point;
        float strength;
    };
    std::vector<Hit> hits;
    // The tests use 1 as the ordinary answer and 3 as the stunning one, after which
    // ExtendStunOnImpact is expected to be called.
    std::int32_t answer = 1;
    std::int32_t stunExtensions = 0;
    bool knockedBack = false;
    fw::Vec2f previous;
};

// The base of all the tests here. GoogleTest builds a new object of it for each test, so tiles set
// in one test do not reach the next, while the singletons do keep their state and need the resets
// below.
class TemplateBMove : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        // The mode without wrapping room edges; single tests switch to 6 for wrapping or to 4 for
        // the guide.
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        profile.UnlockedOptions = 0;
        profile.EnabledOptions = 0;
        GuidePresenter::ResetForTests(0);
        ManagerS2::Instance().ClearActors();
        RoomCellField::Instance().Reset();
    }
    // Runs before the members of the fixture are destroyed, so actors that were listed with a
    // pointer to room leave the manager while that room still exists.
    void TearDown() override {
        ManagerS2::Instance().ClearActors();
        RoomCellField::Instance().Reset();
        PlayerProfile::Instance().GameMode = 2;
    }

    // A failed ASSERT leaves just this helper, not the calling test, and it needs a function that
    // returns void.
    void List(const std::shared_ptr<RoomActor>& actor) { ASSERT_TRUE(ManagerS2::Instance().AddActor(actor, &room, 0)); }

    // Grows the distance field to the player's tile and publishes it.
    void GrowField(float playerX, float playerY) {
        RoomCellField& field = RoomCellField::Instance();
        // Answers 0 whatever it is asked, so the field grows the same way on each run.
        auto first = [](std::int32_t) { return 0; };
        // The step comes before the check, so a frontier that is still empty at the start does not
        // end the loop at once.
        do {
            field.StepWith(room.TileGrid(), playerX, playerY, false, first);
        } while (field.FrontierCount() > 0);
        // The loop stops as soon as the frontier is empty; this further step publishes the
        // finished distances, which DistanceAt reads.
        field.StepWith(room.TileGrid(), playerX, playerY, false, first);
    }

    Room room;
    // Sixty numbered effect types, enough to include 19 for the wall spark and 59 for the bump
    // between actors.
    testsupport::EffectWorldScope effects{testsupport::EffectWorldScope::NumberedTypes(60)};
};

// Behaviour type 0 keeps its distance; no random wander (chance 0), and walking when it wanders.
TEST_F(TemplateBMove, KeepingDistanceFollowsTheCellDistance) {
    struct Case {
        const char* name;
        std::int32_t distance;
        bool canAct;
        std::int32_t state;
    };
    // With near at 5 and far at 10, distance 12 approaches (state 3), 3 retreats (state 4) and 7
    // wanders (state 1), unless the actor has no sight, when 7 approaches too. An unreachable cell
    // is settled before all this: it wanders even without sight, since there is no path to follow.
    const std::vector<Case> cases = {
        {"unreachable cell wanders", RoomCellField::Unreached, true, 1},
        {"unreachable cell wanders without sight", RoomCellField::Unreached, false, 1},
        {"far away approaches", 12, true, 3},
        {"closer than far without sight approaches", 7, false, 3},
        {"between near and far wanders", 7, true, 1},
        {"too close retreats", 3, true, 4},
    };
    for (const Case& c : cases) {
        auto actor = Actor();
        actor->BehaviourType = 0;
        actor->WanderChance = 0.0f;
        actor->IdleChance = 0.0f;
        actor->NearDistance = 5;
        actor->FarDistance = 10;
        actor->CanAct = c.canAct;
        // Starts outside the range of 0.5 to 1.5, so the bounds below hold just when the decision
        // has drawn a new time.
        actor->StateTimer = 0.0f;
        actor->StateTimeMin = 0.5f;
        actor->StateTimeMax = 1.5f;
        actor->DecideNextState(c.distance);
        EXPECT_EQ(actor->State, c.state) << c.name;
        EXPECT_GE(actor->StateTimer, 0.5f) << c.name;
        EXPECT_LE(actor->StateTimer, 1.5f) << c.name;
    }
}

TEST_F(TemplateBMove, DecisionsOfTheSimpleTypes) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t wallSide;
        std::int32_t state;
    };
    const std::vector<Case> cases = {
        {"type 1 keeps its state", 1, 0, 3},
        {"type 2 idles", 2, 0, 0},
        {"type 5 without a wall keeps its heading and walks", 5, 0, 1},
        {"type 6 walks", 6, 0, 1},
    };
    for (const Case& c : cases) {
        auto actor = Actor();
        actor->BehaviourType = c.type;
        actor->WallSide = c.wallSide;
        actor->IdleChance = 0.0f;
        // State 3 is the result of none of the other types in the table, so type 1 keeping it can
        // be told apart from a new choice.
        actor->State = 3;
        // A unit vector that lies on no axis: a heading picked anew along a wall or at random
        // would show up in the comparison.
        actor->Heading = {0.6f, -0.8f};
        actor->DecideNextState(5);
        EXPECT_EQ(actor->State, c.state) << c.name;
        EXPECT_EQ(actor->Heading, fw::Vec2f(0.6f, -0.8f)) << c.name;
    }

    // A pacer on a floor picks a direction along it.
    auto pacer = Actor();
    pacer->BehaviourType = 5;
    // Side 3 is the floor, so the heading must be horizontal. Left or right is left open, which is
    // why the length of X is compared and not its sign.
    pacer->WallSide = 3;
    pacer->IdleChance = 0.0f;
    pacer->DecideNextState(5);
    EXPECT_EQ(pacer->State, 1);
    EXPECT_EQ(pacer->Heading.Y, 0.0f);
    EXPECT_EQ(std::fabs(pacer->Heading.X), 1.0f);

    // Nothing happens at 0 health, nor while the guide holds the actors of the introduction.
    auto dead = Actor();
    dead->Health = 0.0f;
    dead->BehaviourType = 2;
    // A type 2 actor would go to state 0, so a state that stays 3 shows that the decision was
    // skipped.
    dead->State = 3;
    dead->DecideNextState(5);
    EXPECT_EQ(dead->State, 3);
    PlayerProfile::Instance().GameMode = 4;
    GuidePresenter::ResetForTests(13);
    auto held = Actor();
    held->BehaviourType = 2;
    held->State = 3;
    held->DecideNextState(5);
    EXPECT_EQ(held->State, 3);
    // The same actor is asked again with nothing but the guide step changed from 13 to 12, and now
    // it does decide. This ties the earlier standstill to the guide and not to the actor's own
    // fields.
    GuidePresenter::ResetForTests(12);
    held->DecideNextState(5);
    EXPECT_EQ(held->State, 0);
}

TEST_F(TemplateBMove, WanderWalksOrIdlesByTheIdleChance) {
    // Headings and times are random, so the checks are repeated and test ranges, not exact values.
    for (std::int32_t i = 0; i < 20; ++i) {
        auto walker = Actor();
        walker->IdleChance = 0.0f;
        walker->StateTimer = 0.0f;
        walker->Wander();
        EXPECT_EQ(walker->State, 1);
        EXPECT_NEAR(walker->Heading.Length(), 1.0f, 1e-5f);
        EXPECT_GE(walker->StateTimer, walker->StateTimeMin);
        EXPECT_LE(walker->StateTimer, walker->StateTimeMax);

        auto idler = Actor();
        idler->IdleChance = 1.0f;
        // Starts out walking, so that state 0 has to come from the idle choice.
        idler->State = 1;
        idler->Wander();
        EXPECT_EQ(idler->State, 0);

        // A type-4 wanderer in the top-left corner turns every heading inward.
        auto cornered = Actor();
        cornered->BehaviourType = 4;
        cornered->IdleChance = 0.0f;
        cornered->WanderMargin = 2;
        // Close to both the left and the top edge and within the margin, so both components must
        // be turned. Zero is accepted because a heading along an edge does not lead out.
        cornered->Position = {4.0f, 4.0f};
        cornered->Wander();
        EXPECT_GE(cornered->Heading.X, 0.0f);
        EXPECT_GE(cornered->Heading.Y, 0.0f);
    }
}

// Follows one full round of states: 0 shown, 6 going down, 8 hidden, 7 coming up and back to 0.
// The steps build on each other, so the order of the calls matters.
TEST_F(TemplateBMove, BurrowerCyclesThroughHidingAndSurfacing) {
    auto actor = Actor();
    actor->BehaviourType = 3;
    actor->State = 0;
    actor->DecideNextState(0);
    EXPECT_EQ(actor->State, 6);
    EXPECT_EQ(actor->Animation, 8);
    // Slot 8 has three frames of 0.1 s, 0.3 s in full; the timer expected here is one frame
    // shorter than that.
    EXPECT_FLOAT_EQ(actor->StateTimer, 0.2f);
    actor->StateTimer = 0.0f;
    // Stretches the hiding time: the time drawn must lie between twice the minimum and twice the
    // maximum.
    actor->HideTimeFactor = 2.0f;
    actor->DecideNextState(0);
    EXPECT_EQ(actor->State, 8);
    EXPECT_EQ(actor->Animation, 0);
    EXPECT_GE(actor->StateTimer, 2.0f * actor->StateTimeMin);
    EXPECT_LE(actor->StateTimer, 2.0f * actor->StateTimeMax);
    actor->DecideNextState(0);
    EXPECT_EQ(actor->State, 7);
    EXPECT_EQ(actor->Animation, 7);
    // Coming up after hiding asks for a new place; the buried actor further down skips state 8 and
    // comes up without this flag.
    EXPECT_TRUE(actor->RelocatePending);
    actor->DecideNextState(0);
    EXPECT_EQ(actor->State, 0);
    // Back on the surface the time to the next attack is drawn anew, within its own limits.
    EXPECT_GE(actor->AttackTimer, actor->AttackIntervalMin);
    EXPECT_LE(actor->AttackTimer, actor->AttackIntervalMax);

    // Buried by its start, it surfaces where it is; during an attack it asks again next frame.
    auto buried = Actor();
    buried->BehaviourType = 3;
    buried->State = 9;
    buried->DecideNextState(0);
    EXPECT_EQ(buried->State, 7);
    EXPECT_FALSE(buried->RelocatePending);
    // Actor() gives slot 18 no frames, so the attack animation needs one before it can be shown.
    buried->Animations->Frames[18] = {{0, 0, 32, 32}};
    buried->SetAnimation(18);
    // A time still to run, so that the 0 below proves the timer was cleared. A cleared timer with
    // the state kept at 7 is what brings the question back on the next frame.
    buried->StateTimer = 0.5f;
    buried->DecideNextState(0);
    EXPECT_EQ(buried->State, 7);
    EXPECT_EQ(buried->StateTimer, 0.0f);
}

TEST_F(TemplateBMove, ApproachFollowsTheDistanceFieldAndUnreachableCellsWander) {
    // A wall across the room at column 20 with a gap in row 5; the player right of it.
    AddBorder(room);
    // The border already fills the first and last rows, so the wall spans the rows between. The
    // gap in row 5 lies at y 40 to 48 and is the one way through.
    for (std::int32_t r = 1; r < CollisionBox::Rows - 1; ++r) {
        if (r != 5) {
            SetTile(room, 20, r);
        }
    }
    // A closed pocket left of the wall that the player cannot reach.
    for (std::int32_t c = 2; c <= 6; ++c) {
        SetTile(room, c, 20);
        SetTile(room, c, 24);
    }
    for (std::int32_t r = 20; r <= 24; ++r) {
        SetTile(room, 2, r);
        SetTile(room, 6, r);
    }
    GrowField(250.0f, 100.0f);
    const RoomCellField& field = RoomCellField::Instance();

    auto pocketed = Actor(8.0f);
    pocketed->Position = {32.0f, 176.0f};
    const std::int32_t unreachable = field.DistanceAt(pocketed->Position.X, pocketed->Position.Y);
    ASSERT_EQ(unreachable, RoomCellField::Unreached);
    pocketed->BehaviourType = 0;
    pocketed->IdleChance = 0.0f;
    pocketed->CanAct = true;
    // Wandering draws at random, so the decision is repeated; with an idle chance of 0 it has to
    // end in state 1 each time.
    for (std::int32_t i = 0; i < 10; ++i) {
        pocketed->DecideNextState(unreachable);
        EXPECT_EQ(pocketed->State, 1);
    }

    // Left of the wall, the approach heads for the gap: up and to the right.
    auto approaching = Actor(8.0f);
    approaching->BehaviourType = 0;
    approaching->Position = {120.0f, 160.0f};
    approaching->State = 3;
    approaching->CanAct = false;
    const std::int32_t distance = field.DistanceAt(approaching->Position.X, approaching->Position.Y);
    ASSERT_LT(distance, RoomCellField::Unreached);
    fw::Vec2f main;
    fw::Vec2f second;
    float speed = 0.0f;
    approaching->ChooseSteering(distance, 250.0f, 100.0f, Frame, main, second, speed);
    EXPECT_FLOAT_EQ(speed, approaching->MoveSpeed);
    // A path query has just been made and its clock set; until it runs out, ChooseSteering reuses
    // the stored directions.
    EXPECT_FLOAT_EQ(approaching->PathQueryClock, 0.3f);
    // The step may go right first or up first, as both lead toward the gap, so the check accepts
    // either one.
    EXPECT_TRUE(second.X > 0.0f || second.Y < 0.0f);
    EXPECT_GE(main.X, 0.0f);
    EXPECT_LE(main.Y, 0.0f);
    EXPECT_EQ(main, approaching->PathDirection);
    EXPECT_EQ(second, approaching->PathAxisDirection);
    // Between queries the stored step is used.
    approaching->PathDirection = {-1.0f, 0.0f};
    approaching->ChooseSteering(distance, 250.0f, 100.0f, Frame, main, second, speed);
    EXPECT_EQ(main, fw::Vec2f(-1.0f, 0.0f));
}

TEST_F(TemplateBMove, SteeringByState) {
    fw::Vec2f main;
    fw::Vec2f second;
    float speed = 0.0f;
    auto walker = Actor();
    walker->State = 1;
    walker->Heading = {0.0f, 1.0f};
    walker->ChooseSteering(5, 0.0f, 0.0f, Frame, main, second, speed);
    EXPECT_EQ(main, fw::Vec2f(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(speed, walker->WanderSpeed);

    // State and heading are unchanged from the call before, so the zero direction comes from the
    // stun, which takes precedence over walking.
    walker->StunTimer = 0.5f;
    walker->ChooseSteering(5, 0.0f, 0.0f, Frame, main, second, speed);
    EXPECT_EQ(main, fw::Vec2f::Zero);

    // A charging wall crawler runs along its floor toward the player, once more than a tile away.
    auto charger = Actor();
    charger->BehaviourType = 5;
    charger->WallSide = 3;
    charger->State = 3;
    charger->Position = {100.0f, 200.0f};
    // With selections active, the value 2 for this option makes the charger run at 1.5 times its
    // move speed.
    PlayerProfile::Instance().SelectionsActive = true;
    PlayerProfile::Instance().OptionSelection3 = 2;
    // The player is 60 units to the left and 180 above. On a floor the height is dropped, which
    // leaves a pure step to the left.
    charger->ChooseSteering(5, 40.0f, 20.0f, Frame, main, second, speed);
    EXPECT_EQ(main, fw::Vec2f(-1.0f, 0.0f));
    EXPECT_EQ(charger->Heading, main);
    EXPECT_FLOAT_EQ(speed, charger->MoveSpeed * 1.5f);
    // Now the player is 5 units away along the floor, less than a tile of 8, so the charger stands
    // still although the height difference is still large.
    charger->ChooseSteering(5, 105.0f, 20.0f, Frame, main, second, speed);
    EXPECT_EQ(main, fw::Vec2f::Zero);
}

// A diagonal move onto a floor: one sweep slides the whole way along it, sub-steps stop where the box
// first touches it.
TEST_F(TemplateBMove, ShortMovesSweepOnceLongOnesInSubSteps) {
    for (std::int32_t c = 0; c < CollisionBox::Columns; ++c) {
        SetTile(room, c, 25);
    }
    struct Case {
        const char* name;
        float side;
        float length;
        float advance;
    };
    // Along (0.6, 0.8): sub-steps of about one unit stop at the second, where the box first reaches the
    // floor. (A move of 8 units along this direction measures just under 8 in single precision.)
    const std::vector<Case> cases = {
        {"7.9 units with radius 10: one sweep", 20.0f, 7.9f, 7.9f * 0.6f},
        {"8.5 units with radius 10: nine sub-steps", 20.0f, 8.5f, 2.0f * 8.5f / 9.0f * 0.6f},
        {"10 units with radius 10: ten sub-steps", 20.0f, 10.0f, 2.0f * 0.6f},
        {"7.9 units with radius 3: eight sub-steps", 6.0f, 7.9f, 2.0f * 7.9f / 8.0f * 0.6f},
    };
    for (const Case& c : cases) {
        auto actor = Actor(c.side);
        // Puts the lower edge of the box at 199, whatever its side, which is 1 unit above the
        // floor at 200.
        actor->Position = {100.0f, 199.0f - c.side};
        // Speed is the wanted length and the time step is 1, so the product is the length of the
        // move itself.
        actor->Move(room, {0.6f, 0.8f}, fw::Vec2f::Zero, c.length, 1.0f);
        EXPECT_NEAR(actor->Position.X - 100.0f, c.advance, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(actor->Position.Y + c.side, 200.0f) << c.name;
        // Touching the floor also starts the pause in flocking, in the sub-stepped moves as in the
        // single sweep.
        EXPECT_FLOAT_EQ(actor->FlockClock, 0.25f) << c.name;
    }

    // Broken motion: a move far beyond the room ends after a bounded number of sweeps, and a NaN
    // direction leaves the actor where it stands.
    auto thrown = Actor(16.0f);
    thrown->Position = {100.0f, 100.0f};
    thrown->Move(room, {1.0f, 0.0f}, fw::Vec2f::Zero, 1.0e18f, 1.0f);
    EXPECT_GT(thrown->Position.X, 100.0f);
    const float nan = std::nanf("");
    auto lost = Actor(16.0f);
    lost->Position = {100.0f, 100.0f};
    lost->Move(room, {nan, 0.0f}, fw::Vec2f::Zero, 60.0f, Frame);
    // NaN equals nothing, not even itself, so this comparison would also fail if NaN had reached
    // the position.
    EXPECT_EQ(lost->Position, fw::Vec2f(100.0f, 100.0f));
}

TEST_F(TemplateBMove, CrawlerTurnsAtInnerCornersByTheTable) {
    AddBorder(room);
    struct Case {
        std::int32_t side;
        fw::Vec2f start;
        fw::Vec2f heading;
        std::int32_t newSide;
        fw::Vec2f newHeading;
    };
    // The sides are 1 for the ceiling, 2 for the right wall, 3 for the floor and 4 for the left
    // wall. A start lies 1 unit short of the corner and the move is 2 units long, so the next wall
    // is met within the step. The crawler then takes that wall as its side and heads away from the
    // one it left: from the floor into the left wall it goes up.
    const std::vector<Case> cases = {
        {3, {9.0f, 216.0f}, {-1.0f, 0.0f}, 4, {0.0f, -1.0f}},
        {3, {311.0f, 216.0f}, {1.0f, 0.0f}, 2, {0.0f, -1.0f}},
        {1, {9.0f, 8.0f}, {-1.0f, 0.0f}, 4, {0.0f, 1.0f}},
        {1, {311.0f, 8.0f}, {1.0f, 0.0f}, 2, {0.0f, 1.0f}},
        {2, {312.0f, 9.0f}, {0.0f, -1.0f}, 1, {-1.0f, 0.0f}},
        {4, {8.0f, 9.0f}, {0.0f, -1.0f}, 1, {1.0f, 0.0f}},
        {2, {312.0f, 215.0f}, {0.0f, 1.0f}, 3, {-1.0f, 0.0f}},
        {4, {8.0f, 215.0f}, {0.0f, 1.0f}, 3, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto crawler = Actor(16.0f);
        crawler->BehaviourType = 7;
        crawler->WallSide = c.side;
        crawler->Heading = c.heading;
        crawler->Position = c.start;
        crawler->Move(room, c.heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
        EXPECT_EQ(crawler->WallSide, c.newSide) << "from side " << c.side;
        EXPECT_EQ(crawler->Heading, c.newHeading) << "from side " << c.side;
    }
}

TEST_F(TemplateBMove, CrawlersAndPacersAtTheEndOfTheirWall) {
    // A block on row 20, columns 10 to 14 (x 80 to 120, top at 160).
    for (std::int32_t c = 10; c <= 14; ++c) {
        SetTile(room, c, 20);
    }
    // Past the end of the block the crawler goes round the outer corner onto its right face.
    auto crawler = Actor(8.0f);
    crawler->BehaviourType = 7;
    crawler->WallSide = 3;
    crawler->Heading = {1.0f, 0.0f};
    // The box stands on the block with its centre at x 119. A step of 2 units takes the centre to
    // 121, past the end of the block at 120.
    crawler->Position = {115.0f, 152.0f};
    crawler->Move(room, crawler->Heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    // Side 4 because the block is now to the left of the crawler, which goes down along it. It is
    // set against the face at x 120 with its centre level with the top of the block, so y is 160 -
    // 4 = 156.
    EXPECT_EQ(crawler->WallSide, 4);
    EXPECT_EQ(crawler->Heading, fw::Vec2f(0.0f, 1.0f));
    EXPECT_EQ(crawler->Position, fw::Vec2f(120.0f, 156.0f));

    // Pushed off its wall, it stays where it was.
    auto pushed = Actor(8.0f);
    pushed->BehaviourType = 7;
    pushed->WallSide = 3;
    pushed->Position = {115.0f, 152.0f};
    // With an eased knockback running, the same step does not lead round the corner: both the
    // position and the wall side stay as they were.
    pushed->KnockbackTimer = 0.2f;
    pushed->EasedKnockback = true;
    pushed->Move(room, {1.0f, 0.0f}, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    EXPECT_EQ(pushed->Position, fw::Vec2f(115.0f, 152.0f));
    EXPECT_EQ(pushed->WallSide, 3);

    // A pacer turns back; a charger stops for a moment.
    auto pacer = Actor(8.0f);
    pacer->BehaviourType = 5;
    pacer->WallSide = 3;
    pacer->Heading = {1.0f, 0.0f};
    pacer->Position = {115.0f, 152.0f};
    pacer->State = 1;
    pacer->Move(room, pacer->Heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    // The step is taken back as a whole, not cut short at the edge, so the pacer keeps its footing
    // and can walk the other way on its next move.
    EXPECT_EQ(pacer->Position, fw::Vec2f(115.0f, 152.0f));
    EXPECT_EQ(pacer->Heading, fw::Vec2f(-1.0f, 0.0f));
    auto charger = Actor(8.0f);
    charger->BehaviourType = 5;
    charger->ChargesPlayer = true;
    charger->WallSide = 3;
    charger->Position = {115.0f, 152.0f};
    charger->State = 3;
    charger->Move(room, {1.0f, 0.0f}, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    EXPECT_EQ(charger->Position, fw::Vec2f(115.0f, 152.0f));
    EXPECT_EQ(charger->State, 0);
    // A short pause in state 0, after which the charger can decide again.
    EXPECT_FLOAT_EQ(charger->StateTimer, 0.1f);
}

TEST_F(TemplateBMove, BouncersInWrappingRooms) {
    PlayerProfile::Instance().GameMode = 6;
    auto bouncing = Actor(8.0f);
    bouncing->BehaviourType = 6;
    bouncing->BouncesAtEdges = true;
    bouncing->Heading = {-1.0f, 0.0f};
    bouncing->Position = {1.0f, 100.0f};
    bouncing->PreviousPosition = bouncing->Position;
    bouncing->Move(room, bouncing->Heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    // No border is set yet, so nothing blocks the step from 1 to -1. The bouncer may stand outside
    // the edge; its heading alone is turned back.
    EXPECT_EQ(bouncing->Position, fw::Vec2f(-1.0f, 100.0f));
    EXPECT_EQ(bouncing->Heading, fw::Vec2f(1.0f, 0.0f));

    auto wrapping = Actor(8.0f);
    wrapping->BehaviourType = 6;
    wrapping->Heading = {-1.0f, 0.0f};
    wrapping->Position = {1.0f, 100.0f};
    wrapping->PreviousPosition = wrapping->Position;
    wrapping->Move(room, wrapping->Heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    EXPECT_EQ(wrapping->Position, fw::Vec2f(335.0f, 100.0f));
    // The room is 336 units wide, so -1 becomes 335, and the previous position moves along from 1
    // to 337. The step between the two stays 2 units to the left; without that shift it would look
    // like a jump across the whole room.
    EXPECT_EQ(wrapping->PreviousPosition, fw::Vec2f(337.0f, 100.0f));
    EXPECT_EQ(wrapping->Heading, fw::Vec2f(-1.0f, 0.0f));

    // Outside wrapping rooms the actor simply leaves the playfield.
    PlayerProfile::Instance().GameMode = 2;
    auto plain = Actor(8.0f);
    plain->Position = {1.0f, 100.0f};
    plain->Move(room, {-1.0f, 0.0f}, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    EXPECT_EQ(plain->Position, fw::Vec2f(-1.0f, 100.0f));

    // In a closed room a bouncer turns at the wall.
    AddBorder(room);
    auto walled = Actor(8.0f);
    walled->BehaviourType = 6;
    walled->Heading = {0.6f, -0.8f};
    // The wall ends at y 8, 1 unit above the box, and the step rises 2 * 0.8 = 1.6 units, so it
    // hits. The vertical part of the heading flips and the horizontal part is kept.
    walled->Position = {100.0f, 9.0f};
    walled->Move(room, walled->Heading, fw::Vec2f::Zero, 60.0f, 1.0f / 30.0f);
    EXPECT_EQ(walled->Heading, fw::Vec2f(0.6f, 0.8f));
}

TEST_F(TemplateBMove, WrappedKnockbackGoesOnAsAnImpulseOnceSlow) {
    struct Case {
        float timer;
        bool becomesImpulse;
    };
    // Linear easing: 300 at the start, 150 half way through the 0.2 s.
    for (const Case& c : {Case{0.15f, false}, Case{0.09f, true}, Case{0.05f, true}}) {
        auto actor = Actor();
        actor->KnockbackTimer = c.timer;
        actor->KnockbackDuration = 0.2f;
        actor->KnockbackSpeed = 300.0f;
        actor->KnockbackEasingFamily = 1;
        actor->EasedKnockback = true;
        // Has length 5 on purpose: the impulse must receive the direction scaled to length 1,
        // which is 0.6, 0.8.
        actor->KnockbackDirection = {3.0f, 4.0f};
        actor->WrapKnockbackToImpulse();
        if (c.becomesImpulse) {
            EXPECT_FLOAT_EQ(actor->ImpulseA.Timer, 0.8f);
            EXPECT_FLOAT_EQ(actor->ImpulseA.WallFactor, 0.3f);
            EXPECT_EQ(actor->ImpulseA.Direction, fw::Vec2f(0.6f, 0.8f));
            EXPECT_FLOAT_EQ(actor->ImpulseA.Speed, 200.0f);
        } else {
            EXPECT_EQ(actor->ImpulseA.Timer, 0.0f);
            // The speed an impulse has before anything is written to it, so the fast knockback has
            // left ImpulseA untouched.
            EXPECT_FLOAT_EQ(actor->ImpulseA.Speed, 100.0f);
        }
        // Handing the motion over does not end the knockback timer, in either case.
        EXPECT_FLOAT_EQ(actor->KnockbackTimer, c.timer);
    }
}

TEST_F(TemplateBMove, PushedActorBouncesOffTheWall) {
    AddBorder(room);
    auto actor = Actor(16.0f);
    actor->Position = {9.0f, 100.0f};
    actor->KnockbackTimer = 0.2f;
    actor->EasedKnockback = true;
    actor->KnockbackDirection = {-1.0f, 0.0f};
    actor->KnockbackSpeed = 300.0f;
    actor->BounceFactor = 0.5f;
    actor->ImpulseB.Timer = 0.1f;
    // Slanted, so that the bounce can be seen to turn the part pointing into the wall and to keep
    // the part along it.
    actor->ImpulseB.Direction = {-0.6f, 0.8f};
    actor->ImpulseB.Speed = 100.0f;
    actor->ImpulseB.WallFactor = 0.25f;
    actor->DeferredDamage = 4.0f;
    const std::int32_t before = EffectsManager::Instance().Layer(1).Count();
    // The step is 2 units with the wall 1 unit away, so the box ends against it at x 8.
    actor->Move(room, {-1.0f, 0.0f}, fw::Vec2f::Zero, 120.0f, Frame);
    EXPECT_EQ(actor->Position.X, 8.0f);
    EXPECT_EQ(actor->KnockbackDirection, fw::Vec2f(1.0f, 0.0f));
    EXPECT_EQ(actor->ImpulseB.Direction, fw::Vec2f(0.6f, 0.8f));
    // The two motions lose speed by their own factors: the knockback by BounceFactor, 300 * 0.5 =
    // 150, and the impulse by its WallFactor, 100 * 0.25 = 25.
    EXPECT_FLOAT_EQ(actor->KnockbackSpeed, 150.0f);
    EXPECT_FLOAT_EQ(actor->ImpulseB.Speed, 25.0f);
    EXPECT_EQ(actor->DeferredDamage, 0.0f);
    EffectPool& layer = EffectsManager::Instance().Layer(1);
    ASSERT_EQ(layer.Count(), before + 1);
    const Effect& spark = layer.At(layer.Count() - 1);
    EXPECT_EQ(spark.definition->textureIndex, 19);
    EXPECT_EQ(spark.position, fw::Vec2f(8.0f, 100.0f));

    // Without the spark in the effect table the bounce shows nothing.
    testsupport::EffectWorldScope::Load(testsupport::EffectWorldScope::NumberedTypes(10));
    // Drops the spark of the first bounce, so that a count of 0 at the end means no new one was
    // added.
    EffectsManager::Instance().ClearAll();
    actor->Position = {9.0f, 100.0f};
    // The first bounce turned the direction to the right, so it has to point at the wall again for
    // a second one.
    actor->KnockbackDirection = {-1.0f, 0.0f};
    actor->Move(room, {-1.0f, 0.0f}, fw::Vec2f::Zero, 120.0f, Frame);
    EXPECT_EQ(actor->KnockbackDirection, fw::Vec2f(1.0f, 0.0f));
    EXPECT_EQ(layer.Count(), 0);
}

// Adds listed neighbours and a short way to read the main steering direction, which is where the
// flock's influence shows.
class TemplateBFlock : public TemplateBMove {
protected:
    // Lists a flock member of the same record at the position.
    std::shared_ptr<TemplateB> Member(fw::Vec2f position) {
        // Position, health and record are written after the listing, so they hold whatever listing
        // does to the actor.
        auto member = Actor();
        List(member);
        member->Position = position;
        member->Health = member->MaxHealth;
        member->RecordId = 1;
        return member;
    }
    // Passes a fixed distance and player position, because the flock tests use idle and walking
    // actors and compare just the main direction.
    fw::Vec2f Steer(TemplateB& actor, float dt = Frame) {
        fw::Vec2f main;
        fw::Vec2f second;
        float speed = 0.0f;
        actor.ChooseSteering(5, 0.0f, 0.0f, dt, main, second, speed);
        return main;
    }
};

TEST_F(TemplateBFlock, SeparationOutweighsCohesion) {
    auto self = Member({100.0f, 100.0f});
    // The near member is 10 units away and inside the separation radius; the far one is 60 away
    // and inside the cohesion radius alone. The push from the near one decides and the pull of the
    // far one drops out.
    self->SeparationRadius = 20.0f;
    self->CohesionRadius = 100.0f;
    self->State = 0;
    auto near = Member({110.0f, 100.0f});
    auto far = Member({100.0f, 160.0f});
    // Another record, and a dead member, do not count.
    auto stranger = Member({90.0f, 100.0f});
    stranger->RecordId = 2;
    auto dead = Member({100.0f, 95.0f});
    dead->Health = 0.0f;
    EXPECT_EQ(Steer(*self), fw::Vec2f(-1.0f, 0.0f));

    // With nobody close, cohesion pulls toward the others.
    near->Position = {300.0f, 100.0f};
    EXPECT_EQ(Steer(*self), fw::Vec2f(0.0f, 1.0f));

    // Walking, the pull is half the heading.
    self->State = 1;
    self->Heading = {1.0f, 0.0f};
    const fw::Vec2f blended = Steer(*self);
    EXPECT_NEAR(blended.X, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(blended.Y, std::sqrt(0.5f), 1e-6f);
}

TEST_F(TemplateBFlock, WallContactPausesFlockingForAQuarterSecond) {
    AddBorder(room);
    auto self = Member({9.0f, 100.0f});
    self->SeparationRadius = 20.0f;
    self->State = 1;
    self->Heading = {0.0f, 1.0f};
    // The returned pointer is dropped, so the test relies on the manager's list to keep this
    // neighbour.
    Member({20.0f, 100.0f});
    self->Move(room, {-1.0f, 0.0f}, fw::Vec2f::Zero, 120.0f, Frame);
    ASSERT_FLOAT_EQ(self->FlockClock, 0.25f);
    // Three calls of 0.1 s begin with 0.25, 0.15 and 0.05 s left on the clock and keep to the
    // heading. The fourth finds the pause over, and the neighbour 12 units to the right pushes the
    // actor left.
    for (std::int32_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Steer(*self, 0.1f), fw::Vec2f(0.0f, 1.0f)) << frame;
    }
    const fw::Vec2f flocking = Steer(*self, 0.1f);
    EXPECT_LT(flocking.X, 0.0f);
}

// Adds an actor in mid-knockback and partners that record the push they are given.
class TemplateBBump : public TemplateBMove {
protected:
    // This actor knocked back to the right, its hurt box 16 units wide.
    std::shared_ptr<TemplateB> Knocked() {
        auto actor = Actor();
        List(actor);
        actor->Health = actor->MaxHealth;
        // The step runs from 100 to 110; the collision test needs both ends, not just the final
        // position.
        actor->PreviousPosition = {100.0f, 100.0f};
        actor->Position = {110.0f, 100.0f};
        actor->KnockbackTimer = 0.1f;
        actor->KnockbackDuration = 0.25f;
        actor->EasedKnockback = true;
        actor->KnockbackSpeed = 400.0f;
        actor->BounceFactor = 0.5f;
        // A running impulse, so that a bump can be seen to stop it.
        actor->ImpulseA.Timer = 0.3f;
        return actor;
    }
    // An actor coming the other way; at x 112 the two circles already touch at the start of the step.
    std::shared_ptr<BumpedActor> Oncoming(float x) {
        auto other = std::make_shared<BumpedActor>();
        List(other);
        other->position = {x, 100.0f};
        // It comes from 2 units further right. For x 112 that is 114, which is 14 units from the
        // start of the knocked actor at 100 and less than the two radii of 8 together.
        other->previous = {x + 2.0f, 100.0f};
        other->hurtBox = CollisionBox(0.0f, 0.0f, 16.0f, 16.0f);
        return other;
    }
};

TEST_F(TemplateBBump, HeadOnBumpExchangesTheMotion) {
    auto self = Knocked();
    auto other = Oncoming(112.0f);
    other->answer = 3;
    self->CollideWithActors();
    ASSERT_EQ(other->hits.size(), 1u);
    EXPECT_EQ(other->hits[0].id, 0);
    EXPECT_NEAR(other->hits[0].direction.X, 1.0f, 1e-6f);
    EXPECT_NEAR(other->hits[0].direction.Y, 0.0f, 1e-6f);
    EXPECT_EQ(other->hits[0].point, fw::Vec2f::Zero);
    EXPECT_FLOAT_EQ(other->hits[0].strength, 0.4f);
    // A stunning push lengthens the other's stun.
    EXPECT_EQ(other->stunExtensions, 1);
    // The actor is thrown back the way it came, at its speed times BounceFactor: 400 * 0.5 = 200.
    EXPECT_NEAR(self->KnockbackDirection.X, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(self->KnockbackSpeed, 200.0f);
    EXPECT_EQ(self->ImpulseA.Timer, 0.0f);
    EffectPool& layer = EffectsManager::Instance().Layer(1);
    // Stops the test on an empty layer, where the index of the last effect below would be out of
    // range.
    ASSERT_GE(layer.Count(), 1);
    EXPECT_EQ(layer.At(layer.Count() - 1).definition->textureIndex, 59);
}

TEST_F(TemplateBBump, GatesAndMisses) {
    auto self = Knocked();
    // The three actors that must be passed over are listed before the one that is hit, so a search
    // that ended at one of them would show as a missing hit.
    auto dead = Oncoming(112.0f);
    dead->alive = false;
    auto knocked = Oncoming(112.0f);
    knocked->knockedBack = true;
    auto distant = Oncoming(200.0f);
    auto hit = Oncoming(112.0f);
    self->CollideWithActors();
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_TRUE(knocked->hits.empty());
    EXPECT_TRUE(distant->hits.empty());
    ASSERT_EQ(hit->hits.size(), 1u);
    // An ordinary answer does not touch the other's stun.
    EXPECT_EQ(hit->stunExtensions, 0);

    // An armoured actor shakes instead of bouncing away; a wall crawler keeps to its wall.
    auto armoured = Actor();
    armoured->AlwaysArmoured = true;
    // Not listed with the manager, since the contact is resolved by a direct call with the
    // positions, previous positions and radii given.
    BumpedActor other;
    other.hurtBox = CollisionBox(0.0f, 0.0f, 16.0f, 16.0f);
    EXPECT_TRUE(armoured->ResolveActorContact(other, {10.0f, 0.0f}, {0.0f, 0.0f}, 8.0f, {12.0f, 0.0f},
                                              {14.0f, 0.0f}, 8.0f));
    EXPECT_EQ(armoured->KnockbackDirection, fw::Vec2f::Zero);
    EXPECT_FLOAT_EQ(armoured->ShakeTimer, 0.65f);
    auto crawler = Actor();
    crawler->BehaviourType = 7;
    crawler->WallSide = 3;
    // The other actor lies 14 units across and 4 down, about 14.6 away and so within 16. The
    // slanted contact would give a vertical push, which a crawler on the floor must not take.
    EXPECT_TRUE(crawler->ResolveActorContact(other, {10.0f, 0.0f}, {0.0f, 0.0f}, 8.0f, {14.0f, 4.0f},
                                             {14.0f, 4.0f}, 8.0f));
    EXPECT_EQ(crawler->KnockbackDirection.Y, 0.0f);
    // Even at the end of the step the two are 70 units apart, far more than the radii of 16
    // together, so no contact is reported.
    EXPECT_FALSE(crawler->ResolveActorContact(other, {10.0f, 0.0f}, {0.0f, 0.0f}, 8.0f, {80.0f, 0.0f},
                                              {80.0f, 0.0f}, 8.0f));
}

}  // namespace
}  // namespace game

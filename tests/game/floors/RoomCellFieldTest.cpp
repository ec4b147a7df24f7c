#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "game/floors/RoomCellField.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "bench/CellDistanceBfs.h"

namespace {

using game::CollisionBox;
using game::RoomCellField;
using Grid = std::array<std::uint8_t, 1260>;

void Set(Grid& g, int x, int y, std::uint8_t code) { g[static_cast<std::size_t>(x + 42 * y)] = code; }

// Grows a field to completion (until it is published) with a seeded source; the number of steps.
int Complete(RoomCellField& field, const Grid& g, float x, float y, bool wrap, game::RandomSource& random) {
    int steps = 0;
    auto pick = [&](std::int32_t n) { return random.NextBelow(n); };
    field.StepWith(g, x, y, wrap, pick);
    ++steps;
    while (field.FrontierCount() > 0) {
        field.StepWith(g, x, y, wrap, pick);
        ++steps;
    }
    // The next step publishes the finished buffer and starts over.
    field.StepWith(g, x, y, wrap, pick);
    return steps + 1;
}

TEST(RoomCellField, ResetReadsUnreachedUntilAFieldCompletes) {
    auto field = std::make_unique<RoomCellField>();
    EXPECT_EQ(field->DistanceAt(100, 100), 0);
    field->Reset();
    const Grid g{};
    game::RandomSource random(7);
    field->StepWith(g, 100, 100, false, [&](std::int32_t n) { return random.NextBelow(n); });
    // Growing, not yet published: readers still see the reset.
    EXPECT_EQ(field->DistanceAt(100, 100), 32767);
    EXPECT_EQ(field->DistanceAt(0, 0), 32767);
    while (field->FrontierCount() > 0) {
        field->StepWith(g, 100, 100, false, [&](std::int32_t n) { return random.NextBelow(n); });
    }
    field->StepWith(g, 100, 100, false, [&](std::int32_t n) { return random.NextBelow(n); });
    EXPECT_EQ(field->DistanceAt(100, 100), 0);
    EXPECT_EQ(field->DistanceAt(108, 100), 1);
    EXPECT_EQ(field->DistanceAt(100, 92), 1);
    // Off-grid positions read the nearest border tile.
    EXPECT_EQ(field->DistanceAt(-50, -50), field->DistanceAt(0, 0));
}

TEST(RoomCellField, CompletedFieldEqualsBreadthFirstSearch) {
    std::mt19937 shapes(0xf1e1d);
    game::RandomSource random(11);
    auto field = std::make_unique<RoomCellField>();
    for (int n = 0; n < 24; ++n) {
        Grid g{};
        for (auto& tile : g) {
            tile = shapes() % 3 == 0 ? std::uint8_t{32} : std::uint8_t{0};
        }
        const bool wrap = n % 2 == 1;
        const float x = static_cast<float>(shapes() % 336);
        const float y = static_cast<float>(shapes() % 240);
        field->Reset();
        const int steps = Complete(*field, g, x, y, wrap, random);
        EXPECT_GE(steps, 2);
        std::array<std::int16_t, 1260> expected{};
        testsupport::CellDistanceBfs(g, static_cast<int>(x) / 8, static_cast<int>(y) / 8, wrap, expected);
        const auto read = field->ReadBuffer();
        for (int i = 0; i < 1260; ++i) {
            ASSERT_EQ(read[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "grid " << n << " tile " << i % 42 << "," << i / 42;
        }
    }
}

TEST(RoomCellField, EnclosedTilesStayUnreachedAndWrapJoinsTheEdges) {
    Grid g{};
    // Tile (20, 10) walled in on four sides.
    Set(g, 20, 9, 32);
    Set(g, 20, 11, 8);
    Set(g, 19, 10, 16);
    Set(g, 21, 10, 24);
    game::RandomSource random(3);
    auto field = std::make_unique<RoomCellField>();
    field->Reset();
    // A full open room takes several frames.
    EXPECT_GE(Complete(*field, g, 12, 120, false, random), 5);
    EXPECT_EQ(field->DistanceAt(164, 84), 32767);
    // Without wrap the far edge is reached the long way round; with wrap it is next door.
    EXPECT_EQ(field->DistanceAt(332, 120), 40);
    EXPECT_EQ(field->DistanceAt(4, 120), 1);
    field->Reset();
    Complete(*field, g, 12, 120, true, random);
    EXPECT_EQ(field->DistanceAt(332, 120), 2);
    EXPECT_EQ(field->DistanceAt(164, 84), 32767);
}

// A room with only the target's tile open: every other tile of the field is unreached.
class SteeringField : public ::testing::Test {
protected:
    void Fill() {
        field_->Reset();
        grid_.fill(32);
        // Only the target tile is open, so a completed field is Unreached everywhere else.
        Set(grid_, 10, 10, 0);
        game::RandomSource random(1);
        Complete(*field_, grid_, 84, 84, false, random);
    }
    std::unique_ptr<RoomCellField> field_ = std::make_unique<RoomCellField>();
    Grid grid_{};
};

TEST(RoomCellField, DirectionsAroundATarget) {
    // An open room with the target at tile (20, 15); the actor a box of 8 centred at tile (10, 15).
    Grid g{};
    game::RandomSource random(5);
    auto field = std::make_unique<RoomCellField>();
    field->Reset();
    Complete(*field, g, 164, 124, false, random);
    const CollisionBox box(-4, -4, 8, 8);
    fw::IntPoint2 step, diagonal;
    field->DirectionWith(84, 124, box, true, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(1, 0));
    // Straight right and the right diagonals tie on distance: the diagonal wins only when at least
    // as good, bottom-right before top-right.
    EXPECT_EQ(diagonal, fw::IntPoint2(1, 1));
    // Up-left of the target, the diagonal toward it is strictly better.
    field->DirectionWith(84, 44, box, true, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(1, 1));
    // Away: the largest value; the left diagonals tie, bottom-left comes first.
    field->DirectionWith(84, 124, box, false, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(-1, 1));

    // A wall tile at a corner blocks the diagonal: straight moves only.
    Grid walled{};
    Set(walled, 11, 16, 32);
    field->Reset();
    Complete(*field, walled, 164, 124, false, random);
    field->DirectionWith(84, 124, box, true, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(1, 0));
    // Away, blocked: down and left tie, down comes first; the best diagonal is still reported.
    field->DirectionWith(84, 124, box, false, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(0, 1));
    EXPECT_EQ(diagonal, fw::IntPoint2(-1, 1));
}

TEST_F(SteeringField, NothingReachedGivesNoStep) {
    Fill();
    const CollisionBox box(-4, -4, 8, 8);
    fw::IntPoint2 step(5, 5), diagonal(5, 5);
    field_->DirectionWith(164, 164, box, true, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(0, 0));
    EXPECT_EQ(diagonal, fw::IntPoint2(0, 0));
    // Next to the target (value 0): away never takes 0.
    field_->DirectionWith(92, 84, box, false, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(0, 0));
    field_->DirectionWith(92, 84, box, true, false, step, diagonal);
    EXPECT_EQ(step, fw::IntPoint2(-1, 0));
}

}  // namespace

namespace {

// The floor's path: the singleton, the shared random source and the profile's level.
TEST(RoomCellField, SingletonGrowsTowardThePlayer) {
    RoomCellField& field = RoomCellField::Instance();
    field.Reset();
    const Grid g{};
    int frames = 0;
    while (field.DistanceAt(168, 120) != 0 && frames < 100) {
        field.Step(g, 168, 120);
        ++frames;
    }
    EXPECT_GE(frames, 4);
    EXPECT_EQ(field.DistanceAt(200, 120), 4);
    fw::IntPoint2 step, diagonal;
    field.DirectionToward(200, 120, CollisionBox(-4, -4, 8, 8), step, diagonal);
    EXPECT_EQ(step.X, -1);
    field.Reset();
}

}  // namespace

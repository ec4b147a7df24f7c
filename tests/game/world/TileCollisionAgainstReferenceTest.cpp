/*
 * Checks CollisionBox's sweep, circle and ray queries against TileCollisionReference on random
 * tile grids. One seeded generator per test draws the grids, shapes and modes, and each drawn case
 * goes unchanged to both sides before their outcomes are compared. Sweeps and circles must agree
 * exactly, while ray distances get a small tolerance. The assertions are fatal, so a test stops at
 * its first mismatch, and the grid and case numbers printed with the main checks tell where that
 * was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "game/world/CollisionBox.h"
#include "bench/TileCollisionReference.h"

namespace {

using game::CollisionBox;
using Reference = testsupport::TileCollisionReference;
using fw::Vec2f;

using Grid = std::array<std::uint8_t, 1260>;

// Grids of every tile code, walls bunched so that shapes meet edges, corners and gaps.
Grid RandomGrid(std::mt19937& random) {
    // Four of the nine entries are 0, so about 4/9 of the tiles get code 0 and each other code
    // about 1/9. The picker's inclusive range of 0 to 8 has to follow this array's length.
    static constexpr std::uint8_t codes[] = {0, 0, 0, 0, 8, 16, 24, 32, 40};
    Grid g{};
    std::uniform_int_distribution<int> pick(0, 8);
    for (auto& tile : g) {
        tile = codes[pick(random)];
    }
    return g;
}

// Snapping rounds the value times four: 3.3 becomes 13.2, then 13, then 3.25. The result can step
// past a bound that is not a multiple of 1/4, so a draw of 0.1 may come out as 0.
float Coordinate(std::mt19937& random, float low, float high) {
    // Half the coordinates land on the 1/4-unit lattice, where edges meet exactly.
    std::uniform_real_distribution<float> any(low, high);
    const float v = any(random);
    return random() % 2 == 0 ? std::round(v * 4.0f) / 4.0f : v;
}

// Picks one tile in seven along a row, shifted from row to row: x = 0 and 7 in row 0, x = 4 in row
// 1. Both sweeps are given this same rule.
bool DoorTiles(int x, int y) { return (x + 3 * y) % 7 == 0; }

TEST(TileCollisionAgainstReference, SweepsInEveryModeAndLevel) {
    std::mt19937 random(0x5eed);
    for (int g = 0; g < 40; ++g) {
        const Grid grid = RandomGrid(random);
        for (int n = 0; n < 400; ++n) {
            const CollisionBox box(Coordinate(random, -8, 0), Coordinate(random, -12, 0), Coordinate(random, 0, 16),
                                   Coordinate(random, 0, 16));
            const Vec2f from(Coordinate(random, -20, 356), Coordinate(random, -20, 260));
            // The comparison counts as 0 or 1, so each axis stands still in about a third of the
            // cases.
            const Vec2f to(from.X + Coordinate(random, -7.5f, 7.5f) * (random() % 3 != 0),
                           from.Y + Coordinate(random, -7.5f, 7.5f) * (random() % 3 != 0));
            const int mode = static_cast<int>(random() % 4);
            const int level = static_cast<int>(random() % 3);
            const game::SweepResult ours = CollisionBox::SweepAgainstTiles(
                box, to, from, grid, mode, level, [](std::int32_t x, std::int32_t y) { return DoorTiles(x, y); });
            const game::SweepResult expected = Reference::Sweep(box, to, from, grid, mode, level, DoorTiles);
            // No tolerance here: the sweep has to reproduce the reference's float results, not
            // merely come close.
            ASSERT_EQ(ours.position.X, expected.position.X) << g << "/" << n;
            ASSERT_EQ(ours.position.Y, expected.position.Y) << g << "/" << n;
            ASSERT_EQ(ours.hitWall, expected.hitWall);
            ASSERT_EQ(ours.landed, expected.landed);
            ASSERT_EQ(ours.hitCeiling, expected.hitCeiling);
            ASSERT_EQ(ours.wallNormalX, expected.wallNormalX);
        }
    }
}

TEST(TileCollisionAgainstReference, CirclesOfEveryKindWrapOnce) {
    std::mt19937 random(0xc1c1e);
    for (int g = 0; g < 40; ++g) {
        const Grid grid = RandomGrid(random);
        for (int n = 0; n < 400; ++n) {
            const Vec2f p(Coordinate(random, -12, 348), Coordinate(random, -12, 252));
            const Vec2f previous = random() % 5 == 0 ? Vec2f(0, 0)
                                                     : Vec2f(p.X + Coordinate(random, -6, 6), p.Y + Coordinate(random, -6, 6));
            const float r = Coordinate(random, 0.5f, 12);
            const int kind = static_cast<int>(random() % 6);
            // If the solid callback does not run, -1 stays and the reference must report -1 as
            // well; if it runs repeatedly, the last tile counts.
            int passable = 0, solidX = -1, solidY = -1;
            const int ours = CollisionBox::CircleHitsTiles(
                grid, kind, p, previous, r, [&](int, int) { ++passable; },
                [&](int x, int y) {
                    solidX = x;
                    solidY = y;
                });
            const Reference::CircleOutcome expected = Reference::Circle(grid, kind, p, previous, r);
            ASSERT_EQ(ours, expected.result) << g << "/" << n;
            ASSERT_EQ(solidX, expected.tileX);
            ASSERT_EQ(solidY, expected.tileY);
            ASSERT_EQ(passable, expected.passableVisits);
        }
    }
}

TEST(TileCollisionAgainstReference, RaysMatchAWalkAlongThem) {
    std::mt19937 random(0x7a7);
    for (int g = 0; g < 20; ++g) {
        Grid grid = RandomGrid(random);
        // Sparser grids let rays travel.
        for (auto& tile : grid) {
            // A tile survives with a chance of 1/4, which leaves about 5/9 * 1/4 = 5/36 of the
            // grid non-zero.
            tile = random() % 4 == 0 ? tile : std::uint8_t{0};
        }
        for (int n = 0; n < 150; ++n) {
            const Vec2f start(Coordinate(random, 0.1f, 335.9f), Coordinate(random, 0.1f, 239.9f));
            // Ends off the lattice: an end exactly on a tile edge is decided by float rounding.
            std::uniform_real_distribution<float> offset(-150, 150);
            Vec2f end(start.X + offset(random), start.Y + offset(random));
            // Forces rays parallel to an axis, where one component of the direction is zero: about
            // 1/6 vertical and 5/6 * 1/6 = 5/36 horizontal.
            if (random() % 6 == 0) {
                end.X = start.X;
            } else if (random() % 6 == 0) {
                end.Y = start.Y;
            }
            const bool shotsOnly = random() % 2 == 0;
            const bool wrap = random() % 2 == 0;
            const game::RayHit ours = CollisionBox::RaycastTiles(grid, start, end, shotsOnly, wrap);
            const game::RayHit expected = Reference::Ray(grid, start, end, shotsOnly, wrap);
            ASSERT_EQ(ours.side, expected.side) << g << "/" << n << " " << start.X << "," << start.Y << " -> " << end.X << "," << end.Y << " " << ours.distance << " vs " << expected.distance;
            if (expected.distance < 0.0f) {
                // A miss has to be reported as exactly -1, not just as some negative distance.
                ASSERT_EQ(ours.distance, -1.0f) << g << "/" << n;
            } else {
                ASSERT_NEAR(ours.distance, expected.distance, 1.0f / 64.0f) << g << "/" << n;
            }
        }
    }
}

}  // namespace

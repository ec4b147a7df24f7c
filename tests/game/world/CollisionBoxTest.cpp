#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/world/CollisionBox.h"

namespace {

using game::CollisionBox;
using game::RayHit;
using game::SweepResult;
using fw::Vec2f;

using Grid = std::array<std::uint8_t, 1260>;

void Set(Grid& g, int x, int y, std::uint8_t code) { g[static_cast<std::size_t>(x + 42 * y)] = code; }

bool NoDoor(std::int32_t, std::int32_t) { return false; }

TEST(CollisionBox, ValueRules) {
    const CollisionBox box(2, 3, 10, 4);
    EXPECT_EQ(box.radius, 2.0f);
    EXPECT_TRUE(std::isnan(CollisionBox(0, 0, std::nanf(""), 4).radius));
    EXPECT_EQ(box.Right(), 12.0f);
    EXPECT_EQ(box.Bottom(), 7.0f);
    EXPECT_EQ(box.Centre().X, 7.0f);
    EXPECT_EQ(box.Centre().Y, 5.0f);

    // Boxes sharing an edge neither intersect nor have a depth.
    const CollisionBox neighbour(12, 3, 5, 4);
    EXPECT_FALSE(box.Intersects(neighbour));
    EXPECT_EQ(box.IntersectionDepth(neighbour).X, 0.0f);
    EXPECT_EQ(box.IntersectionDepth(neighbour).Y, 0.0f);
    const fw::Vec2f depth = box.IntersectionDepth(CollisionBox(10, 3, 5, 4));
    EXPECT_EQ(depth.X, -2.0f);
    EXPECT_EQ(depth.Y, -4.0f);
    EXPECT_TRUE(box.Contains(CollisionBox(2, 3, 10, 4)));
    EXPECT_FALSE(box.Contains(CollisionBox(2, 3, 10.5f, 4)));

    // Exactly r away is outside; touching circles overlap.
    EXPECT_FALSE(box.IntersectsCircle(15, 5, 3));
    EXPECT_TRUE(box.IntersectsCircle(15, 5, 3.01f));
    EXPECT_TRUE(CollisionBox::CirclesOverlap(0, 0, 1, 3, 4, 4));
    EXPECT_FALSE(CollisionBox::CirclesOverlap(0, 0, 1, 3, 4, 3.99f));

    // Radius takes no part in equality.
    CollisionBox other = box;
    other.radius = 99;
    EXPECT_EQ(box, other);
    EXPECT_EQ(box.GetHashCode(), other.GetHashCode());
    EXPECT_NE(box, CollisionBox(2, 3, 10, 5));
    EXPECT_EQ(CollisionBox::Empty, CollisionBox(0, 0, 0, 0));
}

TEST(CollisionBox, SweptCircles) {
    Vec2f contact(9, 9);
    // Apart at the start, still overlapping at the end: the second root lies beyond the step.
    EXPECT_FALSE(CollisionBox::SweptCirclesHit(contact, {9, 0}, {0, 0}, 1, {10, 0}, {10, 0}, 1));
    EXPECT_EQ(contact.X, 0.0f);
    // Overlapping at the start: t = 0.5.
    ASSERT_TRUE(CollisionBox::SweptCirclesHit(contact, {4, 0}, {0, 0}, 1, {1, 0}, {1, 0}, 1));
    EXPECT_EQ(contact.X, 2.0f);
    // Passing through each other within the step: the midpoint of the contact interval.
    ASSERT_TRUE(CollisionBox::SweptCirclesHit(contact, {20, 0}, {0, 0}, 1, {10, 0}, {10, 0}, 1));
    EXPECT_NEAR(contact.X, 10.0f, 1e-4f);
    // Not moving relative to each other and apart: no root.
    EXPECT_FALSE(CollisionBox::SweptCirclesHit(contact, {5, 0}, {0, 0}, 1, {15, 0}, {10, 0}, 1));
}

TEST(CollisionBox, CircleTileContact) {
    Grid g{};
    EXPECT_EQ(CollisionBox::CircleTileContact(g, 100, 100, 5).X, 100.0f);
    // A wall to the right pushes along the two free left diagonals: straight left by r.
    for (int y = 10; y < 16; ++y) {
        Set(g, 13, y, 32);
    }
    const Vec2f pushed = CollisionBox::CircleTileContact(g, 102, 100, 4);
    EXPECT_NEAR(pushed.X, 98.0f, 1e-5f);
    EXPECT_NEAR(pushed.Y, 100.0f, 1e-5f);
    // Solid on all four sides: no push.
    Grid boxed{};
    for (int x = 10; x <= 14; ++x) {
        for (int y = 10; y <= 14; ++y) {
            Set(boxed, x, y, (x == 12 && y == 12) ? 0 : 32);
        }
    }
    const Vec2f still = CollisionBox::CircleTileContact(boxed, 100, 100, 6);
    EXPECT_EQ(still.X, 100.0f);
    EXPECT_EQ(still.Y, 100.0f);
}

TEST(CollisionBox, SegmentHelpers) {
    Vec2f foot;
    EXPECT_TRUE(CollisionBox::ProjectOntoSegment(foot, {0, 0}, {10, 0}, {4, 5}));
    EXPECT_EQ(foot.X, 4.0f);
    EXPECT_FALSE(CollisionBox::ProjectOntoSegment(foot, {0, 0}, {10, 0}, {12, 5}));
    EXPECT_EQ(foot.X, 12.0f);
    // A zero-length segment has no line to project on.
    EXPECT_FALSE(CollisionBox::ProjectOntoSegment(foot, {3, 3}, {3, 3}, {5, 5}));
    EXPECT_EQ(foot.X, 3.0f);
    EXPECT_FALSE(std::isnan(foot.Y));
    EXPECT_EQ(CollisionBox::DistanceToSegment({3, 3}, {3, 3}, {6, 7}), 5.0f);
    EXPECT_EQ(CollisionBox::DistanceToSegment({0, 0}, {10, 0}, {13, 4}), 5.0f);
    EXPECT_EQ(CollisionBox::DistanceToSegment({0, 0}, {10, 0}, {5, -2}), 2.0f);
}

// One tile of each code right of, below and above a box, and how each helper treats it.
struct CodeRow {
    std::uint8_t code;
    bool wallInModes[4];   // horizontal pass, modes 0-3
    bool floorInModes[4];  // downward pass
    bool ceilingInModes[4];
    bool hitsShot;         // CircleHitsTiles with kinds 3 and 4
    bool hitsOther;        // kinds 0, 2, 5
    bool stopsShotRay;
    bool stopsRay;
    bool ledgeProbeGoesOn;
    bool nudgeTarget;
};

constexpr CodeRow codeTable[] = {
    {0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false, false, false, true, false},
    {8, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, false, true, false, true, false, true},
    {16, {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 0}, true, true, true, true, true, false},
    {24, {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 0}, false, true, false, true, true, false},
    {32, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, true, true, true, true, false, true},
    {40, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, true, true, false, true, false, false},
};

TEST(CollisionBox, TileCodeTable) {
    const CollisionBox box(0, 0, 8, 8);
    for (const CodeRow& row : codeTable) {
        SCOPED_TRACE(static_cast<int>(row.code));
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(mode);
            Grid g{};
            // Box at tile (10, 10); the code right of it, below it and above it.
            Set(g, 11, 10, row.code);
            Set(g, 10, 11, row.code);
            Set(g, 10, 9, row.code);
            const SweepResult right = CollisionBox::SweepAgainstTiles(box, {81, 80}, {80, 80}, g, mode, 0, NoDoor);
            EXPECT_EQ(right.hitWall, row.wallInModes[mode]);
            EXPECT_EQ(right.position.X, row.wallInModes[mode] ? 80.0f : 81.0f);
            EXPECT_EQ(right.wallNormalX, row.wallInModes[mode] ? -1.0f : 0.0f);
            const SweepResult down = CollisionBox::SweepAgainstTiles(box, {80, 81}, {80, 80}, g, mode, 0, NoDoor);
            EXPECT_EQ(down.landed, row.floorInModes[mode]);
            EXPECT_EQ(down.position.Y, row.floorInModes[mode] ? 80.0f : 81.0f);
            const SweepResult up = CollisionBox::SweepAgainstTiles(box, {80, 79}, {80, 80}, g, mode, 0, NoDoor);
            EXPECT_EQ(up.hitCeiling, row.ceilingInModes[mode]);
            EXPECT_EQ(up.position.Y, row.ceilingInModes[mode] ? 80.0f : 79.0f);
        }
        Grid g{};
        Set(g, 11, 10, row.code);
        for (int kind : {0, 2, 3, 4, 5}) {
            const bool shot = kind == 3 || kind == 4;
            int passable = 0;
            const int result = CollisionBox::CircleHitsTiles(
                g, kind, {86, 84}, {0, 0}, 3, [&](int, int) { ++passable; }, [](int, int) {});
            EXPECT_EQ(result, (shot ? row.hitsShot : row.hitsOther) ? 1 : 0) << "kind " << kind;
        }
        EXPECT_EQ(CollisionBox::RaycastTiles(g, {84, 84}, {120, 84}, true, false).distance >= 0.0f,
                  row.stopsShotRay);
        EXPECT_EQ(CollisionBox::RaycastTiles(g, {84, 84}, {120, 84}, false, false).distance >= 0.0f, row.stopsRay);
        // The ledge probe below a box standing at the bottom of tile row 10, scanning the probe row.
        Grid ledge{};
        Set(ledge, 10, 11, row.code);
        float nudge = -1.0f;
        EXPECT_EQ(CollisionBox::ProbeLedge(box, {80, 80}, 0.0f, ledge, nudge), row.ledgeProbeGoesOn);
        Grid beside{};
        Set(beside, 9, 11, row.code);
        ASSERT_TRUE(CollisionBox::ProbeLedge(CollisionBox(-6, 0, 12, 8), {84, 80}, 1.0f, beside, nudge));
        EXPECT_EQ(nudge, 0.0f);
        ASSERT_TRUE(CollisionBox::ProbeLedge(CollisionBox(-6, 0, 12, 8), {84, 80}, 0.0f, beside, nudge));
        EXPECT_EQ(nudge, row.nudgeTarget ? 2.0f : 0.0f);
    }
}

TEST(CollisionBox, CircleBouncesOffTheAxisItMetAndWrapsOnce) {
    Grid g{};
    // A wall column at tile 20 and a floor row at tile 20.
    for (int i = 0; i < 30; ++i) {
        Set(g, 20, i, 32);
    }
    for (int i = 0; i < 42; ++i) {
        Set(g, i, 25, 32);
    }
    auto hit = [&](Vec2f p, Vec2f previous, float r) {
        return CollisionBox::CircleHitsTiles(g, 0, p, previous, r, [](int, int) {}, [](int, int) {});
    };
    // Moving right into the wall: reverse the horizontal velocity.
    EXPECT_EQ(hit({158, 100}, {155, 100}, 3), 1);
    // Falling onto the floor: reverse the vertical velocity.
    EXPECT_EQ(hit({100, 198}, {100, 195}, 3), 2);
    // No previous position: always horizontal.
    EXPECT_EQ(hit({100, 198}, {0, 0}, 3), 1);
    EXPECT_EQ(hit({100, 100}, {97, 100}, 3), 0);
    // A circle over the left edge visits the right edge's tiles too (decor there reacts); a solid
    // tile there lies far from the circle and is not hit.
    std::vector<int> visited;
    auto visit = [&](Vec2f p) {
        visited.clear();
        return CollisionBox::CircleHitsTiles(
            g, 0, p, {0, 0}, 3, [&](int x, int) { visited.push_back(x); }, [](int, int) {});
    };
    EXPECT_EQ(visit({1, 44}), 0);
    EXPECT_EQ(visited, (std::vector<int>{41, 0}));
    Set(g, 41, 5, 32);
    EXPECT_EQ(visit({1, 44}), 0);
    EXPECT_EQ(visited, (std::vector<int>{0}));
}

TEST(CollisionBox, DoorsStopOnlyTheModeThreeSweep) {
    const Grid g{};
    auto doorAt = [](std::int32_t x, std::int32_t y) { return x == 11 && y == 10; };
    const CollisionBox box(0, 0, 8, 8);
    for (int mode = 0; mode < 4; ++mode) {
        const SweepResult r = CollisionBox::SweepAgainstTiles(box, {81, 80}, {80, 80}, g, mode, 0, doorAt);
        EXPECT_EQ(r.hitWall, mode == 3) << mode;
    }
    // The public sweep takes the doors of the floor's current room: none without one.
    EXPECT_FALSE(CollisionBox::SweepAgainstRoom(box, {81, 80}, {80, 80}, g, 3).AnyHit());
}

TEST(CollisionBox, BaseLevelPlatformsBeyondTheSidesLetWalkersThrough) {
    Grid g{};
    Set(g, 0, 20, 16);
    Set(g, 0, 21, 24);
    const CollisionBox box(0, 0, 8, 8);
    // Walking left past the edge with platforms solid: its leading column lies off the grid.
    for (int level : {0, 1}) {
        const SweepResult on16 = CollisionBox::SweepAgainstTiles(box, {-1, 160}, {0, 160}, g, 2, level, NoDoor);
        EXPECT_EQ(on16.hitWall, level != 1);
        const SweepResult on24 = CollisionBox::SweepAgainstTiles(box, {-1, 168}, {0, 168}, g, 2, level, NoDoor);
        EXPECT_TRUE(on24.hitWall);
    }
}

TEST(CollisionBox, CornerTestWithoutMotionOnAnAxis) {
    const CollisionBox box(0, 0, 8, 8);
    // Falling with no horizontal motion: the corner tile is (0, leading row), which a box standing
    // clear of it leaves alone.
    Grid corner{};
    Set(corner, 0, 3, 32);
    const SweepResult nothing = CollisionBox::SweepAgainstTiles(box, {9, 20}, {9, 19}, corner, 0, 0, NoDoor);
    EXPECT_FALSE(nothing.AnyHit());
    EXPECT_EQ(nothing.position.Y, 20.0f);
    // A diagonal step into a solid corner that neither pass sees: pushed out vertically, no flag.
    Grid diagonal{};
    Set(diagonal, 11, 11, 32);
    const SweepResult pushed = CollisionBox::SweepAgainstTiles(box, {81, 81}, {80, 80}, diagonal, 0, 0, NoDoor);
    EXPECT_FALSE(pushed.AnyHit());
    EXPECT_EQ(pushed.position.X, 81.0f);
    EXPECT_EQ(pushed.position.Y, 80.0f);
    // Doors and platforms take no part in it.
    Set(diagonal, 11, 11, 16);
    EXPECT_EQ(CollisionBox::SweepAgainstTiles(box, {81, 81}, {80, 80}, diagonal, 2, 0, NoDoor).position.Y, 81.0f);
}

TEST(CollisionBox, GroundDistance) {
    Grid g{};
    const CollisionBox box(-4, -8, 8, 8);
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, 100}, g, false), 256.0f);
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, 4}, g, false), 264.0f);
    for (int x = 0; x < 42; ++x) {
        Set(g, x, 13, 32);
        Set(g, x, 10, 16);
        Set(g, x, 11, 24);
    }
    // Standing on the solid row at y 104.
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, 104}, g, false), 32.0f);
    // Standing on the platform at y 80: skipping passes the first platform row only.
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, 80}, g, false), 32.0f);
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, 80}, g, true), 40.0f);
    // A bottom above the grid adds its height above the top edge.
    Grid top{};
    Set(top, 12, 1, 32);
    EXPECT_EQ(CollisionBox::DistanceToGround(box, {100, -4}, top, false), 36.0f);
}

TEST(CollisionBox, GroundTopAndLedges) {
    Grid g{};
    EXPECT_EQ(CollisionBox::GroundTopAtCentre(g), 240);
    for (int y = 25; y < 30; ++y) {
        Set(g, 21, y, 32);
    }
    EXPECT_EQ(CollisionBox::GroundTopAtCentre(g), 200);
    for (int y = 0; y < 30; ++y) {
        Set(g, 21, y, 8);
    }
    EXPECT_EQ(CollisionBox::GroundTopAtCentre(g), 240);

    Grid floor{};
    for (int x = 0; x < 42; ++x) {
        Set(floor, x, 20, 32);
    }
    const CollisionBox box(0, 0, 16, 16);
    EXPECT_FALSE(CollisionBox::OverlapsSolidOrLedge(box, {80, 144}, floor, true));
    EXPECT_TRUE(CollisionBox::OverlapsSolidOrLedge(box, {80, 145}, floor, false));
    Set(floor, 11, 20, 0);
    EXPECT_TRUE(CollisionBox::OverlapsSolidOrLedge(box, {80, 144}, floor, true));
    EXPECT_FALSE(CollisionBox::OverlapsSolidOrLedge(box, {80, 144}, floor, false));
    // Any box height checks its ledge, and the last row always reads as a ledge.
    EXPECT_TRUE(CollisionBox::OverlapsSolidOrLedge(CollisionBox(0, 0, 8, 40), {88, 120}, floor, true));
    EXPECT_FALSE(CollisionBox::OverlapsSolidOrLedge(CollisionBox(0, 0, 8, 40), {80, 120}, floor, true));
    EXPECT_TRUE(CollisionBox::OverlapsSolidOrLedge(box, {80, 224}, Grid{}, true));
}

TEST(CollisionBox, Crawling) {
    Grid g{};
    // A block of tiles (10..12, 10..12); a crawler on its top (surface below it, side 3).
    for (int x = 10; x <= 12; ++x) {
        for (int y = 10; y <= 12; ++y) {
            Set(g, x, y, 32);
        }
    }
    const CollisionBox box(-4, -4, 8, 8);
    EXPECT_EQ(CollisionBox::FindAdjacentSurface(box, {88, 76}, g, false), 3);
    EXPECT_EQ(CollisionBox::FindAdjacentSurface(box, {76, 88}, g, false), 2);
    EXPECT_EQ(CollisionBox::FindAdjacentSurface(box, {76, 88}, g, true), 0);
    EXPECT_FALSE(CollisionBox::SurfaceEnds(box, {92, 76}, g, 3));
    EXPECT_TRUE(CollisionBox::SurfaceEnds(box, {108, 76}, g, 3));

    // Walking right off the top's right end: round the corner onto the right face, heading down.
    Vec2f position(108, 76);
    Vec2f direction(1, 0);
    std::int32_t side = 3;
    CollisionBox::CrawlAroundCorner(position, direction, box, g, side);
    EXPECT_EQ(side, 4);
    EXPECT_EQ(position.X, 108.0f);
    EXPECT_EQ(position.Y, 80.0f);
    EXPECT_EQ(direction.X, 0.0f);
    EXPECT_EQ(direction.Y, 1.0f);
    // Still over the block: nothing changes.
    Vec2f onTop(92, 76);
    side = 3;
    CollisionBox::CrawlAroundCorner(onTop, direction, box, g, side);
    EXPECT_EQ(side, 3);
    EXPECT_EQ(onTop.X, 92.0f);
}

TEST(CollisionBox, RayCases) {
    Grid g{};
    Set(g, 20, 10, 32);
    Set(g, 10, 20, 8);
    struct Case {
        Vec2f start, end;
        bool shotsOnly, wrap;
        RayHit expected;
    };
    const Case cases[] = {
        {{84, 84}, {84, 84}, false, false, {-1, 0}},
        // Hits the solid tile's left face.
        {{84, 84}, {200, 84}, false, false, {76, 1}},
        // Ends before it: -1 with the side of the last step.
        {{84, 84}, {150, 84}, false, false, {-1, 1}},
        // Leaves the grid on the left: the distance at which it left, side 0.
        {{20, 4}, {-30, 4}, false, false, {20, 0}},
        // With wrap it comes in from the right edge and ends there.
        {{20, 4}, {-30, 4}, false, true, {-1, 1}},
        // Code 8: a shots-only ray passes it.
        {{84, 180}, {84, 0}, true, false, {180, 0}},
        {{84, 180}, {84, 0}, false, false, {12, 2}},
        // An axis-parallel ray re-tests its own start tile at distance 0.
        {{164, 84}, {164, 0}, false, false, {0, 1}},
    };
    for (const Case& c : cases) {
        const RayHit hit = CollisionBox::RaycastTiles(g, c.start, c.end, c.shotsOnly, c.wrap);
        EXPECT_EQ(hit, c.expected) << c.start.X << "," << c.start.Y << " -> " << c.end.X << "," << c.end.Y
                                   << ": " << hit.distance << " side " << hit.side;
    }
}

// Far, infinite and NaN coordinates: every helper stays on the grid (the sanitizers watch).
TEST(CollisionBox, OffGridInputsStayOnTheGrid) {
    Grid g{};
    for (std::size_t i = 0; i < g.size(); i += 3) {
        g[i] = static_cast<std::uint8_t>((i * 8) % 40);
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {-1e9f, -400.0f, -72.0f, -8.0f, -0.5f, 0.0f, 335.9f, 336.0f, 408.0f, 1e9f, inf, -inf,
                            std::nanf("")};
    const CollisionBox box(-5, -4, 10, 12);
    for (float a : values) {
        for (float b : values) {
            const Vec2f p(a, b);
            float nudge = 0;
            Vec2f position = p, direction(1, 1);
            std::int32_t side = 2;
            (void)CollisionBox::CircleTileContact(g, a, b, 6);
            (void)CollisionBox::CircleHitsTiles(g, 3, p, {1, 1}, 6, [](int, int) {}, [](int, int) {});
            for (int mode = 0; mode < 4; ++mode) {
                (void)CollisionBox::SweepAgainstTiles(box, p, {b, a}, g, mode, 1,
                                                      [](std::int32_t, std::int32_t) { return true; });
            }
            (void)CollisionBox::DistanceToGround(box, p, g, true);
            (void)CollisionBox::ProbeLedge(box, p, a, g, nudge);
            (void)CollisionBox::OverlapsSolidOrLedge(box, p, g, true);
            CollisionBox::CrawlAroundCorner(position, direction, box, g, side);
            (void)CollisionBox::SurfaceEnds(box, p, g, 4);
            (void)CollisionBox::FindAdjacentSurface(box, p, g, false);
            for (bool wrap : {false, true}) {
                const RayHit toCentre = CollisionBox::RaycastTiles(g, p, {168, 120}, false, wrap);
                const RayHit away = CollisionBox::RaycastTiles(g, p, {a * 2, b * 2}, true, wrap);
                EXPECT_FALSE(std::isnan(toCentre.distance));
                EXPECT_FALSE(std::isnan(away.distance));
            }
        }
    }
}

// A ray from level 1's reach left of the grid begins in the border tile and never reads off it.
TEST(CollisionBox, RayFromOffTheGridStartsInTheBorderTile) {
    Grid g{};
    Set(g, 3, 10, 32);
    const RayHit in = CollisionBox::RaycastTiles(g, {-72, 84}, {100, 84}, false, false);
    EXPECT_EQ(in.side, 1);
    EXPECT_EQ(in.distance, 96.0f);
    const RayHit outward = CollisionBox::RaycastTiles(g, {-72, 84}, {-200, 84}, false, false);
    EXPECT_EQ(outward, (RayHit{0, 0}));
}

}  // namespace

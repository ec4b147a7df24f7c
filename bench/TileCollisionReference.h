/*
 * Answers three questions about a grid of tile codes: where a moving box ends up, whether a circle
 * touches a solid tile, and what a ray meets first. Sweep resolves the horizontal move, then the
 * vertical one, then the corner between them; Circle passes the first solid tile it touches to
 * Bounce, which picks the result; Ray follows the line from tile to tile. All of them read the
 * grid through Code, and no state is kept between calls. The search loops have fixed bounds, so
 * shapes must lie within a few grid sizes of the origin.
 */
#pragma once

// A slow, literal reference for the tile helpers of CollisionBox, shared by the tests and the
// benchmarks. It never derives a tile index from arithmetic on a coordinate: it visits every tile
// (and every index one grid past each border) and asks the geometry whether the tile is under the
// shape, and it walks rays in steps of 1/256 unit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "framework/math/Vec2f.h"
#include "game/world/CollisionBox.h"

namespace testsupport {

class TileCollisionReference {
public:
    // At 8 units a tile the grid spans 336 by 240 units.
    static constexpr int Columns = 42;
    static constexpr int Rows = 30;

    // The grid is stored row by row: tile (3, 2) is at 3 + 42 * 2 = 87. Outside the grid the code
    // is 0; the span's size is not checked, so it must hold 1260 codes.
    static int Code(std::span<const std::uint8_t> tiles, int tx, int ty) {
        if (tx < 0 || ty < 0 || tx >= Columns || ty >= Rows) {
            return 0;
        }
        return tiles[static_cast<std::size_t>(tx + Columns * ty)];
    }
    // Moves an outside index to the nearest border tile: -1 becomes 0, and 42 of 42 columns
    // becomes 41.
    static int Clamp(int v, int count) { return std::min(std::max(v, 0), count - 1); }
    // Tile i covers [8i, 8i + 8): does it overlap the open span (from, to)?
    static bool Covers(int i, float from, float to) { return 8.0f * i < to && 8.0f * i + 8.0f > from; }
    // The tile holding the span's last unit (right or bottom edge).
    static int Last(float from, float to) {
        (void)from;
        // The last match wins. The comparison is strict, so a span ending at 16 gives tile 1, not
        // tile 2, which it only touches. -200 is left when no tile matches.
        int found = -200;
        for (int i = -200; i < 300; ++i) {
            if (8.0f * i < to) {
                found = i;
            }
        }
        return found;
    }
    // The tile holding the span's first unit.
    static int First(float from) {
        // Strict on this side too: a span starting at 16 gives tile 2, since tile 1 ends there.
        for (int i = -200; i < 300; ++i) {
            if (8.0f * i + 8.0f > from) {
                return i;
            }
        }
        return 300;
    }

    // The box is an offset from the position. Each pass moves one axis to its target and keeps the
    // other at its start, so the vertical pass does not see the horizontal correction; both
    // corrections add up in result.position.
    static game::SweepResult Sweep(const game::CollisionBox& box, fw::Vec2f to, fw::Vec2f from,
                                   std::span<const std::uint8_t> tiles, int mode, int level,
                                   bool (*door)(int, int)) {
        game::SweepResult result;
        result.position = to;
        // In mode 3 a door tile reads as 32, whatever the grid holds there.
        auto code = [&](int tx, int ty) { return mode == 3 && door != nullptr && door(tx, ty) ? 32 : Code(tiles, tx, ty); };
        // Which codes stop which pass, as a table: horizontal, down, up by mode.
        auto blocks = [&](int c, int pass, int column) {
            // 8 and 32 stop every pass in every mode; 16 and 24 depend on the table.
            if (c == 8 || c == 32) {
                return true;
            }
            if (c != 16 && c != 24) {
                return false;
            }
            // column is the index before clamping. At level 1 a border tile of code 16 therefore
            // does not stop a box in column 42, although that column is clamped to 41.
            if (c == 16 && level == 1 && (column < 0 || column > 41)) {
                return false;
            }
            // Rows are the passes, columns the modes: mode 2 is stopped in all three passes, modes
            // 0 and 3 only going down, mode 1 in none. mode is used as an index, so it must be 0
            // to 3.
            static constexpr bool table[3][4] = {{false, false, true, false}, {true, false, true, true},
                                                 {false, false, true, false}};
            return table[pass][mode];
        };
        auto depthAgainst = [](const game::CollisionBox& b, int tx, int ty) {
            return b.IntersectionDepth(game::CollisionBox(8.0f * tx, 8.0f * ty, 8.0f, 8.0f));
        };
        const float dx = to.X - from.X;
        const float dy = to.Y - from.Y;
        int leadColumn = 0;
        int leadRow = 0;
        if (dx != 0.0f) {
            const game::CollisionBox b(to.X + box.x, from.Y + box.y, box.width, box.height);
            // The column under the leading edge: with the right edge at 20, a move to the right
            // tests column 2. It is kept for the corner test below.
            leadColumn = dx > 0.0f ? Last(b.x, b.x + b.width) : First(b.x);
            for (int r = -200; r < 300; ++r) {
                if (!Covers(r, b.y, b.y + b.height)) {
                    continue;
                }
                const int tx = Clamp(leadColumn, Columns), ty = Clamp(r, Rows);
                if (!blocks(code(tx, ty), 0, leadColumn)) {
                    continue;
                }
                // The first blocking tile from the top ends the pass, even when its depth is zero
                // and nothing is corrected.
                const fw::Vec2f d = depthAgainst(b, tx, ty);
                if (d.X != 0.0f || d.Y != 0.0f) {
                    result.position.X += d.X;
                    result.hitWall = true;
                    result.wallNormalX = dx > 0.0f ? -1.0f : 1.0f;
                }
                break;
            }
        }
        if (dy != 0.0f) {
            const game::CollisionBox b(from.X + box.x, to.Y + box.y, box.width, box.height);
            leadRow = dy > 0.0f ? Last(b.y, b.y + b.height) : First(b.y);
            for (int c = -200; c < 300; ++c) {
                if (!Covers(c, b.x, b.x + b.width)) {
                    continue;
                }
                const int tx = Clamp(c, Columns), ty = Clamp(leadRow, Rows);
                // Passes the unclamped column, which the level 1 exception needs.
                if (!blocks(code(tx, ty), dy > 0.0f ? 1 : 2, c)) {
                    continue;
                }
                const fw::Vec2f d = depthAgainst(b, tx, ty);
                if (d.X != 0.0f || d.Y != 0.0f) {
                    result.position.Y += d.Y;
                    (dy > 0.0f ? result.landed : result.hitCeiling) = true;
                }
                break;
            }
        }
        // With no hit in either pass, a diagonal move can still end in the tile at its leading
        // corner. This tests the box at its full target, reads the grid without the door lookup,
        // and corrects Y without setting a hit flag. An axis that did not move contributes index
        // 0.
        if (!result.AnyHit()) {
            const int tx = Clamp(leadColumn, Columns), ty = Clamp(leadRow, Rows);
            const int c = Code(tiles, tx, ty);
            if (c == 8 || c == 32) {
                const fw::Vec2f d = depthAgainst(
                    game::CollisionBox(to.X + box.x, to.Y + box.y, box.width, box.height), tx, ty);
                if (d.X != 0.0f || d.Y != 0.0f) {
                    result.position.Y += d.Y;
                }
            }
        }
        return result;
    }

    // Result of the circle test and the solid tile that decided it (-1, -1 when none).
    struct CircleOutcome {
        int result = 0;
        int tileX = -1;
        int tileY = -1;
        // Counts covered tiles whose code lets the circle through, including those visited after
        // the deciding tile.
        int passableVisits = 0;
    };
    static CircleOutcome Circle(std::span<const std::uint8_t> tiles, int kind, fw::Vec2f p, fw::Vec2f previous,
                                float r) {
        CircleOutcome out;
        // Shifts by one grid, then clamps: column -1 becomes 41 and 42 becomes 0, but -50 becomes
        // -8 and is clamped to 0.
        auto wrapClamp = [](int i, int count) { return Clamp(i < 0 ? i + count : (i >= count ? i - count : i), count); };
        for (int row = -60; row < 90; ++row) {
            if (!Covers(row, p.Y - r, p.Y + r)) {
                continue;
            }
            for (int column = -84; column < 126; ++column) {
                if (!Covers(column, p.X - r, p.X + r)) {
                    continue;
                }
                const int tx = wrapClamp(column, Columns), ty = wrapClamp(row, Rows);
                const int c = Code(tiles, tx, ty);
                // Kinds 3 and 4 also pass through codes 8 and 24.
                if (c == 0 || ((kind == 3 || kind == 4) && (c == 8 || c == 24))) {
                    ++out.passableVisits;
                    continue;
                }
                // Nearest point of the tile strictly inside the circle.
                const float nx = std::clamp(p.X, 8.0f * tx, 8.0f * tx + 8.0f);
                const float ny = std::clamp(p.Y, 8.0f * ty, 8.0f * ty + 8.0f);
                // The first solid tile in row order decides; the loop goes on only to finish the
                // count. A tile exactly r away does not touch.
                if (out.result != 0 || !((nx - p.X) * (nx - p.X) + (ny - p.Y) * (ny - p.Y) < r * r)) {
                    continue;
                }
                out.tileX = tx;
                out.tileY = ty;
                out.result = Bounce(tx, ty, p, previous, r);
            }
        }
        return out;
    }

    // Returns 1 or 2, never 0, so Circle can use a nonzero result as its sign that a tile was hit.
    // A previous position of exactly (0, 0) gives 1 without looking at the geometry.
    static int Bounce(int tx, int ty, fw::Vec2f p, fw::Vec2f previous, float r) {
        if (previous.X == 0.0f && previous.Y == 0.0f) {
            return 1;
        }
        // Moves a centre by r along the direction from p to the tile point nearest that centre. If
        // that point is p itself there is no direction, and the centre is returned unmoved.
        auto rim = [&](fw::Vec2f from) {
            const fw::Vec2f n(std::clamp(from.X, 8.0f * tx, 8.0f * tx + 8.0f),
                              std::clamp(from.Y, 8.0f * ty, 8.0f * ty + 8.0f));
            fw::Vec2f d(n.X - p.X, n.Y - p.Y);
            if (d.X != 0.0f || d.Y != 0.0f) {
                d = fw::Vec2f::Normalized(d);
            }
            return fw::Vec2f(from.X + d.X * r, from.Y + d.Y * r);
        };
        const fw::Vec2f p1 = rim(p);
        const fw::Vec2f p2 = rim(previous);
        // Truncates toward zero, so -3 and 3 both fall in cell 0.
        auto cell = [](float v) { return static_cast<long long>(std::trunc(v / 8.0f)); };
        // Columns are compared first, so two points in the same tile give 2.
        if (cell(p1.X) == cell(p2.X)) {
            return 2;
        }
        if (cell(p1.Y) == cell(p2.Y)) {
            return 1;
        }
        // With both cells different, the larger distance of p1 from the previous centre decides: 5
        // in Y against 3 in X gives 2, and a tie gives 1.
        return std::fabs(p1.Y - previous.Y) > std::fabs(p1.X - previous.X) ? 2 : 1;
    }

    // Walks the ray in steps of 1/256 unit; a tile is entered when the walker's tile changes, at
    // the exact distance of the edge it crossed (crossings at one distance: the horizontal edge
    // first). An axis-parallel ray also looks at its own tile at distance 0.
    static game::RayHit Ray(std::span<const std::uint8_t> tiles, fw::Vec2f start, fw::Vec2f end, bool shotsOnly,
                            bool wrap) {
        const double ex = static_cast<double>(end.X) - start.X, ey = static_cast<double>(end.Y) - start.Y;
        const double length = std::sqrt(ex * ex + ey * ey);
        // Written as a negation so that a NaN length is caught too.
        if (!(length > 0.0)) {
            return {-1.0f, 0};
        }
        const double ux = ex / length, uy = ey / length;
        int tx = static_cast<int>(std::floor(start.X / 8.0)), ty = static_cast<int>(std::floor(start.Y / 8.0));
        game::RayHit answer{-1.0f, 0};
        // One tile entered (or looked at again) at distance t through side; true when it decides.
        auto enter = [&](double t, int side) {
            int wx = tx, wy = ty;
            if (wx < 0 || wx >= Columns || wy < 0 || wy >= Rows) {
                // Without wrapping, leaving the grid ends the ray with side 0 at that distance,
                // and this is checked before the ray's length.
                if (!wrap) {
                    answer = {static_cast<float>(t), 0};
                    return true;
                }
                wx = ((wx % Columns) + Columns) % Columns;
                wy = ((wy % Rows) + Rows) % Rows;
            }
            // The tile lies beyond the ray's end: distance -1 says no hit, but the side of the
            // next edge is still reported.
            if (!(t < length)) {
                answer = {-1.0f, side};
                return true;
            }
            const int c = Code(tiles, wx, wy);
            if (shotsOnly ? (c == 16 || c == 32) : c != 0) {
                answer = {static_cast<float>(t), side};
                return true;
            }
            return false;
        };
        const bool onRowEdge = std::floor(start.Y / 8.0) * 8.0 == start.Y;
        if (uy == 0.0 && enter(0.0, 2)) {
            return answer;
        }
        if (ux == 0.0) {
            // A start at Y = 16 belongs to row 2, while a ray going up from there runs through row
            // 1, so row 1 is made the current tile and looked at first.
            if (uy < 0.0 && onRowEdge) {
                --ty;
                if (enter(0.0, 2)) {
                    return answer;
                }
            }
            if (enter(0.0, 1)) {
                return answer;
            }
        }
        const double step = 1.0 / 256.0;
        // The extra 32 units let the walk reach the next edge past the end; a path inside one tile
        // is at most 8 * sqrt(2), about 11.3 units.
        for (double t = step; t < length + 32.0; t += step) {
            const int nx = static_cast<int>(std::floor((start.X + ux * t) / 8.0));
            const int ny = static_cast<int>(std::floor((start.Y + uy * t) / 8.0));
            if (nx == tx && ny == ty) {
                continue;
            }
            // The step only detects the crossing; the distance comes from the edge itself. From X
            // = 5 going straight right into column 1 it is (8 - 5) / 1 = 3. 1e300 stands for an
            // edge not crossed in this step.
            const double crossX = nx != tx ? ((ux > 0 ? 8.0 * nx : 8.0 * tx) - start.X) / ux : 1e300;
            const double crossY = ny != ty ? ((uy > 0 ? 8.0 * ny : 8.0 * ty) - start.Y) / uy : 1e300;
            if (crossY <= crossX) {
                ty = ny;
                if (enter(crossY, 2)) {
                    return answer;
                }
            }
            if (nx != tx) {
                tx = nx;
                if (enter(crossX, 1)) {
                    return answer;
                }
            }
            // Reached with ty unchanged only when the vertical edge was nearer; the row is then
            // entered second, from the new column.
            if (ny != ty) {
                ty = ny;
                if (enter(crossY, 2)) {
                    return answer;
                }
            }
        }
        return {-1.0f, 0};
    }
};

}  // namespace testsupport

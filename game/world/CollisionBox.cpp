/*
 * Does the geometry for hits and movement in a room: box and circle overlap, circles striking
 * tiles and room objects, ground and ledge probes, crawling round corners and ray casts. Much of
 * it reads a grid of tile codes 8 units wide, where 0 is empty, 8 and 32 are solid, and 16 and 24
 * are platforms that some queries let through. The grid queries typically shift a box by an
 * offset, turn its edges into clamped tile ranges and scan those. CircleHitsRoom also changes the
 * room: it can damage room objects, clear their tiles and trigger interactions.
 */
#include "game/world/CollisionBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/math/FloatHash.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SpriteInstance.h"

namespace game {

const CollisionBox CollisionBox::Empty{};

// The radius is that of the largest circle fitting inside the box: a 16 by 10 box gets 5.
CollisionBox::CollisionBox(float x_, float y_, float width_, float height_) noexcept
    : x(x_), y(y_), width(width_), height(height_), radius(std::min(width_, height_) / 2.0f) {}

// The comparisons are strict, so boxes that merely share an edge do not intersect, whereas
// Contains accepts shared edges.
bool CollisionBox::Intersects(const CollisionBox& other) const noexcept {
    return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
}

bool CollisionBox::Contains(const CollisionBox& other) const noexcept {
    return other.x >= x && other.x + other.width <= x + width && other.y >= y && other.y + other.height <= y + height;
}

// Gives, per axis, the shift that would move this box just clear of the other; a zero vector means
// no overlap. With widths 16 and 8 and this centre 10 to the right, X is 12 - 10 = 2; 10 to the
// left gives -2. Equal centres push toward the negative side.
fw::Vec2f CollisionBox::IntersectionDepth(const CollisionBox& other) const noexcept {
    const float halfWidths = width / 2.0f + other.width / 2.0f;
    const float dx = (x + width / 2.0f) - (other.x + other.width / 2.0f);
    if (std::fabs(dx) >= halfWidths) {
        return {};
    }
    const float halfHeights = height / 2.0f + other.height / 2.0f;
    const float dy = (y + height / 2.0f) - (other.y + other.height / 2.0f);
    if (std::fabs(dy) >= halfHeights) {
        return {};
    }
    return {(dx > 0.0f ? halfWidths : -halfWidths) - dx, (dy > 0.0f ? halfHeights : -halfHeights) - dy};
}

bool CollisionBox::IntersectsCircle(float cx, float cy, float r) const noexcept {
    // Takes the box's point nearest the centre and compares squared distances, which avoids a
    // root. The max keeps the limits in order for a negative size, as std::clamp requires.
    const float nearX = std::clamp(cx, x, std::max(x, x + width));
    const float nearY = std::clamp(cy, y, std::max(y, y + height));
    const float ex = nearX - cx;
    const float ey = nearY - cy;
    // A circle that just touches the box is no hit, unlike in CirclesOverlap, where touching
    // counts.
    return ex * ex + ey * ey < r * r;
}

std::int32_t CollisionBox::GetHashCode() const noexcept {
    // XOR ignores order, so boxes holding the same values in swapped places share a hash; an equal
    // hash does not prove equal boxes.
    return fw::HashFloat(x) ^ fw::HashFloat(y) ^ fw::HashFloat(width) ^ fw::HashFloat(height);
}

bool CollisionBox::CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) noexcept {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    const float reach = r1 + r2;
    return dx * dx + dy * dy <= reach * reach;
}

// Views the movement from circle 1, so that circle 2 alone moves by v from offset s, and solves
// for the times at which the centres are exactly reach apart. On a hit, contact is circle 1's
// centre at the chosen time; on a miss it stays zero. Each end position comes before its start in
// the parameters.
bool CollisionBox::SweptCirclesHit(fw::Vec2f& contact, fw::Vec2f end1, fw::Vec2f start1, float r1, fw::Vec2f end2,
                                   fw::Vec2f start2, float r2) noexcept {
    contact = fw::Vec2f::Zero;
    const float reach = r1 + r2;
    const fw::Vec2f s(start2.X - start1.X, start2.Y - start1.Y);
    const fw::Vec2f move1(end1.X - start1.X, end1.Y - start1.Y);
    const fw::Vec2f v((end2.X - start2.X) - move1.X, (end2.Y - start2.Y) - move1.Y);
    const float ss = s.X * s.X + s.Y * s.Y;
    float t = 0.5f;
    // Circles already touching at the start skip the equation and use the middle of the move.
    if (reach * reach < ss) {
        const float a = v.X * v.X + v.Y * v.Y;
        const float b = 2.0f * (v.X * s.X + v.Y * s.Y);
        const float c = ss - reach * reach;
        const float discriminant = b * b - 4.0f * a * c;
        // Written as a negation so that a NaN discriminant counts as a miss too.
        if (!(discriminant >= 0.0f)) {
            return false;
        }
        const float root = std::sqrt(discriminant);
        const float t1 = (-b - root) / (2.0f * a);
        const float t2 = (-b + root) / (2.0f * a);
        // Both crossing times must fall within the move. Circles of radius 1, one at rest and the
        // other going from 4 left to 4 right of it, cross at 0.25 and 0.75, giving 0.5. Without
        // relative movement a is 0 and the quotients are not finite, which is a miss.
        if (!std::isfinite(t1) || !std::isfinite(t2) || t1 < 0.0f || t1 > 1.0f || t2 < 0.0f || t2 > 1.0f) {
            return false;
        }
        t = (t1 + t2) / 2.0f;
    }
    contact = fw::Vec2f(start1.X + move1.X * t, start1.Y + move1.Y * t);
    return true;
}

fw::Vec2f CollisionBox::CircleTileContact(const Room& room, float cx, float cy, float r) noexcept {
    return CircleTileContact(room.TileGrid(), cx, cy, r);
}

fw::Vec2f CollisionBox::CircleTileContact(std::span<const std::uint8_t> tiles, float cx, float cy, float r) noexcept {
    const std::int32_t left = ClampColumn(FloorTile(cx - r));
    // Taking one off the rounded-up edge keeps out a tile that is merely touched: an edge at
    // exactly 16 ends in column 1, not 2.
    const std::int32_t right = ClampColumn(CeilTile(cx + r) - 1);
    const std::int32_t top = ClampRow(FloorTile(cy - r));
    const std::int32_t bottom = ClampRow(CeilTile(cy + r) - 1);
    bool touched = false;
    // Each flag stays true while no touched tile has its centre in that quadrant around the
    // circle. A tile centred exactly in line with the circle clears the quadrants on both sides of
    // that line.
    bool upperRight = true, upperLeft = true, lowerRight = true, lowerLeft = true;
    for (std::int32_t ty = top; ty <= bottom; ++ty) {
        for (std::int32_t tx = left; tx <= right; ++tx) {
            if (TileAt(tiles, tx, ty) == 0 || !TileBox(tx, ty).IntersectsCircle(cx, cy, r)) {
                continue;
            }
            touched = true;
            const float tcx = static_cast<float>(tx) * TileSize + TileSize / 2.0f;
            const float tcy = static_cast<float>(ty) * TileSize + TileSize / 2.0f;
            lowerRight = lowerRight && !(tcx >= cx && tcy >= cy);
            lowerLeft = lowerLeft && !(tcx <= cx && tcy >= cy);
            upperRight = upperRight && !(tcx >= cx && tcy <= cy);
            upperLeft = upperLeft && !(tcx <= cx && tcy <= cy);
        }
    }
    if (!touched) {
        return {cx, cy};
    }
    // Adds up the diagonals of the free quadrants to find the open direction. With tiles below on
    // both sides, the upper two give (0, -2) and the result is the point one radius above the
    // centre. When the diagonals cancel out the centre itself is returned, the same answer as for
    // no contact.
    fw::Vec2f push;
    auto add = [&](bool free, float px, float py) {
        if (free) {
            push.X += px;
            push.Y += py;
        }
    };
    add(upperRight, 1.0f, -1.0f);
    add(upperLeft, -1.0f, -1.0f);
    add(lowerRight, 1.0f, 1.0f);
    add(lowerLeft, -1.0f, 1.0f);
    if (push.X == 0.0f && push.Y == 0.0f) {
        return {cx, cy};
    }
    const fw::Vec2f unit = fw::Vec2f::Normalized(push);
    return {cx + unit.X * r, cy + unit.Y * r};
}

// Picks the bounce axis from where the circle's rim was and where it is now: 2 goes with mainly
// vertical movement, 1 with horizontal. A previous position of exactly (0, 0) is taken as unknown
// and gives 1.
std::int32_t CollisionBox::BounceAxis(std::int64_t tx, std::int64_t ty, fw::Vec2f position,
                                      fw::Vec2f previousPosition, float radius) noexcept {
    if (previousPosition.X == 0.0f && previousPosition.Y == 0.0f) {
        return 1;
    }
    const CollisionBox tile = TileBox(tx, ty);
    auto nearest = [&](fw::Vec2f p) {
        return fw::Vec2f(std::clamp(p.X, tile.x, tile.Right()), std::clamp(p.Y, tile.y, tile.Bottom()));
    };
    // Both rims are taken toward the tile as seen from the current centre.
    auto rim = [&](fw::Vec2f from, fw::Vec2f toward) {
        fw::Vec2f direction(toward.X - position.X, toward.Y - position.Y);
        // A centre inside the tile is its own nearest point and leaves no direction to normalise;
        // the rim is then the given centre itself.
        if (direction.X != 0.0f || direction.Y != 0.0f) {
            direction = fw::Vec2f::Normalized(direction);
        }
        return fw::Vec2f(from.X + direction.X * radius, from.Y + direction.Y * radius);
    };
    const fw::Vec2f p1 = rim(position, nearest(position));
    const fw::Vec2f p2 = rim(previousPosition, nearest(previousPosition));
    const std::int64_t c1x = fw::TruncateTo<std::int64_t>(p1.X / TileSize);
    const std::int64_t c1y = fw::TruncateTo<std::int64_t>(p1.Y / TileSize);
    const std::int64_t c2x = fw::TruncateTo<std::int64_t>(p2.X / TileSize);
    const std::int64_t c2y = fw::TruncateTo<std::int64_t>(p2.Y / TileSize);
    // The column is compared before the row, so rims that share one tile give 2.
    if (c1x == c2x) {
        return 2;
    }
    if (c1y == c2y) {
        return 1;
    }
    // With neither shared, the longer part of the way from the previous centre to the current rim
    // decides, and a tie gives 1.
    return std::fabs(p1.Y - previousPosition.Y) > std::fabs(p1.X - previousPosition.X) ? 2 : 1;
}

namespace {

// A cell is 16 units, two tiles each way, so 21 by 15 cells span 336 by 240 units.
constexpr std::int32_t CellColumns = 21;
constexpr std::int32_t CellRows = 15;
constexpr float CellSize = 16.0f;
// Sparks of a struck room object, on the world effect layer.
constexpr std::int32_t DecorSparkEffect = 120;
constexpr float DecorSparkScale = 0.5f;
// Interactive objects are met as circles of this radius.
constexpr float ObjectRadius = 13.0f;

// Returns a borrowed pointer, null for a cell outside the grid, past the end of the list or
// without a sprite. Cells are stored row by row.
const SpriteInstance* SpriteAt(std::span<const std::shared_ptr<SpriteInstance>> cellSprites, std::int32_t c,
                               std::int32_t r) noexcept {
    if (c < 0 || r < 0 || c >= CellColumns || r >= CellRows) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(c + CellColumns * r);
    return index < cellSprites.size() ? cellSprites[index].get() : nullptr;
}

// Calls visit(c, r) for every cell of the piece that the sprite of cell (cellX, cellY) belongs to,
// inside the grid, whose sprite shares that piece's animation; centre is the piece's centre in units.
template <typename Visit>
void ForEachPieceCell(std::span<const std::shared_ptr<SpriteInstance>> cellSprites, std::int32_t cellX,
                      std::int32_t cellY, const SpriteAnimation& animation, const fw::IntRect& piece, Visit&& visit) {
    // The piece's rectangle is counted in cells relative to the given cell: (-1, 0, 2, 1) seen
    // from cell (5, 3) covers columns 4 and 5 of row 3.
    for (std::int32_t r = cellY + piece.Y; r < cellY + piece.Y + piece.Height; ++r) {
        for (std::int32_t c = cellX + piece.X; c < cellX + piece.X + piece.Width; ++c) {
            const SpriteInstance* sprite = SpriteAt(cellSprites, c, r);
            // The shared animation object identifies the piece, so another sprite standing inside
            // the rectangle is skipped.
            if (sprite != nullptr && sprite->Animation().get() == &animation) {
                visit(c, r);
            }
        }
    }
}

fw::Vec2f PieceCentre(std::int32_t cellX, std::int32_t cellY, const fw::IntRect& piece) noexcept {
    // The piece (-1, 0, 2, 1) at cell (5, 3) has its centre at (80, 56).
    return {(static_cast<float>(cellX + piece.X) + static_cast<float>(piece.Width) * 0.5f) * CellSize,
            (static_cast<float>(cellY + piece.Y) + static_cast<float>(piece.Height) * 0.5f) * CellSize};
}

// A passable tile under a circle: a room object there that reacts to touch feels the contact.
void TouchDecorAtTile(std::int32_t tx, std::int32_t ty, std::int32_t kind,
                      std::span<const std::shared_ptr<SpriteInstance>> cellSprites) {
    // Two tiles make a cell in each direction: tiles 10 and 11 are both cell 5.
    const std::int32_t cellX = tx / 2;
    const std::int32_t cellY = ty / 2;
    const SpriteInstance* sprite = SpriteAt(cellSprites, cellX, cellY);
    if (sprite == nullptr || !sprite->Animation() || !sprite->Animation()->ReactsToTouch()) {
        return;
    }
    SpriteAnimation& animation = *sprite->Animation();
    const fw::IntRect piece = sprite->Bounds();
    const fw::Vec2f centre = PieceCentre(cellX, cellY, piece);
    // React runs once per matching cell, each time with the same kind and centre, so a larger
    // piece gets more calls for a single touch.
    ForEachPieceCell(cellSprites, cellX, cellY, animation, piece,
                     [&](std::int32_t, std::int32_t) { animation.React(kind, centre.X, centre.Y); });
}

void SetTileCode(std::span<std::uint8_t> tiles, std::int32_t tx, std::int32_t ty, std::uint8_t code) noexcept {
    const auto index = static_cast<std::size_t>(tx + CollisionBox::Columns * ty);
    // The column is checked by itself because a tx just past the right edge would otherwise index
    // the first tile of the next row.
    if (tx >= 0 && ty >= 0 && tx < CollisionBox::Columns && ty < CollisionBox::Rows && index < tiles.size()) {
        tiles[index] = code;
    }
}

}  // namespace

// Lets the room object over one tile react, take damage and, if that destroys it, open up its
// tiles. The whole piece is walked, so damage is offered once for each of its cells for as long as
// the shared animation is alive.
void CollisionBox::HitDecorAtTile(std::int32_t tx, std::int32_t ty, std::int32_t hitterId, std::int32_t kind,
                                  float damage, fw::Vec2f velocity, fw::Vec2f position, std::span<std::uint8_t> tiles,
                                  std::span<const std::shared_ptr<SpriteInstance>> cellSprites) {
    const std::int32_t cellX = tx / 2;
    const std::int32_t cellY = ty / 2;
    const SpriteInstance* sprite = SpriteAt(cellSprites, cellX, cellY);
    if (sprite == nullptr || !sprite->Animation()) {
        return;
    }
    // Held here: freeing a cell must not drop the last owner of the piece being walked.
    const std::shared_ptr<SpriteAnimation> animation = sprite->Animation();
    const fw::IntRect piece = sprite->Bounds();
    const fw::Vec2f centre = PieceCentre(cellX, cellY, piece);
    bool hitSomething = false;
    bool destroyed = false;
    ForEachPieceCell(cellSprites, cellX, cellY, *animation, piece, [&](std::int32_t, std::int32_t) {
        if (animation->ReactsToTouch()) {
            animation->React(kind, centre.X, centre.Y);
        }
        // Asked again at each cell, since an earlier one in this walk may just have destroyed the
        // shared animation.
        if (!animation->IsAlive()) {
            return;
        }
        // A live object counts as hit even when damage is 0, so the sparks below still appear.
        hitSomething = true;
        if (damage > 0.0f &&
            animation->ApplyDamage(damage, hitterId, kind == SpriteAnimation::ReactContinuousHit, centre.X,
                                   centre.Y)) {
            destroyed = true;
        }
    });
    // The pieces share one animation, so the hit that destroys it is seen by one cell only: every cell
    // of the piece gives its tiles up, not just that one.
    if (destroyed && animation->SolidUntilDestroyed()) {
        ForEachPieceCell(cellSprites, cellX, cellY, *animation, piece, [&](std::int32_t c, std::int32_t r) {
            for (const std::int32_t dy : {0, 1}) {
                // Clears the four tiles under the cell: cell (5, 3) owns tiles 10 and 11 of rows 6
                // and 7.
                for (const std::int32_t dx : {0, 1}) {
                    SetTileCode(tiles, 2 * c + dx, 2 * r + dy, 0);
                }
            }
        });
    }
    if (hitSomething && (kind == 0 || kind == 2)) {
        // Sparks follow the hitter's velocity, turned by a random amount scaled to 22.5 degrees.
        const float angle = MathUtil::Atan2(velocity.Y, velocity.X) +
                            RandomSource::Instance().NextFloat() * std::numbers::pi_v<float> / 8.0f;
        EffectsManager::Instance()
            .Layer(1)
            .Spawn(DecorSparkEffect, position, angle, 0.0f, 0, false, 0)
            .scale = DecorSparkScale;
    }
}

// Runs the circle against the tiles first and the interactive objects after, and returns the tile
// result alone. The hit callback writes to the same grid that is being tested, so a destroyed
// object's tiles are already open when the interactive objects get their turn.
std::int32_t CollisionBox::CircleHitsRoom(Room& room, std::int32_t kind, std::int32_t hitterId,
                                          fw::Vec2f position, fw::Vec2f previousPosition, float radius,
                                          fw::Vec2f velocity, float damage) {
    const std::span<const std::shared_ptr<SpriteInstance>> sprites = room.CellSprites();
    const std::span<std::uint8_t> tiles = room.TileGrid();
    const std::int32_t result = CircleHitsTiles(
        tiles, kind, position, previousPosition, radius,
        [&](std::int32_t tx, std::int32_t ty) { TouchDecorAtTile(tx, ty, kind, sprites); },
        [&](std::int32_t tx, std::int32_t ty) {
            HitDecorAtTile(tx, ty, hitterId, kind, damage, velocity, position, tiles, sprites);
        });
    if (!room.objects) {
        return result;
    }
    for (const std::unique_ptr<InteractiveObject>& object : *room.objects) {
        if (!object || !object->IsActiveState()) {
            continue;
        }
        // Kinds other than 0 need the circle to overlap the object. Kind 1 stops at the first
        // object that handles it, while the others carry on and may reach several. Kind 0 makes no
        // distance test here: it goes by the object being selected and stops at the first that
        // responds.
        if (kind != 0) {
            const fw::Vec2f at = object->Position();
            if (CirclesOverlap(position.X, position.Y, radius, at.X, at.Y, ObjectRadius) &&
                object->HandleInteraction(kind, velocity) && kind == 1) {
                break;
            }
        } else if ((object->IsAvailableIn(&room) || object->IsPresentOrPending()) && object->IsSelected() &&
                   object->HandleInteraction(0, velocity)) {
            break;
        }
    }
    return result;
}

// Decides whether one tile stops a sweep. Codes 8 and 32 stop it in each direction; for platforms,
// 16 and 24, it depends on the pass and the mode; other codes stop nothing.
bool CollisionBox::SweepBlocks(std::uint8_t code, Pass pass, std::int32_t mode, std::int64_t column,
                               std::int32_t level) noexcept {
    if (code == 8 || code == 32) {
        return true;
    }
    if (code != 16 && code != 24) {
        return false;
    }
    // On the base level the platforms standing beyond the side edges let walkers through.
    if (code == 16 && (column < 0 || column >= Columns) && level == 1) {
        return false;
    }
    // Platforms ordinarily hold just what comes down on them. SweepPlatformsSolid makes them block
    // sideways and upward as well, and SweepDropThrough stops them holding at all.
    switch (pass) {
    case Pass::Horizontal:
    case Pass::Up:
        return mode == SweepPlatformsSolid;
    case Pass::Down:
        return mode != SweepDropThrough;
    }
    return false;
}

SweepResult CollisionBox::SweepAgainstRoom(const CollisionBox& box, fw::Vec2f newPosition, fw::Vec2f oldPosition,
                                           std::span<const std::uint8_t> tiles, std::int32_t mode) {
    // Doors matter in the walking mode alone. The pointer is null in other modes or without a
    // current room, and the callback then reports no door.
    const Room* doorRoom = mode == SweepWalkWithDoors ? Floor::Instance().CurrentRoom() : nullptr;
    return SweepAgainstTiles(box, newPosition, oldPosition, tiles, mode, PlayerProfile::Instance().GameMode,
                             [doorRoom](std::int32_t tx, std::int32_t ty) {
                                 return doorRoom != nullptr && doorRoom->AnyDoorOccupiesTile(tx, ty);
                             });
}

// Searches downward from the row holding the box's bottom edge for the first tile that is not
// empty. The result has a fixed 24 on top of 8 per row: ground two rows under the starting row
// gives 40.
float CollisionBox::DistanceToGround(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                                     bool skipPlatforms) noexcept {
    const CollisionBox moved(box.x + offset.X, box.y + offset.Y, box.width, box.height);
    const std::int64_t leftTile = FloorTile(moved.x);
    const std::int64_t rightTile = CeilTile(moved.Right()) - 1;
    const std::int32_t start = ClampRow(CeilTile(moved.Bottom()) - 1);
    if (leftTile <= rightTile) {
        const std::int32_t left = ClampColumn(leftTile);
        const std::int32_t right = ClampColumn(rightTile);
        for (std::int32_t r = start; r < Rows; ++r) {
            for (std::int32_t c = left; c <= right; ++c) {
                const std::uint8_t code = TileAt(tiles, c, r);
                if (code == 0) {
                    continue;
                }
                // Just one row with a platform is passed: the flag is cleared and the rest of that
                // row skipped, so the next platform counts as ground. A solid tile further left in
                // the row would already have ended the search.
                if (skipPlatforms && (code == 16 || code == 24)) {
                    skipPlatforms = false;
                    break;
                }
                const float distance = static_cast<float>(8 * (r - start) + 24);
                // A bottom edge above the grid starts from row 0, so the missing height is added
                // back: a bottom at -10 with ground in row 5 gives 64 + 10 = 74.
                return moved.Bottom() < 0.0f ? distance - moved.Bottom() : distance;
            }
        }
    }
    // Reached when there is no ground below or the column range is empty; the result is then a
    // fixed distance.
    return start == 0 ? 264.0f : 256.0f;
}

// Tells whether the tile just under the box's leading edge, or under its middle when directionX is
// 0, is open. Platforms count as open. nudge is set to 0 before either answer, so it does not keep
// an old value.
bool CollisionBox::ProbeLedge(const CollisionBox& box, fw::Vec2f offset, float directionX,
                              std::span<const std::uint8_t> tiles, float& nudge) noexcept {
    const CollisionBox moved(box.x + offset.X, box.y + offset.Y, box.width, box.height);
    const std::int32_t column = ClampColumn(directionX > 0.0f   ? CeilTile(moved.Right()) - 1
                                            : directionX < 0.0f ? FloorTile(moved.x)
                                                                : FloorTile(moved.x + moved.width / 2.0f));
    // Nothing is taken off here, unlike for the overlap ranges: a bottom edge at 16 gives row 2,
    // the row underneath.
    const std::int32_t row = ClampRow(CeilTile(moved.Bottom()));
    nudge = 0.0f;
    const std::uint8_t probe = TileAt(tiles, column, row);
    if (probe != 0 && probe != 16 && probe != 24) {
        return false;
    }
    auto solid = [&](std::int32_t c) {
        const std::uint8_t code = TileAt(tiles, c, row);
        return code == 8 || code == 32;
    };
    // Looks for solid ground still under the box, left before right. With a direction the probed
    // column is already the outermost one and known not to be solid, so nudge can change for a
    // directionX of 0 alone.
    if (directionX <= 0.0f) {
        for (std::int32_t c = column, last = ClampColumn(FloorTile(moved.x)); c >= last; --c) {
            if (solid(c)) {
                // The shift that brings the left edge to the solid tile's right side: a box from
                // 20 to 36 over solid column 2 gets 4. The search to the right gives a negative
                // shift in the same way.
                nudge = 8.0f * static_cast<float>(c) + 8.0f - moved.x;
                break;
            }
        }
    }
    if (directionX >= 0.0f && nudge == 0.0f) {
        for (std::int32_t c = column, last = ClampColumn(CeilTile(moved.Right()) - 1); c <= last; ++c) {
            if (solid(c)) {
                nudge = 8.0f * static_cast<float>(c) - moved.Right();
                break;
            }
        }
    }
    return true;
}

// Any tile that is not empty counts as an overlap, platforms included. With checkLedge, a single
// open tile beneath the box's lowest row also returns true, and the result does not tell the two
// cases apart.
bool CollisionBox::OverlapsSolidOrLedge(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                                        bool checkLedge) noexcept {
    const CollisionBox moved(box.x + offset.X, box.y + offset.Y, box.width, box.height);
    const std::int32_t left = ClampColumn(FloorTile(moved.x));
    const std::int32_t right = ClampColumn(CeilTile(moved.Right()) - 1);
    const std::int32_t top = ClampRow(FloorTile(moved.y));
    const std::int32_t bottom = ClampRow(CeilTile(moved.Bottom()) - 1);
    const std::int32_t below = ClampRow(bottom + 1);
    for (std::int32_t r = top; r <= bottom; ++r) {
        for (std::int32_t c = left; c <= right; ++c) {
            if (TileAt(tiles, c, r) != 0) {
                return true;
            }
            if (checkLedge && r == bottom && TileAt(tiles, c, below) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Climbs the middle column from the bottom to the first empty tile and returns that tile's lower
// edge, the top of the filled stack. If row 27 is the first empty one the answer is 224; an empty
// bottom row and a full column both give 8 * Rows.
std::int32_t CollisionBox::GroundTopAtCentre(std::span<const std::uint8_t> tiles) noexcept {
    for (std::int32_t r = Rows - 1; r >= 0; --r) {
        if (TileAt(tiles, Columns / 2, r) == 0) {
            return 8 * (r + 1);
        }
    }
    return 8 * Rows;
}

namespace {

// The tiles a placed box covers, plus the tile under its centre. SpanOf clamps all six values to
// the grid.
struct TileSpan {
    std::int32_t left, right, top, bottom, centreColumn, centreRow;
};

TileSpan SpanOf(const CollisionBox& placed) noexcept {
    const fw::Vec2f centre = placed.Centre();
    return {CollisionBox::ClampColumn(CollisionBox::FloorTile(placed.x)),
            CollisionBox::ClampColumn(CollisionBox::CeilTile(placed.Right()) - 1),
            CollisionBox::ClampRow(CollisionBox::FloorTile(placed.y)),
            CollisionBox::ClampRow(CollisionBox::CeilTile(placed.Bottom()) - 1),
            CollisionBox::ClampColumn(fw::TruncateTo<std::int64_t>(centre.X / CollisionBox::TileSize)),
            CollisionBox::ClampRow(fw::TruncateTo<std::int64_t>(centre.Y / CollisionBox::TileSize))};
}

}  // namespace

// side tells where the surface lies from the crawler: 1 above, 2 right, 3 below, 4 left. While the
// tile beside the box's centre is still filled nothing changes; once it is open, position,
// direction and side switch together to the adjoining face. Other side values do nothing.
void CollisionBox::CrawlAroundCorner(fw::Vec2f& position, fw::Vec2f& direction, const CollisionBox& box,
                                     std::span<const std::uint8_t> tiles, std::int32_t& side) noexcept {
    const TileSpan s = SpanOf(CollisionBox(position.X + box.x, position.Y + box.y, box.width, box.height));
    const float columnLeft = 8.0f * static_cast<float>(s.centreColumn);
    const float rowTop = 8.0f * static_cast<float>(s.centreRow);
    if (side == 1 || side == 3) {
        if (TileAt(tiles, s.centreColumn, side == 1 ? s.top - 1 : s.bottom + 1) != 0) {
            return;
        }
        // Crawling right along a floor, side 3, and past its end moves the box down by half its
        // height, turns direction to (0, 1) and sets side 4, since the floor's end face is now on
        // the left.
        position.Y += side == 1 ? -box.height / 2.0f : box.height / 2.0f;
        const float along = side == 1 ? -1.0f : 1.0f;
        if (direction.X > 0.0f) {
            side = 4;
            position.X = columnLeft - box.x;
        } else {
            side = 2;
            // Lines the right edge up with the centre column's right side, provided box.x is minus
            // half the width. The left-hand case works from box.x itself.
            position.X = columnLeft + 8.0f - box.width / 2.0f;
        }
        direction = fw::Vec2f(0.0f, along);
    } else if (side == 2 || side == 4) {
        if (TileAt(tiles, side == 2 ? s.right + 1 : s.left - 1, s.centreRow) != 0) {
            return;
        }
        position.X += side == 2 ? box.width / 2.0f : -box.width / 2.0f;
        const float along = side == 2 ? 1.0f : -1.0f;
        // Moving down past the end of a wall leads underneath it, so the surface is then above,
        // side 1; moving up leads on top of it, side 3.
        if (direction.Y > 0.0f) {
            side = 1;
            position.Y = rowTop - box.y;
        } else {
            side = 3;
            position.Y = rowTop + 8.0f - box.height / 2.0f;
        }
        direction = fw::Vec2f(along, 0.0f);
    }
}

// Tests the tiles beside both ends of the box, so it turns true as soon as one end hangs over,
// while CrawlAroundCorner waits for the centre. Sides are numbered as there.
bool CollisionBox::SurfaceEnds(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                               std::int32_t side) noexcept {
    const TileSpan s = SpanOf(CollisionBox(box.x + offset.X, box.y + offset.Y, box.width, box.height));
    auto open = [&](std::int32_t c, std::int32_t r) { return TileAt(tiles, c, r) == 0; };
    switch (side) {
    case 1:
        return open(s.left, s.top - 1) || open(s.right, s.top - 1);
    case 2:
        return open(s.right + 1, s.bottom) || open(s.right + 1, s.top);
    case 3:
        return open(s.left, s.bottom + 1) || open(s.right, s.bottom + 1);
    case 4:
        return open(s.left - 1, s.bottom) || open(s.left - 1, s.top);
    default:
        return false;
    }
}

// Returns the side number used by CrawlAroundCorner, or 0 for no surface. The box is widened by
// 1.5 each way, so a right edge at 31 reaches the tile starting at 32. Only tiles level with the
// centre are tested, in the order right, left, above, below, and the first one found wins.
std::int32_t CollisionBox::FindAdjacentSurface(const CollisionBox& box, fw::Vec2f offset,
                                               std::span<const std::uint8_t> tiles, bool verticalOnly) noexcept {
    const TileSpan s = SpanOf(
        CollisionBox(box.x + offset.X - 1.5f, box.y + offset.Y - 1.5f, box.width + 3.0f, box.height + 3.0f));
    if (!verticalOnly) {
        if (TileAt(tiles, s.right, s.centreRow) != 0) {
            return 2;
        }
        if (TileAt(tiles, s.left, s.centreRow) != 0) {
            return 4;
        }
    }
    if (TileAt(tiles, s.centreColumn, s.top) != 0) {
        return 1;
    }
    if (TileAt(tiles, s.centreColumn, s.bottom) != 0) {
        return 3;
    }
    return 0;
}

// Drops a perpendicular from p onto the endless line through a and b. foot is set even when the
// result is false: for a (0, 0), b (10, 0) and p (12, 5) it is (12, 0), beyond b. A segment of no
// length gives a and false.
bool CollisionBox::ProjectOntoSegment(fw::Vec2f& foot, fw::Vec2f a, fw::Vec2f b, fw::Vec2f p) noexcept {
    const float abx = b.X - a.X;
    const float aby = b.Y - a.Y;
    const float lengthSquared = abx * abx + aby * aby;
    foot = a;
    if (lengthSquared == 0.0f) {
        return false;
    }
    const float t = ((p.X - a.X) * abx + (p.Y - a.Y) * aby) / lengthSquared;
    foot = fw::Vec2f(a.X + abx * t, a.Y + aby * t);
    return foot.X >= std::min(a.X, b.X) && foot.X <= std::max(a.X, b.X) && foot.Y >= std::min(a.Y, b.Y) &&
           foot.Y <= std::max(a.Y, b.Y);
}

float CollisionBox::DistanceToSegment(fw::Vec2f a, fw::Vec2f b, fw::Vec2f p) noexcept {
    const float abx = b.X - a.X;
    const float aby = b.Y - a.Y;
    const float lengthSquared = abx * abx + aby * aby;
    if (lengthSquared == 0.0f) {
        return fw::Vec2f::Distance(a, p);
    }
    // Clamping holds the nearest point between the segment's ends, unlike in ProjectOntoSegment.
    // For a (0, 0), b (10, 0) and p (12, 5) it is b, about 5.39 away.
    const float t = std::clamp(((p.X - a.X) * abx + (p.Y - a.Y) * aby) / lengthSquared, 0.0f, 1.0f);
    return fw::Vec2f::Distance(fw::Vec2f(a.X + abx * t, a.Y + aby * t), p);
}

// Walks the grid along the ray, going each time to whichever column or row border comes next.
// Returns the distance in units and the border crossed, 1 for a column and 2 for a row. A distance
// of -1 means no hit; side 0 with a real distance means the ray left the grid.
RayHit CollisionBox::RaycastTiles(std::span<const std::uint8_t> tiles, fw::Vec2f start, fw::Vec2f end,
                                  bool shotsOnly, bool wrap) noexcept {
    const fw::Vec2f difference(end.X - start.X, end.Y - start.Y);
    const float length = difference.Length();
    // Rejects a ray of no length as well as NaN and infinity, which would spoil the division
    // below.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return {-1.0f, 0};
    }
    const fw::Vec2f dir(difference.X / length, difference.Y / length);
    const float sx = start.X / TileSize;
    const float sy = start.Y / TileSize;
    // A start off the grid begins in the border tile nearest to it; its first crossing is never
    // behind the start.
    std::int64_t tx = ClampColumn(fw::TruncateTo<std::int64_t>(sx));
    std::int64_t ty = ClampRow(fw::TruncateTo<std::int64_t>(sy));
    auto axis = [](float component, float from, std::int64_t tile, std::int64_t& step, float& tMax, float& tDelta) {
        // Distances along the ray are kept in tiles until the return multiplies by 8. tDelta is
        // the stretch between two borders of one axis and tMax the stretch to the next one: with a
        // component of 0.6 and a start at x 12, in tile 1, they are about 1.67 and 0.83.
        tDelta = std::fabs(1.0f / component);
        if (component < 0.0f) {
            step = -1;
            tMax = (from - static_cast<float>(tile)) * tDelta;
        } else if (component > 0.0f) {
            step = 1;
            tMax = (static_cast<float>(tile) + 1.0f - from) * tDelta;
        } else {
            // An axis the ray does not move along gets one pass at distance 0, which tests the
            // tile the ray is in; its infinite tDelta then keeps it from being chosen again.
            step = 0;
            tMax = 0.0f;
        }
        tMax = std::max(tMax, 0.0f);
    };
    std::int64_t stepX = 0, stepY = 0;
    float tMaxX = 0.0f, tMaxY = 0.0f, tDeltaX = 0.0f, tDeltaY = 0.0f;
    axis(dir.X, sx, tx, stepX, tMaxX, tDeltaX);
    axis(dir.Y, sy, ty, stepY, tMaxY, tDeltaY);
    while (true) {
        float t = 0.0f;
        std::int32_t side = 0;
        if (tMaxX < tMaxY) {
            tx += stepX;
            t = tMaxX;
            tMaxX += tDeltaX;
            side = 1;
            if (stepX != 0 && !(tMaxX > t)) {
                // So long a ray that the float distance no longer grows: it hits nothing more.
                return {-1.0f, side};
            }
        } else {
            ty += stepY;
            t = tMaxY;
            tMaxY += tDeltaY;
            side = 2;
            if (stepY != 0 && !(tMaxY > t)) {
                return {-1.0f, side};
            }
        }
        // Comes before the length check, so without wrap the distance to the grid's edge can
        // exceed the ray's own length. With wrap the tile moves to the opposite border while the
        // distance runs on.
        if (tx < 0 || tx >= Columns || ty < 0 || ty >= Rows) {
            if (!wrap) {
                return {8.0f * t, 0};
            }
            tx += tx < 0 ? Columns : (tx >= Columns ? -Columns : 0);
            ty += ty < 0 ? Rows : (ty >= Rows ? -Rows : 0);
        }
        // A border at or past the end point is out of the ray's reach.
        if (!(8.0f * t < length)) {
            return {-1.0f, side};
        }
        const std::uint8_t code = TileAt(tiles, tx, ty);
        // With shotsOnly, codes 8 and 24 do not stop the ray, though other queries treat them as
        // solid or platform; without it anything but an empty tile does.
        if (shotsOnly ? (code == 16 || code == 32) : code != 0) {
            return {8.0f * t, side};
        }
    }
}

}  // namespace game

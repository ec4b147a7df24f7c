#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/base/FloatConvert.h"
#include "framework/math/Vec2f.h"

namespace game {

class Room;
class SpriteInstance;

// What a box sweep against the room did: the corrected position and which sides stopped it.
struct SweepResult {
    fw::Vec2f position;
    bool hitWall = false;
    bool landed = false;
    bool hitCeiling = false;
    // -1 when a wall stopped rightward motion, +1 when it stopped leftward motion.
    float wallNormalX = 0.0f;

    bool AnyHit() const noexcept { return hitWall || landed || hitCeiling; }
};

// A tile ray's answer: the distance of the hit (-1 for none) and the tile side it entered through
// (1 vertical, 2 horizontal, 0 when it left the grid or was empty).
struct RayHit {
    float distance = -1.0f;
    std::int32_t side = 0;

    bool operator==(const RayHit&) const = default;
};

// How a box sweep treats platforms (codes 16 and 24) and doors.
enum SweepMode : std::int32_t {
    SweepWalk = 0,
    SweepDropThrough = 1,
    SweepPlatformsSolid = 2,
    // Walk, with the current room's doors as walls.
    SweepWalkWithDoors = 3,
};

// The axis-aligned box of the game world and the helpers with which moving things meet a room's
// 42x30 grid of 8-unit tiles (index x + 42 * y; codes 0 empty, 8 solid for walkers only, 16 and 24
// platforms, 32 solid). No helper reads outside the grid: a tile that no clamping rule covers
// (probes one tile past the border, a ray's wrapped tile) reads as empty.
class CollisionBox {
public:
    static constexpr std::int32_t Columns = 42;
    static constexpr std::int32_t Rows = 30;
    static constexpr std::int32_t TileCount = Columns * Rows;
    static constexpr float TileSize = 8.0f;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float radius = 0.0f;

    static const CollisionBox Empty;

    constexpr CollisionBox() noexcept = default;
    // radius is half the smaller side (a NaN width gives a NaN radius).
    CollisionBox(float x, float y, float width, float height) noexcept;

    float Left() const noexcept { return x; }
    float Right() const noexcept { return x + width; }
    float Top() const noexcept { return y; }
    float Bottom() const noexcept { return y + height; }
    fw::Vec2f Centre() const noexcept { return {x + width / 2.0f, y + height / 2.0f}; }
    fw::Vec2f Position() const noexcept { return {x, y}; }
    float Radius() const noexcept { return radius; }

    // Touching edges do not intersect.
    bool Intersects(const CollisionBox& other) const noexcept;
    bool Contains(const CollisionBox& other) const noexcept;
    // What, added to this box, separates it from other; zero when they do not overlap.
    fw::Vec2f IntersectionDepth(const CollisionBox& other) const noexcept;
    // The nearest point of the box lies strictly closer than r.
    bool IntersectsCircle(float cx, float cy, float r) const noexcept;

    // The radius takes no part in equality.
    bool Equals(const CollisionBox& other) const noexcept { return *this == other; }
    bool operator==(const CollisionBox& other) const noexcept {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    std::int32_t GetHashCode() const noexcept;

    // Touching circles overlap.
    static bool CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) noexcept;
    // Two circles moving during one step; contact is where circle 1 stands at the midpoint of the
    // contact interval (t = 0.5 when they start overlapped).
    static bool SweptCirclesHit(fw::Vec2f& contact, fw::Vec2f end1, fw::Vec2f start1, float r1, fw::Vec2f end2,
                                fw::Vec2f start2, float r2) noexcept;
    // The centre pushed out of the solid tiles it touches, by r along the free diagonals.
    static fw::Vec2f CircleTileContact(const Room& room, float cx, float cy, float r) noexcept;
    static fw::Vec2f CircleTileContact(std::span<const std::uint8_t> tiles, float cx, float cy, float r) noexcept;

    // The shared hit test of projectiles, weapons, effects and player attacks against the room: 0 no
    // solid tile touched, 1 reverse the horizontal velocity, 2 the vertical one. Kinds 3 and 4 (shots)
    // pass codes 8 and 24. Rows and columns off the grid wrap once. Room objects on the tiles under
    // the circle react (and the one on the deciding solid tile is struck), then the room's
    // interactive objects met by the circle (kind 0: the selected one) handle the contact; a consumed
    // strike (kind 1) or use (kind 0) ends that walk.
    static std::int32_t CircleHitsRoom(Room& room, std::int32_t kind, std::int32_t hitterId, fw::Vec2f position,
                                       fw::Vec2f previousPosition, float radius, fw::Vec2f velocity, float damage);
    // A solid tile under a circle: the room object on it reacts and, while alive, takes the damage
    // (kind 4 as a continuous hit); a destroyed object that held its tiles solid frees them. Kinds 0
    // and 2 strike sparks at position when they met a live object.
    static void HitDecorAtTile(std::int32_t tx, std::int32_t ty, std::int32_t hitterId, std::int32_t kind,
                               float damage, fw::Vec2f velocity, fw::Vec2f position, std::span<std::uint8_t> tiles,
                               std::span<const std::shared_ptr<SpriteInstance>> cellSprites);
    // The tile scan of CircleHitsRoom: onPassable(tx, ty) for every passable tile under the circle,
    // onSolid(tx, ty) for the solid tile that decides the result.
    template <typename OnPassable, typename OnSolid>
    static std::int32_t CircleHitsTiles(std::span<const std::uint8_t> tiles, std::int32_t kind, fw::Vec2f position,
                                        fw::Vec2f previousPosition, float radius, OnPassable&& onPassable,
                                        OnSolid&& onSolid);

    // Moves box (relative to the position) from oldPosition to newPosition one axis at a time; mode
    // 3 treats the doors of the floor's current room as walls. Callers split motions into steps of
    // less than a tile.
    static SweepResult SweepAgainstRoom(const CollisionBox& box, fw::Vec2f newPosition, fw::Vec2f oldPosition,
                                        std::span<const std::uint8_t> tiles, std::int32_t mode);
    // The same sweep with the level and the door test given: doorAt(tx, ty) answers whether a door
    // occupies a tile (asked in mode 3 only).
    template <typename DoorTest>
    static SweepResult SweepAgainstTiles(const CollisionBox& box, fw::Vec2f newPosition, fw::Vec2f oldPosition,
                                         std::span<const std::uint8_t> tiles, std::int32_t mode, std::int32_t level,
                                         DoorTest&& doorAt);

    // Coarse height above the ground below the box: 32 standing on a solid row, 256 (264 from row 0)
    // with nothing below; skipPlatforms passes through the first platform row only.
    static float DistanceToGround(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                                  bool skipPlatforms) noexcept;
    static bool ProbeLedge(const CollisionBox& box, fw::Vec2f offset, float directionX,
                           std::span<const std::uint8_t> tiles, float& nudge) noexcept;
    static bool OverlapsSolidOrLedge(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                                     bool checkLedge) noexcept;
    static std::int32_t GroundTopAtCentre(std::span<const std::uint8_t> tiles) noexcept;

    // Wall crawling. Sides: 1 surface above, 2 to the right, 3 below, 4 to the left.
    static void CrawlAroundCorner(fw::Vec2f& position, fw::Vec2f& direction, const CollisionBox& box,
                                  std::span<const std::uint8_t> tiles, std::int32_t& side) noexcept;
    static bool SurfaceEnds(const CollisionBox& box, fw::Vec2f offset, std::span<const std::uint8_t> tiles,
                            std::int32_t side) noexcept;
    static std::int32_t FindAdjacentSurface(const CollisionBox& box, fw::Vec2f offset,
                                            std::span<const std::uint8_t> tiles, bool verticalOnly) noexcept;

    // The foot of p on the line through a and b; true when it lies within the segment's bounding
    // box. A zero-length segment has no line: foot = a, false.
    static bool ProjectOntoSegment(fw::Vec2f& foot, fw::Vec2f a, fw::Vec2f b, fw::Vec2f p) noexcept;
    static float DistanceToSegment(fw::Vec2f a, fw::Vec2f b, fw::Vec2f p) noexcept;

    // Grid traversal from start to end. shotsOnly: only codes 16 and 32 stop the ray. A start off
    // the grid begins in the nearest border tile.
    static RayHit RaycastTiles(std::span<const std::uint8_t> tiles, fw::Vec2f start, fw::Vec2f end, bool shotsOnly,
                               bool wrap) noexcept;

    // Tile helpers shared with the room's other grids. Indices saturate at 32 bits and are handed
    // out wide, so that the +-1 of a tile range never overflows however far off the grid a box is.
    static std::int64_t FloorTile(float v) noexcept { return fw::TruncateToInt32(std::floor(v / TileSize)); }
    static std::int64_t CeilTile(float v) noexcept { return fw::TruncateToInt32(std::ceil(v / TileSize)); }
    static std::int32_t ClampColumn(std::int64_t c) noexcept {
        return static_cast<std::int32_t>(c < 0 ? 0 : (c >= Columns ? Columns - 1 : c));
    }
    static std::int32_t ClampRow(std::int64_t r) noexcept {
        return static_cast<std::int32_t>(r < 0 ? 0 : (r >= Rows ? Rows - 1 : r));
    }
    // 0 outside the grid or past the end of a short span.
    static std::uint8_t TileAt(std::span<const std::uint8_t> tiles, std::int64_t tx, std::int64_t ty) noexcept {
        if (tx < 0 || ty < 0 || tx >= Columns || ty >= Rows) {
            return 0;
        }
        const auto index = static_cast<std::size_t>(tx + Columns * ty);
        return index < tiles.size() ? tiles[index] : std::uint8_t{0};
    }
    static CollisionBox TileBox(std::int64_t tx, std::int64_t ty) noexcept {
        return {static_cast<float>(tx) * TileSize, static_cast<float>(ty) * TileSize, TileSize, TileSize};
    }

private:
    enum class Pass { Horizontal, Down, Up };
    static std::int32_t BounceAxis(std::int64_t tx, std::int64_t ty, fw::Vec2f position, fw::Vec2f previousPosition,
                                   float radius) noexcept;
    static bool SweepBlocks(std::uint8_t code, Pass pass, std::int32_t mode, std::int64_t column,
                            std::int32_t level) noexcept;
};

template <typename OnPassable, typename OnSolid>
std::int32_t CollisionBox::CircleHitsTiles(std::span<const std::uint8_t> tiles, std::int32_t kind,
                                           fw::Vec2f position, fw::Vec2f previousPosition, float radius,
                                           OnPassable&& onPassable, OnSolid&& onSolid) {
    // Past one wrap every index clamps to the border, so ranges are cut to a wrap's reach.
    auto range = [](float from, float to, std::int64_t count, std::int64_t& first, std::int64_t& last) {
        first = FloorTile(from);
        last = CeilTile(to) - 1;
        if (first <= last) {
            first = std::clamp(first, -count - 1, 2 * count);
            last = std::clamp(last, -count - 1, 2 * count);
        }
    };
    auto wrapClamp = [](std::int64_t tile, std::int64_t count) {
        tile += tile < 0 ? count : (tile >= count ? -count : 0);
        return tile < 0 ? std::int64_t{0} : (tile >= count ? count - 1 : tile);
    };
    std::int64_t top = 0, bottom = 0, left = 0, right = 0;
    range(position.Y - radius, position.Y + radius, Rows, top, bottom);
    range(position.X - radius, position.X + radius, Columns, left, right);
    const bool shot = kind == 3 || kind == 4;
    std::int32_t result = 0;
    for (std::int64_t row = top; row <= bottom; ++row) {
        const std::int64_t ty = wrapClamp(row, Rows);
        for (std::int64_t column = left; column <= right; ++column) {
            const std::int64_t tx = wrapClamp(column, Columns);
            const std::uint8_t code = TileAt(tiles, tx, ty);
            if (code == 0 || (shot && (code == 8 || code == 24))) {
                onPassable(static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty));
                continue;
            }
            if (result != 0 || !TileBox(tx, ty).IntersectsCircle(position.X, position.Y, radius)) {
                continue;
            }
            onSolid(static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty));
            result = BounceAxis(tx, ty, position, previousPosition, radius);
        }
    }
    return result;
}

template <typename DoorTest>
SweepResult CollisionBox::SweepAgainstTiles(const CollisionBox& box, fw::Vec2f newPosition, fw::Vec2f oldPosition,
                                            std::span<const std::uint8_t> tiles, std::int32_t mode,
                                            std::int32_t level, DoorTest&& doorAt) {
    SweepResult result;
    result.position = newPosition;
    const float dx = newPosition.X - oldPosition.X;
    const float dy = newPosition.Y - oldPosition.Y;
    const bool doors = mode == SweepWalkWithDoors;
    auto code = [&](std::int32_t tx, std::int32_t ty) -> std::uint8_t {
        if (doors && doorAt(tx, ty)) {
            return 32;
        }
        return TileAt(tiles, tx, ty);
    };

    std::int64_t leadColumn = 0;
    const CollisionBox across(newPosition.X + box.x, oldPosition.Y + box.y, box.width, box.height);
    if (dx != 0.0f) {
        leadColumn = dx > 0.0f ? CeilTile(across.Right()) - 1 : FloorTile(across.x);
        const std::int32_t column = ClampColumn(leadColumn);
        // Rows above or below the grid read the border row: the clamped range sees the same tiles
        // in the same order.
        const std::int64_t top = FloorTile(across.y);
        const std::int64_t bottom = CeilTile(across.Bottom()) - 1;
        for (std::int32_t r = ClampRow(top), last = top <= bottom ? ClampRow(bottom) : -1; r <= last; ++r) {
            if (!SweepBlocks(code(column, r), Pass::Horizontal, mode, leadColumn, level)) {
                continue;
            }
            const fw::Vec2f depth = across.IntersectionDepth(TileBox(column, r));
            if (depth.X != 0.0f || depth.Y != 0.0f) {
                result.position.X += depth.X;
                result.hitWall = true;
                result.wallNormalX = dx > 0.0f ? -1.0f : 1.0f;
            }
            break;
        }
    }

    std::int64_t leadRow = 0;
    const CollisionBox along(oldPosition.X + box.x, newPosition.Y + box.y, box.width, box.height);
    if (dy != 0.0f) {
        leadRow = dy > 0.0f ? CeilTile(along.Bottom()) - 1 : FloorTile(along.y);
        const std::int32_t row = ClampRow(leadRow);
        const Pass pass = dy > 0.0f ? Pass::Down : Pass::Up;
        // Every column left of the grid reads like column -1 (the border tile, off the grid), every
        // column right of it like column 42, so the range is cut to -1..42.
        const std::int64_t left = FloorTile(along.x);
        const std::int64_t right = CeilTile(along.Right()) - 1;
        const std::int64_t first = std::max(left, std::min(right, std::int64_t{-1}));
        for (std::int64_t c = first, last = std::min(right, std::max(first, std::int64_t{Columns})); c <= last; ++c) {
            if (!SweepBlocks(code(ClampColumn(c), row), pass, mode, c, level)) {
                continue;
            }
            const fw::Vec2f depth = along.IntersectionDepth(TileBox(ClampColumn(c), row));
            if (depth.X != 0.0f || depth.Y != 0.0f) {
                result.position.Y += depth.Y;
                (dy > 0.0f ? result.landed : result.hitCeiling) = true;
            }
            break;
        }
    }

    if (!result.AnyHit()) {
        const std::int32_t column = ClampColumn(leadColumn);
        const std::int32_t row = ClampRow(leadRow);
        const std::uint8_t corner = TileAt(tiles, column, row);
        if (corner == 8 || corner == 32) {
            const CollisionBox placed(newPosition.X + box.x, newPosition.Y + box.y, box.width, box.height);
            const fw::Vec2f depth = placed.IntersectionDepth(TileBox(column, row));
            if (depth.X != 0.0f || depth.Y != 0.0f) {
                result.position.Y += depth.Y;
            }
        }
    }
    return result;
}

}  // namespace game

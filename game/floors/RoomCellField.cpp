/*
 * Turns a per-tile distance field over a room's 8-pixel tiles into movement directions. Step
 * refreshes the field from the room's tiles and a pixel position, and DistanceAt and the two
 * direction queries read whichever buffer readIndex_ selects. After Reset, both direction outputs
 * are (0, 0) until reachable values return. The field is one shared instance, so a Step or Reset
 * affects all its callers.
 */
#include "game/floors/RoomCellField.h"

#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"

namespace game {

RoomCellField& RoomCellField::Instance() {
    static RoomCellField instance;
    return instance;
}

bool RoomCellField::WrapsOnLevel() noexcept {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    return level == 6 || level == 7;
}

// Clearing every buffer means readIndex_ can stay as it is: whichever buffer it selects reads
// Unreached.
void RoomCellField::Reset() noexcept {
    frontierCount_ = 0;
    for (auto& buffer : buffers_) {
        buffer.fill(Unreached);
    }
}

void RoomCellField::Step(std::span<const std::uint8_t> tiles, float x, float y) {
    StepWith(tiles, x, y, WrapsOnLevel(), [](std::int32_t n) { return RandomSource::Instance().NextBelow(n); });
}

std::int32_t RoomCellField::DistanceAt(float x, float y) const noexcept {
    // Positions outside the grid read the nearest edge tile, and x = 100 gives 12.5, hence column
    // 12.
    const std::int32_t tx = CollisionBox::ClampColumn(fw::TruncateTo<std::int64_t>(x / 8.0f));
    const std::int32_t ty = CollisionBox::ClampRow(fw::TruncateTo<std::int64_t>(y / 8.0f));
    return buffers_[readIndex_][static_cast<std::size_t>(tx + Columns * ty)];
}

void RoomCellField::DirectionToward(float x, float y, const CollisionBox& box, fw::IntPoint2& step,
                                    fw::IntPoint2& diagonal) const {
    DirectionWith(x, y, box, true, WrapsOnLevel(), step, diagonal);
}

void RoomCellField::DirectionAway(float x, float y, const CollisionBox& box, fw::IntPoint2& step,
                                  fw::IntPoint2& diagonal) const {
    DirectionWith(x, y, box, false, WrapsOnLevel(), step, diagonal);
}

void RoomCellField::DirectionWith(float x, float y, const CollisionBox& box, bool toward, bool wrap,
                                  fw::IntPoint2& step, fw::IntPoint2& diagonal) const {
    const auto& read = buffers_[readIndex_];
    auto at = [&](std::int32_t tx, std::int32_t ty) -> std::int32_t {
        return read[static_cast<std::size_t>(tx + Columns * ty)];
    };
    // With wrap and a count of 42, tile -1 becomes 41 and tile 42 becomes 0; without it they clamp
    // to 0 and 41. Only one grid length is added or removed, so the clamp still guards the index
    // for tiles further out.
    auto edge = [wrap](std::int64_t tile, std::int32_t count) {
        if (wrap) {
            tile += tile < 0 ? count : (tile >= count ? -count : 0);
        }
        return static_cast<std::int32_t>(tile < 0 ? 0 : (tile >= count ? count - 1 : tile));
    };
    const std::int32_t cx = CollisionBox::ClampColumn(fw::TruncateTo<std::int64_t>(x / 8.0f));
    const std::int32_t cy = CollisionBox::ClampRow(fw::TruncateTo<std::int64_t>(y / 8.0f));
    // Growing the box by a pixel on each side makes a tile-aligned box probe its neighbours: edges
    // at 80 and 96 become 79 and 97, giving columns 9 and 12 instead of its own 10 and 11.
    const CollisionBox grown(x + box.x - 1.0f, y + box.y - 1.0f, box.width + 2.0f, box.height + 2.0f);
    const std::int32_t left = edge(CollisionBox::FloorTile(grown.Left()), Columns);
    const std::int32_t right = edge(CollisionBox::CeilTile(grown.Right()) - 1, Columns);
    const std::int32_t top = edge(CollisionBox::FloorTile(grown.Top()), Rows);
    const std::int32_t bottom = edge(CollisionBox::CeilTile(grown.Bottom()) - 1, Rows);

    // Toward keeps the smallest value, away the largest; unreached tiles never win, and away
    // never takes 0 (the target itself).
    auto better = [toward](std::int32_t value, std::int32_t best) {
        return value != Unreached && (toward ? value < best : value > best);
    };
    // Toward needs Unreached to be larger than any real distance, as a value must fall below it to
    // win.
    const std::int32_t start = toward ? Unreached : 0;

    struct Candidate {
        std::int32_t tx, ty;
        fw::IntPoint2 direction;
    };
    const Candidate corners[] = {{right, bottom, {1, 1}}, {left, bottom, {-1, 1}}, {left, top, {-1, -1}},
                                 {right, top, {1, -1}}};
    const Candidate axes[] = {{cx, bottom, {0, 1}}, {left, cy, {-1, 0}}, {cx, top, {0, -1}}, {right, cy, {1, 0}}};

    step = fw::IntPoint2(0, 0);
    bool blocked = false;
    std::int32_t best = start;
    // Comparisons are strict, so on a tie the corner listed first wins.
    for (const Candidate& c : corners) {
        const std::int32_t value = at(c.tx, c.ty);
        blocked = blocked || value == Unreached;
        if (better(value, best)) {
            best = value;
            step = c.direction;
        }
    }
    diagonal = step;
    const std::int32_t bestDiagonal = best;
    std::int32_t bestAxis = start;
    for (const Candidate& c : axes) {
        const std::int32_t value = at(c.tx, c.ty);
        if (better(value, bestAxis)) {
            bestAxis = value;
            step = c.direction;
        }
    }
    // A tie goes to the diagonal, but one unreached corner rules this out and leaves the best
    // axis. If no axis tile qualified, step still holds the corner direction copied into diagonal.
    if (!blocked && (toward ? bestDiagonal <= bestAxis : bestDiagonal >= bestAxis)) {
        step = diagonal;
    }
}

}  // namespace game

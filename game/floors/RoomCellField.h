#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "framework/base/FloatConvert.h"
#include "framework/math/IntPoint2.h"

namespace game {

class CollisionBox;

// The walking distance, in 4-connected tile steps, from every tile of the current room to the
// player's tile, grown a few hundred tiles per frame and double-buffered: readers see the last
// completed field while the next one grows. Walkable tiles are code 0; levels 6 and 7 wrap at the
// grid's edges, elsewhere the border tiles are reached but never expanded. Game thread only.
class RoomCellField {
public:
    static constexpr std::int32_t Columns = 42;
    static constexpr std::int32_t Rows = 30;
    static constexpr std::int32_t TileCount = Columns * Rows;
    static constexpr std::int16_t Unreached = 32767;
    // Frontier entries expanded by one Step.
    static constexpr std::int32_t ExpansionsPerStep = 400;

    struct SearchStep {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        std::int16_t distance = 0;
    };

    static RoomCellField& Instance();

    // Both buffers zero until the first Reset or completed field.
    RoomCellField() = default;

    // Forgets both fields: readers see Unreached until the next field completes.
    void Reset() noexcept;
    // One growth step toward the target position; when the field being grown is complete it is
    // published and a new one starts from the target at once. Draws from the shared random source
    // and reads the level from the profile.
    void Step(std::span<const std::uint8_t> tiles, float x, float y);
    // The same step with the random source's pick and the wrap given.
    template <typename PickBelow>
    void StepWith(std::span<const std::uint8_t> tiles, float x, float y, bool wrap, PickBelow&& pickBelow);

    // The read buffer's value of the tile under (x, y), clamped to the grid.
    std::int32_t DistanceAt(float x, float y) const noexcept;
    // A step (components -1, 0, 1) that brings the actor at (x, y) with its box closer to the
    // target, and the best diagonal; a diagonal is taken only when no corner tile is unreached.
    void DirectionToward(float x, float y, const CollisionBox& box, fw::IntPoint2& step,
                         fw::IntPoint2& diagonal) const;
    void DirectionAway(float x, float y, const CollisionBox& box, fw::IntPoint2& step, fw::IntPoint2& diagonal) const;
    // Reads as DirectionToward and DirectionAway do, with the wrap given.
    void DirectionWith(float x, float y, const CollisionBox& box, bool toward, bool wrap, fw::IntPoint2& step,
                       fw::IntPoint2& diagonal) const;

    std::span<const std::int16_t> ReadBuffer() const noexcept { return buffers_[readIndex_]; }
    std::int32_t FrontierCount() const noexcept { return frontierCount_; }

private:
    static bool WrapsOnLevel() noexcept;

    std::array<std::array<std::int16_t, TileCount>, 2> buffers_{};
    std::array<SearchStep, TileCount> frontier_{};
    std::int32_t readIndex_ = 1;
    std::int32_t buildIndex_ = 0;
    std::int32_t frontierCount_ = 0;
};

template <typename PickBelow>
void RoomCellField::StepWith(std::span<const std::uint8_t> tiles, float x, float y, bool wrap,
                             PickBelow&& pickBelow) {
    // A short grid reads as walls past its end.
    const std::size_t known = std::min(tiles.size(), static_cast<std::size_t>(TileCount));
    if (frontierCount_ == 0) {
        std::swap(readIndex_, buildIndex_);
        auto& fresh = buffers_[buildIndex_];
        fresh.fill(Unreached);
        const auto clampTo = [](float v, std::int32_t count) {
            const std::int64_t tile = fw::TruncateTo<std::int64_t>(v / 8.0f);
            return static_cast<std::int32_t>(tile < 0 ? 0 : (tile >= count ? count - 1 : tile));
        };
        const std::int32_t sx = clampTo(x, Columns);
        const std::int32_t sy = clampTo(y, Rows);
        fresh[static_cast<std::size_t>(sx + Columns * sy)] = 0;
        frontier_[0] = {static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy), 0};
        frontierCount_ = 1;
    }
    auto& grow = buffers_[buildIndex_];
    for (std::int32_t n = 0; n < ExpansionsPerStep && frontierCount_ > 0; ++n) {
        const std::int32_t i = pickBelow(frontierCount_);
        const SearchStep e = frontier_[static_cast<std::size_t>(i)];
        --frontierCount_;
        frontier_[static_cast<std::size_t>(i)] = frontier_[static_cast<std::size_t>(frontierCount_)];
        if (!wrap && (e.x < 1 || e.x > Columns - 2 || e.y < 1 || e.y > Rows - 2)) {
            continue;
        }
        const auto d = static_cast<std::int16_t>(e.distance + 1);
        const std::int32_t x0 = e.x, y0 = e.y;
        // Up, right, down, left; without wrap only inner tiles get here, so no neighbour leaves
        // the grid.
        const std::int32_t up = y0 == 0 ? Rows - 1 : y0 - 1;
        const std::int32_t down = y0 == Rows - 1 ? 0 : y0 + 1;
        const std::int32_t leftX = x0 == 0 ? Columns - 1 : x0 - 1;
        const std::int32_t rightX = x0 == Columns - 1 ? 0 : x0 + 1;
        const std::array<std::int32_t, 4> xs{x0, rightX, x0, leftX};
        const std::array<std::int32_t, 4> ys{up, y0, down, y0};
        for (std::size_t k = 0; k < 4; ++k) {
            const auto index = static_cast<std::size_t>(xs[k] + Columns * ys[k]);
            std::int16_t& cell = grow[index];
            if (index < known && tiles[index] == 0 && d < cell && frontierCount_ <= TileCount - 1) {
                cell = d;
                frontier_[static_cast<std::size_t>(frontierCount_)] = {static_cast<std::uint8_t>(xs[k]),
                                                                       static_cast<std::uint8_t>(ys[k]), d};
                ++frontierCount_;
            }
        }
    }
}

}  // namespace game

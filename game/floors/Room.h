#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace game {

// Placeholder until rooms land: an empty tile grid of 42x30 tiles and no objects to notify.
class Room {
public:
    static constexpr std::int32_t TileColumns = 42;
    static constexpr std::int32_t TileRows = 30;

    std::span<const std::uint8_t> TileGrid() const noexcept { return tiles_; }
    void NotifyObjects() {}

    // The secret spot's tile; (-1, -1) when the room has none. It counts as set when both
    // coordinates are 0 or more.
    std::int32_t FeatureBCellX() const noexcept { return featureBCellX_; }
    std::int32_t FeatureBCellY() const noexcept { return featureBCellY_; }
    void SetFeatureBCell(std::int32_t x, std::int32_t y) noexcept {
        featureBCellX_ = x;
        featureBCellY_ = y;
    }
    // What the secret spot holds when its tile is set, else 0.
    std::int32_t FeatureBKind() const noexcept {
        return featureBCellX_ >= 0 && featureBCellY_ >= 0 ? featureBKind : 0;
    }

    // 0 = nothing to reveal, otherwise the spot's kind.
    std::int32_t featureBKind = 0;

private:
    std::array<std::uint8_t, TileColumns * TileRows> tiles_{};
    std::int32_t featureBCellX_ = -1;
    std::int32_t featureBCellY_ = -1;
};

}  // namespace game

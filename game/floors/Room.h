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

private:
    std::array<std::uint8_t, TileColumns * TileRows> tiles_{};

public:
    // Tile collision: destroyed decor frees its tiles; mode-3 sweeps ask whether a door stands on a
    // tile (no doors until they land).
    std::span<std::uint8_t> TileGrid() noexcept { return tiles_; }
    bool AnyDoorOccupiesTile(std::int32_t /*x*/, std::int32_t /*y*/) const noexcept { return false; }
};

}  // namespace game

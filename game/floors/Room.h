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

    // The room's identifier (read by the touch controls).
    std::int32_t Id = 0;

private:
    std::array<std::uint8_t, TileColumns * TileRows> tiles_{};
};

}  // namespace game

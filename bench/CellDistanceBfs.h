#pragma once

// A plain breadth-first search of the 42x30 tile grid: the distance of every code-0 tile from the
// target's tile in 4-connected steps, 32767 where it cannot be reached. Without wrap the border
// tiles are reached but not expanded; with wrap the edges join. The reference of the room cell
// field, shared by its tests and its benchmark.
#include <array>
#include <cstdint>
#include <span>

namespace testsupport {

inline void CellDistanceBfs(std::span<const std::uint8_t> tiles, int targetX, int targetY, bool wrap,
                            std::array<std::int16_t, 1260>& out) {
    constexpr int columns = 42, rows = 30;
    out.fill(32767);
    std::array<std::int16_t, 1260> queue{};
    int head = 0, tail = 0;
    out[static_cast<std::size_t>(targetX + columns * targetY)] = 0;
    queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(targetX + columns * targetY);
    constexpr int dx[4] = {0, 1, 0, -1};
    constexpr int dy[4] = {-1, 0, 1, 0};
    while (head < tail) {
        const int index = queue[static_cast<std::size_t>(head++)];
        const int x = index % columns, y = index / columns;
        if (!wrap && (x < 1 || x > columns - 2 || y < 1 || y > rows - 2)) {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = (x + dx[k] + columns) % columns, ny = (y + dy[k] + rows) % rows;
            const auto n = static_cast<std::size_t>(nx + columns * ny);
            if (tiles[n] == 0 && out[n] == 32767) {
                out[n] = static_cast<std::int16_t>(out[static_cast<std::size_t>(index)] + 1);
                queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(n);
            }
        }
    }
}

}  // namespace testsupport

#pragma once

#include <cstdint>
#include <optional>

namespace game {

class Room;

namespace roomdecor {

// Where a room's animated decoration lies in the catalog's decoration table: its row, and the column
// of its first piece (the second piece, when the row has one, is column 1).
struct DecorationCell {
    std::int32_t row = 0;
    std::int32_t firstColumn = 0;
};

// The decoration a room shows now; none for rooms without one (and start rooms, final encounters and
// the base room of kind 7 only while their condition holds).
std::optional<DecorationCell> DecorationOf(const Room& room);

}  // namespace roomdecor
}  // namespace game

#pragma once

#include <cstdint>
#include <span>

namespace game {

class Player;
class Room;

// What the game core uses of the world objects: the player's effect routine at a floor's arrival.
class WorldSeam {
public:
    virtual ~WorldSeam() = default;

    virtual void OnLanded(Player& player, bool first, bool second, std::span<const std::uint8_t> tiles, Room& room) = 0;
};

}  // namespace game

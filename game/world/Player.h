#pragma once

#include <cstdint>
#include <span>

namespace game {

class Room;

// Placeholder until the player lands: no player exists yet (the placeholder floor makes none), and its
// effect routine shows no effects.
class Player {
public:
    // Lands the player in the room (an arrival's effects and sounds at the player's position).
    void OnLanded(bool, bool, std::span<const std::uint8_t>, Room&) {}
    // The template index of the equipped weapon; -1 for none.
    std::int32_t weaponTemplateId = -1;
};

}  // namespace game

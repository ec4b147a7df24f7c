#pragma once

#include <array>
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

    // What the action button can use where the player stands, and the equipped weapon (read by the
    // touch controls; placeholder fields until the player lands).
    std::array<bool, 4> InteractionA{};
    bool InteractionB = false;
    const void* InteractionTarget = nullptr;
    bool InteractionC = false;
    std::array<bool, 4> InteractionD{};
    std::int32_t WeaponIndex = 0;
};

}  // namespace game

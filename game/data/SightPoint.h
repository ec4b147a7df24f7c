#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/math/Vec2f.h"

namespace game {

class Player;
class Room;

// A named circle on a featured actor or one of its parts: the player's shots and touches test it, and
// each step it tests clear lines to the player, in the room itself and, on the stages whose playfield
// wraps, to the player's eight images in the neighbouring copies of the room.
class SightPoint {
public:
    static constexpr std::int32_t LineCount = 9;
    static constexpr float PlayfieldWidth = 336.0f;
    static constexpr float PlayfieldHeight = 240.0f;

    std::string Name;
    // Relative to the node it hangs on (or the actor), in that node's rotated frame.
    fw::Vec2f LocalPosition;
    float Radius = 0.0f;
    // 0 or 1: the list that holds it.
    std::int32_t Kind = 0;
    bool Flag = false;
    // Tested this step; the owner sets it from the point's event track.
    bool Active = false;
    fw::Vec2f WorldPosition;
    fw::Vec2f PreviousWorldPosition;
    // [0] the direct line to the player, [1]..[8] the lines to its wrapped images.
    std::array<bool, LineCount> ClearLines{};

    SightPoint(std::string name, float x, float y, float radius, std::int32_t kind, bool flag);

    // The same definition, inactive, at the origin, results cleared.
    SightPoint Clone() const;
    // Clears the results, then, when active and both are present, tests the lines to the player
    // through the room's tiles.
    void Update(const Player* player, const Room* room);
};

}  // namespace game

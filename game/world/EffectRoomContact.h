#pragma once

#include "framework/math/Vec2f.h"

namespace game {

class Room;

// Whether a circle at position touches the room's solid tiles the way an effect's contact (kind 5)
// counts it.
bool EffectTouchesRoom(Room& room, fw::Vec2f position, float radius);

}  // namespace game

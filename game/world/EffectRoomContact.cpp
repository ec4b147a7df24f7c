#include "game/world/EffectRoomContact.h"

namespace game {

// Answers no contact until the collision box's circle test is joined here:
// CollisionBox::CircleHitsRoom(room, 5, -1, position, position, radius, {}, 0).
bool EffectTouchesRoom(Room& /*room*/, fw::Vec2f /*position*/, float /*radius*/) {
    return false;
}

}  // namespace game

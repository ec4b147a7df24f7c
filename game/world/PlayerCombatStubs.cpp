// Player operations of the close moves, the dash and the gun, whose own behaviour comes with the
// player's combat; until then they keep the frame flow going.
#include "game/floors/Room.h"
#include "game/world/Player.h"

namespace game {

void Player::UpdateDashMotion(float, const Actions&, Room&) {}

void Player::BufferActions(const Actions&) {}

void Player::LandingImpact(Room& room, bool fromAir) {
    if (fromAir) {
        OnLanded(false, false, room.TileGrid(), room);
    }
}

void Player::UpdateGun(float, float, fw::Vec2f, fw::Vec2f, const Actions&, Room&) {
    orbAnimFrame = -1;
    orbPosition = position + orbOffset;
}

void Player::UpdateCloseMoves(float dt, const Actions& actions, Room& room) {
    slashPool.Update(dt);
    shockwavePool.Update(dt, room, *this);
    dashHeld = actions.dash;
    attackHeld = actions.attack;
    smashHeld = actions.smash;
}

}  // namespace game

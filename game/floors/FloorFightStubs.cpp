// The record of a hit on the player, kept until the floor shows where the player was hit.
#include "game/floors/Floor.h"

namespace game {

void Floor::RecordPlayerHit(fw::Vec2f point, bool shielded) {
    hitMarkerTimer = 0.0f;
    hitMarkerValue = 0.0f;
    hitPoint = point;
    hitShielded = shielded;
    ++playerHitCount;
}

}  // namespace game

#include "game/floors/Room.h"

namespace game {

// Least bodies until room features land: no room gets a secret spot or a landmark.
bool Room::PlaceFeatureB() { return false; }
bool Room::PlaceFeatureA() { return false; }

}  // namespace game

#include "game/world/InteractiveObject.h"

namespace game {

// Least bodies until the objects' own drawing lands: nothing is drawn.
void InteractiveObject::DrawMarker(fw::QuadBatch&, fw::Vec2f) {}
void InteractiveObject::DrawDetails(fw::QuadBatch&, fw::Vec2f) {}

}  // namespace game

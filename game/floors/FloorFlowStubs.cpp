// The floor's frame flow and its passes, without effect until they are built.
#include "game/floors/Floor.h"

namespace game {

void Floor::Draw(fw::QuadBatch&) {}
void Floor::DrawUi(fw::QuadBatch&) {}
float Floor::FlashAmount() const noexcept { return 0.0f; }

}  // namespace game

// Least bodies of the movement and hit operations that the update and the attack call; the movement
// states and the hit handling define them.
#include "game/data/TemplateB.h"

namespace game {

void TemplateB::DropPickups(std::int32_t, fw::Vec2f) {}
void TemplateB::FinishRevive() {}
void TemplateB::StretchTelegraph(float) {}

}  // namespace game

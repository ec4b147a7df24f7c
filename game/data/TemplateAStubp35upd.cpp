// Hit and death operations of the featured actor that its update calls, not built yet.
#include "game/data/TemplateA.h"

namespace game {

void TemplateA::CollideWithActors() {}
void TemplateA::DropPickups(std::int32_t, fw::Vec2f) {}

}  // namespace game

// Room actor operations of the featured actor that do nothing yet: each goes to its own source file
// as the actor's behaviour is built.
#include <span>
#include <string>

#include "game/data/TemplateA.h"

namespace game {

void TemplateA::Reset(bool, Room*, std::int32_t) {}
void TemplateA::Update(Player&, Room&, float) {}

}  // namespace game

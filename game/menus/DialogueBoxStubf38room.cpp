// Least body of the dialogue box's draw until the box lands: no line ever shows, so nothing draws.
#include "game/menus/DialogueBox.h"

namespace game {

void DialogueBox::Draw(fw::QuadBatch&) {}

}  // namespace game

// Whether the dialogue box is idle, before the box shows its lines.
#include "game/menus/DialogueBox.h"

namespace game {

bool DialogueBox::IsIdle() const noexcept { return CurrentLineIndex < 0; }

}  // namespace game

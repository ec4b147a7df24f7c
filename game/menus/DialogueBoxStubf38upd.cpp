// The dialogue box's voice blips until the dialogue box lands: no line speaks.
#include "game/menus/DialogueBox.h"

namespace game {

void DialogueBox::PlayVoiceBlips(float) {}

}  // namespace game

#include "game/menus/AnimatedPanelScreen.h"

#include "game/core/ScreenTransition.h"

namespace game {

void AnimatedPanelScreen::Update(bool, float) {
    ScreenTransition& transition = ScreenTransition::Instance();
    if (closing_ && transition.IsClear()) {
        closing_ = false;
        transition.Start(true);
    }
}

}  // namespace game

#include "game/menus/OptionsScreen.h"

namespace game {

// The options screen's rows, values and leaving come with the options screen; until then each
// request is counted and leaving answers what LeaveAnswer holds.

void OptionsScreen::MoveUp() { ++requests.moveUp; }

void OptionsScreen::MoveDown() { ++requests.moveDown; }

void OptionsScreen::DecreaseValue() { ++requests.decrease; }

void OptionsScreen::IncreaseValue(bool wrap) {
    ++requests.increase;
    requests.lastWrap = wrap;
}

bool OptionsScreen::HandleInput(bool fromPointer) {
    ++requests.handleInput;
    requests.lastFromPointer = fromPointer;
    return LeaveAnswer;
}

bool OptionsScreen::SaveSettings() {
    ++requests.save;
    return LeaveAnswer;
}

void OptionsScreen::ResetBindings() { ++requests.resetBindings; }

}  // namespace game

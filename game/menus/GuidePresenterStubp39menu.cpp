#include "game/menus/GuidePresenter.h"

namespace game {

// The guide's script comes with the guide presenter; until then a trigger is only counted.
bool GuidePresenter::AdvanceOnTrigger() {
    ++triggerAdvances;
    return false;
}

}  // namespace game

// The guide's state queries that the regular actors read, until the guide lands.
#include "game/menus/GuidePresenter.h"

namespace game {

std::int32_t GuidePresenter::GetState() const noexcept { return State; }

bool GuidePresenter::AllowsActorActions() const noexcept {
    switch (State) {
        case 10: case 11: case 13: case 15: case 19: case 20: case 22: case 23: case 25: return false;
        default: return true;
    }
}

}  // namespace game

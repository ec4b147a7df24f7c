#include "game/menus/GuidePresenter.h"

namespace game {

// Answered from the state number until the guide lands.
bool GuidePresenter::IsPast22() const noexcept { return State > 22; }
bool GuidePresenter::IsPast27() const noexcept { return State > 27; }

}  // namespace game

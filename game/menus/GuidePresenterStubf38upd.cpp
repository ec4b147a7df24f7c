// The guide's answers to the floor until the guide lands: it stands still, no trigger moves it on, and
// the opening counts as played.
#include "game/menus/GuidePresenter.h"

namespace game {

void GuidePresenter::Update(float) {}
bool GuidePresenter::AdvanceOnTrigger() { return false; }
bool GuidePresenter::IsIntroPlayed() const noexcept { return State > 1; }

}  // namespace game

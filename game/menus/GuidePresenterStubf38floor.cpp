// What the floor tells the guide, before the guide runs its script.
#include "game/menus/GuidePresenter.h"

namespace game {

void GuidePresenter::Reset() {}
void GuidePresenter::OnEvent(std::int32_t, std::int32_t) {}

}  // namespace game

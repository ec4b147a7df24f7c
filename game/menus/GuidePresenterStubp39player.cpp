// The guided introduction's landing steps, until the guide's script answers them.
#include "game/menus/GuidePresenter.h"

namespace game {

void GuidePresenter::AdvanceStepFive() {}
void GuidePresenter::AdvanceStepSix() {}
void GuidePresenter::AdvanceStepSeven() {}

}  // namespace game

// Least bodies of the guide's operations that the floor's passes and the room's exit call, until the
// guide lands: it never moves on, draws nothing and fades nothing.
#include "game/menus/GuidePresenter.h"

namespace game {

bool GuidePresenter::AdvanceOnTrigger() { return false; }

void GuidePresenter::Draw(fw::QuadBatch&, fw::Vec2f) {}

void GuidePresenter::DrawIntroFrames(fw::QuadBatch&, fw::Vec2f) {}

float GuidePresenter::GetIntroFadeAlpha() const { return 0.0f; }

}  // namespace game

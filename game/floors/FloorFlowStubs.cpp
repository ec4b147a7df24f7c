// The floor's frame flow, its passes and its pause-menu input, without effect until they are built.
#include "game/floors/Floor.h"

namespace game {

void Floor::Update(float, bool) {}
void Floor::DrawPauseMenu(fw::QuadBatch&) {}
void Floor::ValidateSoundHandles() {}
bool Floor::UpdateMusicFade(float) { return false; }

void Floor::OnMenuAccept(bool) {}
void Floor::OnMenuBack() {}
void Floor::OnMenuAlternate() {}
void Floor::OnMenuPreviousTab() {}
void Floor::OnMenuNextTab() {}
void Floor::OnMenuUp() {}
void Floor::OnMenuDown() {}
void Floor::OnMenuLeft() {}
void Floor::OnMenuRight() {}

}  // namespace game

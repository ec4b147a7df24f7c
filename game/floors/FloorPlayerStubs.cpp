// What the player's update asks of the floor before the floor's own flow answers it.
#include "game/floors/Floor.h"

namespace game {

bool Floor::IsEncounterHeld() const noexcept { return false; }
bool Floor::IsAnyPanelOpen() const noexcept { return false; }
bool Floor::IsExitOpen() const noexcept { return false; }
void Floor::ShowHudPrompt() {}
void Floor::EnterGameOver() {}
void Floor::ClearEventFlags() {}

}  // namespace game

// Least bodies of the panels that a room's device and exit open, until the in-game panels land: no
// panel opens and the choice offers nothing new.
#include "game/floors/Floor.h"

namespace game {

void Floor::OpenChoicePanel(bool) {}

void Floor::OpenActionPanel(bool) {}

void Floor::RefreshChoiceOptions() {}

}  // namespace game

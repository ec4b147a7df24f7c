// The floor's reactions to a featured actor's defeat, without effect until the floor's main road lands.
#include <cstdint>

#include "game/floors/Floor.h"

namespace game {

void Floor::StartScreenFlash(std::int32_t) {}
bool Floor::IsFreeInCurrentRoom(fw::Vec2f) const { return true; }
void Floor::ScatterObjects(fw::Vec2f) {}
void Floor::MusicStepForEncounter(bool) {}

}  // namespace game

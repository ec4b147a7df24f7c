// The floor's reactions to fights and a featured actor's defeat, without effect until the floor's
// fight events land; the records let callers see that they asked.
#include <cstdint>

#include "game/floors/Floor.h"

namespace game {

void Floor::BeginRoomCombat() { combatStarted = true; }
void Floor::RecordPlayerHit(fw::Vec2f point, bool shielded) {
    hitMarkerTimer = 0.0f;
    hitMarkerValue = 0.0f;
    hitPoint = point;
    hitShielded = shielded;
    ++playerHitCount;
}
void Floor::OnRoomCleared() { ++roomClearedCount; }
void Floor::SetDropPoint(fw::Vec2f point, fw::Vec2f velocity) noexcept {
    if (point != fw::Vec2f::Zero) {
        dropPoint = point;
    }
    dropVelocity = velocity;
}
void Floor::StartHitMusicEnvelope() noexcept { hitMusicTimer = hitMusicLevel * -0.1f + 1.3f; }
void Floor::StartScreenFlash(std::uint8_t) {}
bool Floor::IsFreeInCurrentRoom(fw::Vec2f) const { return true; }
void Floor::ScatterObjects(fw::Vec2f) {}
void Floor::MusicStepForEncounter(bool) {}

}  // namespace game

// What interactive objects ask of the floor when they are bought and broken.
#include <algorithm>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"

namespace game {

void Floor::StartBurst(fw::Vec2f position, bool flag) noexcept {
    burstTimer = 0.0f;
    burstFrame = 0;
    burstPosition = position;
    burstFlag = flag;
}

bool Floor::CurrentRoomObjectsDone() const {
    const Room* room = CurrentRoom();
    if (!room || room->Kind() != 5 || room->SubKind() != 0) {
        return false;
    }
    const auto& objects = room->Objects();
    return !objects || std::all_of(objects->begin(), objects->end(),
                                   [](const auto& object) { return !object || object->IsFinished(); });
}

// Least bodies until the floor's map reveals land: the activation request is counted.
void Floor::ActivateCurrentRoomObjects() { ++activateCount; }
void Floor::RevealRoomsA() {}
void Floor::RevealRoomsB() {}
void Floor::RevealRandomRooms() {}
float Floor::ExploredFraction() const { return 0.0f; }

}  // namespace game

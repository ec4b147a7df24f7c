// Entering rooms, room changes and the map.
#include "game/floors/Floor.h"

#include "game/menus/GameSettings.h"

namespace game {

namespace {

// The grid step of a door side; (0, 0) for anything else.
fw::IntPoint2 SideStep(std::int32_t side) noexcept {
    switch (side) {
        case Floor::SideLeft: return {-1, 0};
        case Floor::SideRight: return {1, 0};
        case Floor::SideUp: return {0, -1};
        case Floor::SideDown: return {0, 1};
        default: return {0, 0};
    }
}

}  // namespace

void Floor::EnterRoom(std::int32_t) {}
void Floor::StartRoomExit(std::int32_t, bool) {}
void Floor::MoveMapCursor(bool, bool, bool, bool) {}
bool Floor::CanTravelByMap() const { return false; }
void Floor::RefreshCurrentRoomDecor() {}
void Floor::UpdateMapKey() {}
void Floor::UpdateMapScreen() {}
void Floor::UpdateDoorCrossings() {}
void Floor::UpdateRoomSwitch(float) {}

void Floor::RevealNeighbour(std::int32_t side) {
    const fw::IntPoint2 step = SideStep(side);
    if ((step.X == 0 && step.Y == 0) || !rooms || !mapCells) {
        return;
    }
    const std::int32_t x = currentRoomX + step.X;
    const std::int32_t y = currentRoomY + step.Y;
    if (x < 0 || y < 0 || x >= rooms->Width() || y >= rooms->Height() || x >= mapCells->Width() ||
        y >= mapCells->Height() || !rooms->At(x, y)) {
        return;
    }
    if (mapCells->At(x, y) != CellVisited) {
        mapCells->At(x, y) = CellSeen;
    }
}

void Floor::ClearEventFlags() {
    if (!mapOpen) {
        return;
    }
    mapOpen = false;
    mapTravel = false;
    if (GameSettings::Instance().GetControllerToggle()) {
        mapKeyLatch = true;
    }
}

void Floor::NotifyCurrentRoomObjects() {
    if (Room* room = CurrentRoom()) {
        room->NotifyObjects();
    }
}

void Floor::StopCurrentRoomSounds() {
    if (Room* room = CurrentRoom()) {
        room->StopObjectSounds();
    }
}

void Floor::SetCurrentRoomPhase(std::int32_t phase) {
    if (Room* room = CurrentRoom()) {
        room->SetPhase(phase);
    }
}

}  // namespace game

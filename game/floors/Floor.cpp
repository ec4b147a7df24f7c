/*
 * Keeps the floor's frame input, finds the room at the current grid position, answers state
 * questions and fills the room grid from the layout generator. The template and exit queries both
 * go through CurrentRoom, so they give their no-room answers until GenerateRooms has stored a grid
 * and the position lies inside it. Input setters write plain fields that stay set until
 * overwritten or cleared.
 */
#include "game/floors/Floor.h"

#include <cmath>

#include "game/data/ManagerS2.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"

namespace game {

namespace {

// One bad component drops the whole vector: (NaN, 1) becomes (0, 0), not (0, 1).
fw::Vec2f FiniteOrZero(fw::Vec2f value) noexcept {
    return std::isfinite(value.X) && std::isfinite(value.Y) ? value : fw::Vec2f::Zero;
}

}  // namespace

Floor& Floor::Instance() {
    static Floor instance;
    return instance;
}

// Defined here because the header only forward-declares Player, and destroying the unique_ptr to
// it needs the full type.
Floor::Floor() = default;
Floor::~Floor() = default;

std::int32_t Floor::OppositeSide(std::int32_t side) noexcept {
    switch (side) {
        case SideLeft: return SideRight;
        case SideRight: return SideLeft;
        case SideUp: return SideDown;
        case SideDown: return SideUp;
        default: return 0;
    }
}

// The acquire load pairs with a release store of the flag, so a thread that reads true also sees
// what was written before that store.
bool Floor::IsReady() const noexcept { return ready.load(std::memory_order_acquire); }

// A vector that is not finite would stick in the player's movement until the input is cleared, so
// it is stored as zero instead.
void Floor::SetInputVector1(fw::Vec2f value) noexcept { inputMove = FiniteOrZero(value); }
void Floor::SetInputVector2(fw::Vec2f value) noexcept { inputAim = FiniteOrZero(value); }
void Floor::SetInputVector3(fw::Vec2f value) noexcept { inputStick = FiniteOrZero(value); }

void Floor::ClearInputVectors() noexcept {
    inputMove = inputAim = inputStick = fw::Vec2f::Zero;
    // Clears the map key with the rest; the scroll values are left alone.
    actionPressed = {};
    pauseInput = backInput = confirmInput = pointerHeld = altInput = pointerClick = false;
}

void Floor::ClearGameplayInput(bool includeMapKey) noexcept {
    inputMove = inputAim = inputStick = fw::Vec2f::Zero;
    // Stops one short of the end: entries 0 to 6 are cleared, and entry 7, the map key, is left to
    // the flag below.
    for (std::int32_t entry = 0; entry < ActionCount - 1; ++entry) {
        actionPressed[static_cast<std::size_t>(entry)] = false;
    }
    if (includeMapKey) {
        actionPressed[ActionCount - 1] = false;
    }
}

Room* Floor::CurrentRoom() const noexcept {
    // The position is checked before At is called; a grid position without a room still gives null
    // through its empty entry.
    if (!rooms || currentRoomX < 0 || currentRoomY < 0 || currentRoomX >= rooms->Width() ||
        currentRoomY >= rooms->Height()) {
        return nullptr;
    }
    return rooms->At(currentRoomX, currentRoomY).get();
}

std::int32_t Floor::CurrentRoomTemplateIndex() const noexcept {
    const Room* room = CurrentRoom();
    return room != nullptr ? room->TemplateIndex() : -1;
}

bool Floor::IsRunOver() const noexcept {
    constexpr std::int32_t LastLevelsEnded = 6;
    return PlayerProfile::Instance().Health < 1 || floorState == LastLevelsEnded;
}

bool Floor::IsAnyPanelOpen() const noexcept {
    return mapOpen || upgradePanelOpen || choicePanelOpen || entryListOpen || actionPanelOpen || infoPanelOpen;
}

bool Floor::IsExitOpen() const noexcept {
    const Room* room = CurrentRoom();
    if (room == nullptr) {
        return false;
    }
    return roomDone || room->IsFeatureCReady();
}

void Floor::ClearItemMarkers() {
    ManagerS2& actors = ManagerS2::Instance();
    actors.ClearActors();
    actors.ClearMarkers();
}

std::int32_t Floor::TargetRoomCount(std::int32_t level) noexcept {
    constexpr std::array<std::int32_t, 8> counts{1, 1, 1, 2, 1, 2, 3, 1};
    // The lower bound is tested before the cast, so -1 gives 1 just as 8 does, while level 6 gives
    // 3.
    return level >= 0 && level < static_cast<std::int32_t>(counts.size()) ? counts[static_cast<std::size_t>(level)] : 1;
}

void Floor::GenerateRooms(std::int32_t level, std::int32_t roomCount) {
    FloorLayoutGenerator& generator = FloorLayoutGenerator::Instance();
    // Replacing the grid destroys the rooms it owned, so a Room pointer taken from CurrentRoom
    // earlier must not be used afterwards.
    rooms = generator.GenerateFloor(level, roomCount, TargetRoomCount(level));
    resumedFloor = generator.LastFloorResumed();
}

}  // namespace game

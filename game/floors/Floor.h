#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/math/Vec2f.h"
#include "game/floors/Room.h"
#include "game/services/CellGrid.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;

// Placeholder until floors land: there is no floor. Starting one builds nothing, play never ends a
// run or asks for the next floor, and the passes draw nothing (the real passes begin and end the
// batch themselves).
class Floor {
public:
    static Floor& Instance() {
        static Floor instance;
        return instance;
    }

    void StartFloor() { ++startCount_; }
    std::int32_t StartCount() const noexcept { return startCount_; }
    void Update(float, bool) {}
    void Draw(fw::QuadBatch&) {}
    void DrawUi(fw::QuadBatch&) {}
    void DrawPauseMenu(fw::QuadBatch&) {}
    float GetFlashAlpha() const noexcept { return 0.0f; }

    bool IsRunOver() const noexcept { return false; }
    std::int32_t GetFloorState() const noexcept { return 0; }
    // Set when the floor asks for the next floor.
    bool HasRunEnded() const noexcept { return false; }
    bool IsPauseOpen() const noexcept { return false; }
    bool IsPauseOptionsOpen() const noexcept { return false; }

    void StopCurrentRoomSounds() {}
    // Before a screen-switch task: the actor manager lets go of its actors and spawn markers.
    void ClearItemMarkers();
    void ValidateSoundHandles() {}
    // The room at the current room cell; none outside the grid or where no room stands.
    Room* CurrentRoom() const noexcept {
        if (!rooms || currentRoomX < 0 || currentRoomY < 0 || currentRoomX >= rooms->Width() ||
            currentRoomY >= rooms->Height()) {
            return nullptr;
        }
        return rooms->At(currentRoomX, currentRoomY).get();
    }
    // 1 or 2, drawn when a floor starts; the progress gate tells 2 from every other value.
    std::int32_t floorVariant = 0;
    void NotifyCurrentRoomObjects() {}
    // Makes a kind-5 current room activate its available objects; counts the requests.
    void ActivateCurrentRoomObjects() { ++activateCount_; }
    std::int32_t ActivateCount() const noexcept { return activateCount_; }
    // The player: none until one is set.
    Player* GetPlayer() const noexcept { return player_; }
    void SetPlayer(Player* player) noexcept { player_ = player; }

    // The share of the floor's rooms already explored; none without a floor.
    float ExploredFraction() const noexcept { return 0.0f; }

private:
    Player* player_ = nullptr;
    std::int32_t startCount_ = 0;
    std::int32_t activateCount_ = 0;

public:
    // A room per grid cell, a null entry being no room.
    using RoomGrid = CellGrid<std::unique_ptr<Room>>;

    // The floor's grid as a stored run reads it, answered from the fields below (tests set them
    // directly until floors land): no grid exists before the first floor.
    const std::optional<RoomGrid>& Rooms() const noexcept { return rooms; }
    const std::optional<CellGrid<std::int32_t>>& MapCells() const noexcept { return mapCells; }
    std::int32_t CurrentRoomX() const noexcept { return currentRoomX; }
    std::int32_t CurrentRoomY() const noexcept { return currentRoomY; }
    fw::Vec2f LastSafePosition() const noexcept { return lastSafePosition; }

    std::optional<RoomGrid> rooms;
    std::optional<CellGrid<std::int32_t>> mapCells;
    std::int32_t currentRoomX = 0;
    std::int32_t currentRoomY = 0;
    fw::Vec2f lastSafePosition;
};

}  // namespace game

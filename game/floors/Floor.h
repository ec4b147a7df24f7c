#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"
#include "game/services/CellGrid.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class Room;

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
        if (currentRoomX < 0 || currentRoomY < 0 || currentRoomX >= rooms.Width() || currentRoomY >= rooms.Height()) {
            return nullptr;
        }
        return rooms.At(currentRoomX, currentRoomY).get();
    }
    void NotifyCurrentRoomObjects() {}
    // Makes a kind-5 current room activate its available objects; counts the requests.
    void ActivateCurrentRoomObjects() { ++activateCount_; }
    std::int32_t ActivateCount() const noexcept { return activateCount_; }
    Player* GetPlayer() const noexcept { return nullptr; }

    // The floor's rooms per room cell (a cell may hold none) and the current room's cell.
    CellGrid<std::shared_ptr<Room>> rooms;
    std::int32_t currentRoomX = -1;
    std::int32_t currentRoomY = -1;
    // 1 or 2, drawn when a floor starts; the progress gate tells 2 from every other value.
    std::int32_t floorVariant = 0;

private:
    std::int32_t startCount_ = 0;
    std::int32_t activateCount_ = 0;

public:
    // Map cell values per room cell, the size of the room grid; and the player's last calm position,
    // where a stored run starts again.
    CellGrid<std::int32_t> mapCells;
    fw::Vec2f lastSafePosition;
};

}  // namespace game

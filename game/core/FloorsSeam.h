#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class Room;

// What the game core uses of floors and rooms: the current floor, its update and passes, the end of a
// floor or run, and the room and layout data the start-up load reads.
class FloorsSeam {
public:
    virtual ~FloorsSeam() = default;

    // Runs on the worker.
    virtual void StartFloor() = 0;
    virtual void UpdateFloor(float dt, bool platformActive) = 0;
    virtual void DrawFloor(fw::QuadBatch& batch) = 0;
    virtual void DrawFloorUi(fw::QuadBatch& batch) = 0;
    virtual void DrawPauseMenu(fw::QuadBatch& batch) = 0;
    virtual float GetFlashAlpha() = 0;

    virtual bool IsRunOver() = 0;
    virtual std::int32_t GetFloorState() = 0;
    // The floor asks for the next floor.
    virtual bool HasRunEnded() = 0;
    virtual bool IsPauseOpen() = 0;
    virtual bool IsPauseOptionsOpen() = 0;
    virtual void StopCurrentRoomSounds() = 0;
    // The run is over: the floor hands over what the run unlocked, before the run end is booked.
    virtual void RecordRunUnlock() = 0;
    // Before each background screen-switch task starts.
    virtual void ClearItemMarkers() = 0;
    virtual void ValidateSoundHandles() = 0;
    virtual Room* CurrentRoom() = 0;
    virtual void NotifyCurrentRoomObjects() = 0;
    virtual Player* GetPlayer() = 0;

    virtual void LoadRoomLibrary() = 0;
    virtual void LoadLayoutParameters() = 0;
};

}  // namespace game

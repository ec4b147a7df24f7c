#pragma once

#include <cstdint>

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
    Room* CurrentRoom() const noexcept { return nullptr; }
    void NotifyCurrentRoomObjects() {}
    // Makes a kind-5 current room activate its available objects; counts the requests.
    void ActivateCurrentRoomObjects() { ++activateCount_; }
    std::int32_t ActivateCount() const noexcept { return activateCount_; }
    Player* GetPlayer() const noexcept { return nullptr; }

    // Floor music as the settings' music-layer option reaches it: no fade ever runs here, and the
    // layer and exit-open flags stay clear.
    bool UpdateMusicFade(float) noexcept { return false; }
    bool MusicLayerFlag() const noexcept { return false; }
    bool ExitOpen() const noexcept { return false; }

private:
    std::int32_t startCount_ = 0;
    std::int32_t activateCount_ = 0;
};

}  // namespace game

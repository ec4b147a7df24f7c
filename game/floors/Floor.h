#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
    Player* GetPlayer() const noexcept { return player_; }

    // Read by the touch controls: the game-over flag and the player (none until a test sets one).
    bool GameOver = false;
    void SetPlayer(Player* player) noexcept { player_ = player; }

    // Input block and pause-menu input (the input devices)
    void OnMenuAccept(bool) {}
    void OnMenuBack() {}
    void OnMenuAlternate() {}
    void OnMenuPreviousTab() {}
    void OnMenuNextTab() {}
    void OnMenuUp() {}
    void OnMenuDown() {}
    void OnMenuLeft() {}
    void OnMenuRight() {}
    void SetInputVector1(fw::Vec2f value) noexcept { inputMove_ = value; }
    void SetInputVector2(fw::Vec2f value) noexcept { inputAim_ = value; }
    void SetInputVector3(fw::Vec2f value) noexcept { inputStick_ = value; }
    fw::Vec2f GetInputVector1() const noexcept { return inputMove_; }
    fw::Vec2f GetInputVector2() const noexcept { return inputAim_; }
    fw::Vec2f GetInputVector3() const noexcept { return inputStick_; }
    void ClearInputVectors() noexcept {
        inputMove_ = inputAim_ = inputStick_ = fw::Vec2f::Zero;
        actionPressed_ = {};
        pauseInput_ = backInput_ = confirmInput_ = pointerHeld_ = altInput_ = pointerClick_ = false;
    }
    // Entry k holds action (8, 4, 5, 7, 6, 9, 10, 11)[k]; other entries are ignored.
    void SetActionPressed(std::int32_t entry, bool value) noexcept {
        if (entry >= 0 && entry < 8) {
            actionPressed_[static_cast<std::size_t>(entry)] = value;
        }
    }
    bool GetActionPressed(std::int32_t entry) const noexcept {
        return entry >= 0 && entry < 8 && actionPressed_[static_cast<std::size_t>(entry)];
    }
    void SetPauseInput(bool value) noexcept { pauseInput_ = value; }
    bool GetPauseInput() const noexcept { return pauseInput_; }
    void SetBackInput(bool value) noexcept { backInput_ = value; }
    bool GetBackInput() const noexcept { return backInput_; }
    void SetConfirmInput(bool value) noexcept { confirmInput_ = value; }
    bool GetConfirmInput() const noexcept { return confirmInput_; }
    void SetPointerHeld(bool value) noexcept { pointerHeld_ = value; }
    bool GetPointerHeld() const noexcept { return pointerHeld_; }
    void SetAltInput(bool value) noexcept { altInput_ = value; }
    bool GetAltInput() const noexcept { return altInput_; }
    void SetPointerClick(bool value) noexcept { pointerClick_ = value; }
    bool GetPointerClick() const noexcept { return pointerClick_; }
    void SetScrollValue(std::int32_t value) noexcept { scrollValue_ = value; }
    std::int32_t GetScrollValue() const noexcept { return scrollValue_; }
    std::int32_t GetPreviousScrollValue() const noexcept { return previousScrollValue_; }
    bool IsMapOpen() const noexcept { return false; }

    // Floor music as the settings' music-layer option reaches it: no fade ever runs here, and the
    // layer and exit-open flags stay clear.
    bool UpdateMusicFade(float) noexcept { return false; }
    bool MusicLayerFlag() const noexcept { return false; }
    bool ExitOpen() const noexcept { return false; }
    // The share of the floor's rooms already explored; none without a floor.
    float ExploredFraction() const noexcept { return 0.0f; }
    // Marks the room beyond the current room's door on a side as seen (records the sides asked for).
    void RevealNeighbour(std::int32_t side) { revealedSides.push_back(side); }
    std::vector<std::int32_t> revealedSides;

    // A hit on the player: the room's fight begins (once), the hit-music envelope starts, the hit is
    // recorded where the player stood, and rooms change phase. Placeholder bodies keep the values.
    void BeginRoomCombat() noexcept { combatStarted = true; }
    void StartHitMusicEnvelope() noexcept { hitMusicTimer = hitMusicLevel * -0.1f + 1.3f; }
    void RecordPlayerHit(fw::Vec2f point, bool shielded) noexcept {
        hitMarkerTimer = 0.0f;
        hitMarkerValue = 0.0f;
        hitPoint = point;
        hitShielded = shielded;
        ++playerHitCount;
    }
    void SetCurrentRoomPhase(std::int32_t phase) noexcept { currentRoomPhase = phase; }
    bool combatStarted = false;
    float hitMusicTimer = 0.0f;
    float hitMusicLevel = 0.0f;
    float hitMarkerTimer = 0.0f;
    float hitMarkerValue = 0.0f;
    fw::Vec2f hitPoint;
    bool hitShielded = false;
    std::int32_t playerHitCount = 0;
    std::int32_t currentRoomPhase = -1;

    // The actor manager and the featured actor: a cleared fight (every update while the room is clear),
    // the point rewards drop at (a zero point keeps the last), and the screen timers the follow-up waits for.
    void OnRoomCleared() noexcept { ++roomClearedCount; }
    void SetDropPoint(fw::Vec2f point, fw::Vec2f velocity) noexcept {
        if (point != fw::Vec2f::Zero) {
            dropPoint = point;
        }
        dropVelocity = velocity;
    }
    bool AreScreenTimersDone() const noexcept {
        return std::all_of(screenTimers.begin(), screenTimers.end(), [](float t) { return t <= 0.0f; });
    }
    std::int32_t roomClearedCount = 0;
    fw::Vec2f dropPoint;
    fw::Vec2f dropVelocity;
    std::array<float, 3> screenTimers{};

private:
    std::int32_t startCount_ = 0;
    std::int32_t activateCount_ = 0;
    fw::Vec2f inputMove_;
    fw::Vec2f inputAim_;
    fw::Vec2f inputStick_;
    std::array<bool, 8> actionPressed_{};
    bool pauseInput_ = false;
    bool backInput_ = false;
    bool confirmInput_ = false;
    bool pointerHeld_ = false;
    bool altInput_ = false;
    bool pointerClick_ = false;
    std::int32_t scrollValue_ = 0;
    std::int32_t previousScrollValue_ = 0;
    Player* player_ = nullptr;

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

    // Map reveals that interactive objects grant; the placeholder counts each kind of reveal.
    void RevealRoomsA() noexcept { ++revealCounts[0]; }
    void RevealRoomsB() noexcept { ++revealCounts[1]; }
    void RevealRandomRooms() noexcept { ++revealCounts[2]; }
    std::array<std::int32_t, 3> revealCounts{};

    // Read by the room drawing: the final encounter holds its room until a dialogue line releases
    // it; the sub-kind of the floor's kind-5 room with a non-zero sub-kind (0 when none).
    bool encounterHold = false;
    std::int32_t specialRoomValue = 0;
    // Floor generation: the rooms of a new floor on a level (or the saved run's floor), and the number
    // of target rooms a level asks for ({1, 1, 1, 2, 1, 2, 3, 1} for levels 0-7, 1 above).
    static std::int32_t TargetRoomCount(std::int32_t level) noexcept;
    void GenerateRooms(std::int32_t level, std::int32_t roomCount);
    // Whether the rooms were rebuilt from the saved run.
    bool resumedFloor = false;
    // What interactive objects ask of the floor when they are bought and broken: the exit indicator
    // of the room starts again, the burst animation starts at a point, and whether the current
    // objects room of sub-kind 0 has nothing left on display.
    void ClearExitIndicator() noexcept;
    void StartBurst(fw::Vec2f position, bool flag) noexcept;
    bool CurrentRoomObjectsDone() const;
    bool exitIndicatorShown = false;
    float burstTimer = 0.0f;
    std::int32_t burstFrame = -1;
    fw::Vec2f burstPosition;
    bool burstFlag = false;
    // What a featured actor's defeat and second form ask of the floor: a full-screen flash, whether a
    // point of the current room is clear of solid tiles, the room objects scattered from the drop
    // point, and the next encounter music.
    void StartScreenFlash(std::int32_t colour);
    bool IsFreeInCurrentRoom(fw::Vec2f point) const;
    void ScatterObjects(fw::Vec2f launch);
    void MusicStepForEncounter(bool advance);
    // What the player's update reads of the floor and asks of it.
    bool IsEncounterHeld() const noexcept;
    bool IsAnyPanelOpen() const noexcept;
    bool IsExitOpen() const noexcept;
    void ShowHudPrompt();
    void EnterGameOver();
    void ClearEventFlags();
};

}  // namespace game

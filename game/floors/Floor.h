#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/floors/Room.h"
#include "game/services/CellGrid.h"
#include "game/services/FmodEventInstanceHandle.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

class InputDeviceInterface;
class Player;
class TextRenderer;

// The play screen of one level of a run: the floor's grid of rooms and the map over it, the player,
// the current room and the room change in progress, the music that follows the fight, the in-game
// panels and the input of the frame. One floor lives for the whole program; StartFloor makes it new
// for every level. Its fields are open to the draw passes, the pause menu and the panels, which read
// and write them.
class Floor {
public:
    // A room per grid position, a null entry being no room; x is the first index, y the second.
    using RoomGrid = CellGrid<std::unique_ptr<Room>>;
    using IntGrid = CellGrid<std::int32_t>;

    // One entry of the distance walk's stack: a grid position and its distance in door steps (-1 for
    // the start entry).
    struct SearchStep {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        std::int16_t distance = 0;
    };

    // Door sides of a room and the map cell values.
    static constexpr std::int32_t SideLeft = 1;
    static constexpr std::int32_t SideRight = 2;
    static constexpr std::int32_t SideUp = 4;
    static constexpr std::int32_t SideDown = 8;
    static constexpr std::int32_t CellNone = 0;
    static constexpr std::int32_t CellUnseen = 1;
    static constexpr std::int32_t CellSeen = 2;
    static constexpr std::int32_t CellVisited = 3;

    static Floor& Instance();
    Floor();
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The opposite door side (1 and 2, 4 and 8); 0 for any other value.
    static std::int32_t OppositeSide(std::int32_t side) noexcept;

    // Lifetime: rebuilds the floor for the profile's level (a new run, the next level, a resumed run or
    // the base level).
    void StartFloor();
    bool IsReady() const noexcept;

    // Frame flow and passes.
    void Update(float dt, bool platformActive);
    void Draw(fw::QuadBatch& batch);
    void DrawUi(fw::QuadBatch& batch);
    void DrawPauseMenu(fw::QuadBatch& batch);
    // The full-screen flash strength 0..1.
    float FlashAmount() const noexcept;
    void ValidateSoundHandles();

    // Plain reads and writes of single fields.
    bool IsPauseOpen() const noexcept { return pauseOpen; }
    bool IsPauseOptionsOpen() const noexcept { return pauseOptionsOpen; }
    // The floor's own player, or the one a test or tool lent it (SetPlayer); none before the first floor.
    Player* GetPlayer() const noexcept { return lentPlayer_ != nullptr ? lentPlayer_ : player.get(); }
    // Lends the floor a player it does not own (null gives back its own).
    void SetPlayer(Player* lent) noexcept { lentPlayer_ = lent; }
    fw::Vec2f GuideDirection() const noexcept { return guideDirection; }
    bool IsUpgradePanelOpen() const noexcept { return upgradePanelOpen; }
    bool IsInfoPanelOpen() const noexcept { return infoPanelOpen; }
    bool IsChoicePanelOpen() const noexcept { return choicePanelOpen; }
    bool IsMapOpen() const noexcept { return mapOpen; }
    bool IsActionPanelOpen() const noexcept { return actionPanelOpen; }
    bool IsEntryListOpen() const noexcept { return entryListOpen; }
    // The sub-kind of the floor's kind-5 room with a non-zero sub-kind (the visitor room), 0 when none.
    std::int32_t VisitorRoomVariant() const noexcept { return specialRoomValue; }
    std::int32_t FloorVariant() const noexcept { return floorVariant; }
    const std::optional<RoomGrid>& Rooms() const noexcept { return rooms; }
    const std::optional<IntGrid>& MapCells() const noexcept { return mapCells; }
    std::int32_t CurrentRoomX() const noexcept { return currentRoomX; }
    std::int32_t CurrentRoomY() const noexcept { return currentRoomY; }
    fw::Vec2f LastSafePosition() const noexcept { return lastSafePosition; }
    std::int32_t GetFloorState() const noexcept { return floorState; }
    // Set when the run, or the visit of the base level, has ended.
    bool HasRunEnded() const noexcept { return runEnded; }
    bool IsEncounterHeld() const noexcept { return encounterHold; }
    void ReleaseEncounterHold() noexcept { encounterHold = false; }
    std::int32_t GetChoiceIndex() const noexcept { return choiceIndex; }
    void SetChoiceIndex(std::int32_t index) noexcept { choiceIndex = index; }
    void ClearExitIndicator() noexcept { exitIndicatorShown = false; }
    void RequestPausePrompt() noexcept { pausePromptRequested = true; }
    // The panels never turn the pointer off.
    bool IsPanelPointerOff() const noexcept { return false; }

    // Input of the frame, filled by the input devices during their poll. A vector that is not finite
    // is stored as zero.
    void SetInputVector1(fw::Vec2f value) noexcept;
    void SetInputVector2(fw::Vec2f value) noexcept;
    void SetInputVector3(fw::Vec2f value) noexcept;
    fw::Vec2f GetInputVector1() const noexcept { return inputMove; }
    fw::Vec2f GetInputVector2() const noexcept { return inputAim; }
    fw::Vec2f GetInputVector3() const noexcept { return inputStick; }
    // Zero vectors, no action and no menu press.
    void ClearInputVectors() noexcept;
    // Zero vectors and no gameplay action; the map key only when asked.
    void ClearGameplayInput(bool includeMapKey) noexcept;
    // Entry k holds action (8, 4, 5, 7, 6, 9, 10, 11)[k]; other entries are ignored.
    void SetActionPressed(std::int32_t entry, bool value) noexcept {
        if (entry >= 0 && entry < ActionCount) {
            actionPressed[static_cast<std::size_t>(entry)] = value;
        }
    }
    bool GetActionPressed(std::int32_t entry) const noexcept {
        return entry >= 0 && entry < ActionCount && actionPressed[static_cast<std::size_t>(entry)];
    }
    void SetPauseInput(bool value) noexcept { pauseInput = value; }
    bool GetPauseInput() const noexcept { return pauseInput; }
    void SetBackInput(bool value) noexcept { backInput = value; }
    bool GetBackInput() const noexcept { return backInput; }
    void SetConfirmInput(bool value) noexcept { confirmInput = value; }
    bool GetConfirmInput() const noexcept { return confirmInput; }
    void SetPointerHeld(bool value) noexcept { pointerHeld = value; }
    bool GetPointerHeld() const noexcept { return pointerHeld; }
    void SetAltInput(bool value) noexcept { altInput = value; }
    bool GetAltInput() const noexcept { return altInput; }
    void SetPointerClick(bool value) noexcept { pointerClick = value; }
    bool GetPointerClick() const noexcept { return pointerClick; }
    void SetScrollValue(std::int32_t value) noexcept { scrollValue = value; }
    std::int32_t GetScrollValue() const noexcept { return scrollValue; }
    std::int32_t GetPreviousScrollValue() const noexcept { return previousScrollValue; }

    // Pause-menu input from the input devices.
    void OnMenuAccept(bool pointer);
    void OnMenuBack();
    void OnMenuAlternate();
    void OnMenuPreviousTab();
    void OnMenuNextTab();
    void OnMenuUp();
    void OnMenuDown();
    void OnMenuLeft();
    void OnMenuRight();

    // Queries.
    // The room at the current grid position; none without a grid, outside it, or where no room stands.
    Room* CurrentRoom() const noexcept;
    // -1 without a current room.
    std::int32_t CurrentRoomTemplateIndex() const noexcept;
    // The profile's health is gone or the run ended on one of the last levels.
    bool IsRunOver() const noexcept;
    bool IsAnyPanelOpen() const noexcept;
    // The room's fight has begun and the room is not yet handled as cleared (the music layer's flag).
    bool IsCombatPending() const noexcept { return combatStarted && !roomDone; }
    // The room is done, or it holds a chest that is still dormant.
    bool IsExitOpen() const noexcept;
    bool AreLineTimersIdle() const noexcept { return lineTimerA <= 0.0f && lineTimerB <= 0.0f && lineTimerC <= 0.0f; }

    // Rooms and the map.
    void EnterRoom(std::int32_t entrySide);
    void StartRoomExit(std::int32_t side, bool fromMap);
    // Steps of the floor's update: the map key and the map screen (levels other than 1), the door
    // crossings with the last safe position, and the room switch with the arrival countdown (after
    // the overlay's own update; worldDt is the update's world time).
    void UpdateMapKey();
    void UpdateMapScreen();
    void UpdateDoorCrossings();
    void UpdateRoomSwitch(float worldDt);
    void RevealNeighbour(std::int32_t side);
    void MoveMapCursor(bool up, bool down, bool left, bool right);
    bool CanTravelByMap() const;
    // Closes the map (and drops a travel request) before a panel or event opens.
    void ClearEventFlags();
    void RefreshCurrentRoomDecor();
    void NotifyCurrentRoomObjects();
    void StopCurrentRoomSounds();
    void SetCurrentRoomPhase(std::int32_t phase);
    // Before a screen-switch task: the actor manager lets go of its actors and spawn markers.
    void ClearItemMarkers();

    // Floor generation: the rooms of a new floor on a level (or the saved run's floor), and the number
    // of target rooms a level asks for ({1, 1, 1, 2, 1, 2, 3, 1} for levels 0-7, 1 above).
    static std::int32_t TargetRoomCount(std::int32_t level) noexcept;
    void GenerateRooms(std::int32_t level, std::int32_t roomCount);
    // Whether the rooms were rebuilt from the saved run.
    bool resumedFloor = false;

    // Music, fight events and drops.
    // Runs the rise or fall ramp of the music layer; true while one runs.
    bool UpdateMusicFade(float dt);
    void BeginRoomCombat();
    void StartHitMusicEnvelope() noexcept;
    // A hit on the player, recorded where the player stood.
    void RecordPlayerHit(fw::Vec2f point, bool shielded);
    void OnRoomCleared();
    // A non-zero point replaces the drop point; the velocity is always taken.
    void SetDropPoint(fw::Vec2f point, fw::Vec2f velocity) noexcept;
    void StartScreenFlash(std::uint8_t colour);
    void StartBurst(fw::Vec2f position, bool flag) noexcept;
    bool IsFreeInCurrentRoom(fw::Vec2f point) const;
    void ScatterObjects(fw::Vec2f launch);
    void MusicStepForEncounter(bool advance);
    void ActivateCurrentRoomObjects();
    // Whether the current objects room of sub-kind 0 has nothing left on display.
    bool CurrentRoomObjectsDone() const;
    // Map reveals that interactive objects grant.
    void RevealRoomsA();
    void RevealRoomsB();
    void RevealRandomRooms();
    // The share of the floor's rooms already explored; 0 without any.
    float ExploredFraction() const;
    void ShowHudPrompt();
    void EnterGameOver();

    // How often a fight was cleared and a room's objects were woken, and the last hit on the player.
    std::int32_t roomClearedCount = 0;
    std::int32_t activateCount = 0;
    fw::Vec2f hitPoint;
    bool hitShielded = false;
    std::int32_t playerHitCount = 0;
    float hitMarkerTimer = 0.0f;
    float hitMarkerValue = 0.0f;

    static constexpr std::int32_t ActionCount = 8;

    // ---- The floor's data ----

    // Grids, the player and per-floor tables.
    std::optional<RoomGrid> rooms;
    std::optional<IntGrid> mapCells;
    std::optional<IntGrid> roomDistances;
    std::unique_ptr<Player> player;
    std::array<std::int32_t, 4> bobTable{};
    std::vector<SearchStep> searchStack;
    std::array<std::uint64_t, 4> choiceOptions{};
    std::atomic<bool> ready{false};

    // The current room and the room change.
    std::int32_t currentRoomX = 0;
    std::int32_t currentRoomY = 0;
    fw::Vec2f lastSafePosition;
    std::int32_t transitionPhase = 0;
    std::int32_t exitSide = 0;
    std::int32_t targetRoomX = 0;
    std::int32_t targetRoomY = 0;
    float exitDistance = 0.0f;
    float arrivalTimer = 0.0f;
    bool floorIntroDone = false;

    // Music that follows the fight.
    bool combatStarted = false;
    bool roomDone = false;
    float combatMusicLevel = 0.0f;
    float combatRiseTimer = 0.0f;
    float combatFallTimer = 0.0f;
    std::int32_t unclearedDistance = 0;
    float calmRampTimer = 0.0f;
    float calmTarget = 0.0f;
    float calmFrom = 0.0f;
    bool hubFadeUp = false;
    float hubFadeTimer = 0.0f;
    std::int32_t healthAtRoomEntry = 0;
    bool exitIndicatorShown = false;

    // Input of the frame: [0] shoot, [1] jump, [2] attack (also interact), [3] dash, [4] smash,
    // [5] hold, [6] super move, [7] map key.
    fw::Vec2f inputMove;
    fw::Vec2f inputAim;
    fw::Vec2f inputStick;
    std::array<bool, ActionCount> actionPressed{};
    std::int32_t scrollValue = 0;
    std::int32_t previousScrollValue = 0;
    bool pauseInput = false;
    bool backInput = false;
    bool confirmInput = false;
    bool pointerHeld = false;
    bool altInput = false;
    bool pointerClick = false;

    // The super-attack prompt's bob and the distance walk.
    float bobTimer = 0.0f;
    std::int32_t bobIndex = 0;
    std::int32_t roomSlotCount = 0;
    std::int32_t searchCount = 0;

    // The map screen.
    bool mapKeyWasDown = false;
    bool mapOpen = false;
    std::int32_t mapCursorX = 0;
    std::int32_t mapCursorY = 0;
    bool enteredFromMap = false;
    bool mapTravel = false;
    bool mapUpWasDown = false;
    bool mapDownWasDown = false;
    bool mapLeftWasDown = false;
    bool mapRightWasDown = false;
    bool confirmLatchPad = false;
    bool mapKeyLatch = false;

    // Panels and their latches.
    bool upgradePanelOpen = false;
    bool infoPanelOpen = false;
    bool entryListOpen = false;
    bool actionPanelOpen = false;
    bool actionConfirmWasDown = false;
    bool actionBackWasDown = false;
    bool interactWasDown = false;
    bool interactConsumed = false;

    // The pause menu.
    bool pauseOpen = false;
    bool pauseOptionsOpen = false;
    bool pauseNoticeShown = false;
    bool pauseConfirmShown = false;
    bool pauseConfirmYes = false;
    bool pausePromptRequested = false;
    bool backLatched = false;
    bool panelBackWasDown = false;
    bool confirmLatched = false;
    bool pauseWasDown = false;
    bool altLatched = false;
    std::optional<fw::IntPoint2> lastPointerPosition;
    fw::IntRect dividerRect{1121, 65, 102, 2};
    fw::PackedColor warningColour = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);
    fw::PackedColor accentColour = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
    fw::PackedColor shadeColour = fw::PackedColor::FromRgbaBytes(31, 24, 51, 255);
    std::int32_t pauseCursor = 0;
    std::int32_t pauseCursorShown = 0;
    float pauseBlinkTimer = 0.0f;
    std::int32_t pauseBlinkFrame = 0;

    // The end of the run, encounters and the screen flash. floorState is 6 when the run has ended on
    // one of the last levels.
    std::int32_t floorState = 0;
    bool runEnded = false;
    float encounterClock = 0.0f;
    float musicStepDelay = 0.0f;
    std::int32_t musicStep = 0;
    bool encounterHold = false;
    float encounterFlashDelay = 0.0f;
    float flashTimer = 0.0f;
    std::uint8_t flashColour = 0;

    // Seals, guidance and the floor's draws.
    std::int32_t targetRoomCount = 0;
    std::int32_t targetRoomsDone = 0;
    fw::Vec2f guideDirection;
    std::int32_t specialRoomValue = 0;
    // 1 or 2, drawn when a floor starts; the progress gate tells 2 from every other value.
    std::int32_t floorVariant = 0;

    // The burst animation (frame -1 is off), the hit-music envelope and where room objects drop.
    float burstTimer = 0.0f;
    std::int32_t burstFrame = -1;
    fw::Vec2f burstPosition;
    bool burstFlag = false;
    float hitMusicTimer = 0.0f;
    float hitMusicLevel = 0.0f;
    fw::Vec2f dropPoint;
    fw::Vec2f dropVelocity;

    // The choice panel.
    bool choicePanelOpen = false;
    std::int32_t choiceIndex = 0;
    bool choiceLeftWasDown = false;
    bool choiceRightWasDown = false;
    bool choiceConfirmWasDown = false;
    bool choiceAltWasDown = false;

    // Looping sounds, clocks and the delays of the floor's dialogue lines 33, 32 and 34.
    FmodEventInstanceHandle ambienceSound;
    FmodEventInstanceHandle choiceSound;
    float gaugeClock = 0.0f;
    float ambientClockA = 0.0f;
    float ambientClockB = 0.0f;
    float lineTimerA = 0.0f;
    float lineTimerB = 0.0f;
    float lineTimerC = 0.0f;

    // In-game panels and interactions, and the pause menu (FloorPanels.cpp, FloorPauseMenu.cpp,
    // FloorPauseMenuDraw.cpp).
    void OpenChoicePanel(bool scattered);
    void RefreshChoiceOptions();
    void TakeChoice();
    void OpenActionPanel(bool alternative);
    // The update's panel steps: the choice and action panels while open, the base level's panels
    // and spots (dt: world time), and the interact button's spots on the other levels.
    void UpdateChoicePanelInput();
    void UpdateActionPanelInput();
    void UpdateBaseLevelPanels(float dt);
    void UpdateInteractions();
    // specialCount pickups of the special kind, then 8 to 11 of small change, fanned upward from the
    // player.
    void LaunchPickupBurst(std::int32_t specialCount);
    // Ends the run as entry 2, 3 or 4 of the menu chose.
    void ApplyPauseChoice(std::int32_t choice);
    // One entry label (0-4), or the divider (5), centred at row y.
    void DrawPauseEntry(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t y,
                        std::int32_t entry, fw::PackedColor colour, std::optional<fw::IntPoint2> pointer);
    // Tests hear the panels' and the menu's sounds here instead of the sound manager (none: played).
    static void SetMenuSoundPlayer(std::function<void(std::int32_t)> player);
    // Floor update, music, fight events, drops and the end of a run.
    // Called with each update step's number (1-27) as the step begins; empty in play.
    std::function<void(std::int32_t step)> updateStepObserver;
    // The calm layer's target from the distance to the next fight; immediate applies it at once.
    void UpdateCalmMusic(bool immediate);
    // The per-update music envelopes, each on game time: the hit envelope (C), the calm ramp (B) and
    // the base level's crossfade.
    void StepHitMusic(float dt);
    void StepCalmRamp(float dt);
    void StepHubFade(float dt);
    // Starts (true) the level's music unless it already plays, or fades the current music out.
    void PlayRoomStinger(bool play);
    void ComputeDistanceToUnclearedRoom();
    // Once per floor, when the first arrival settles.
    void OnFloorArrival();
    void SpawnAtLevelAnchor();
    void EnterGameOverWithTransition();
    void SpawnDriftParticle();
    void SpawnRisingParticle();
    // The music number of a level's list (silence outside it).
    static std::int32_t LevelMusicNumber(std::int32_t level);
    // The ending state of a run completed on one of the last levels.
    static constexpr std::int32_t RunCompleteState = 6;
    // The draw passes' bodies, between the caller's Begin and End (Draw and DrawUi open and close the
    // batch around them).
    void DrawWorldLayer(fw::QuadBatch& batch);
    void DrawInterfaceLayer(fw::QuadBatch& batch);
    // The end of a run: hands the run's unlock to the profile's PanelSequence, which the run summary
    // and the choice between it and the ending pictures read.
    void RecordRunUnlock();

    // Where the pointer reaches the pause menu, in screen units, as its draw lays it out for the input
    // in use (touch play taps these): the hover box of entry 0-4 in the entry list (none for an entry
    // the level leaves out), and the span of the confirmation prompt's yes or no choice.
    std::optional<fw::IntRect> PauseEntryHitArea(std::int32_t entry) const;
    std::optional<fw::IntRect> PauseChoiceHitArea(bool yes) const;

private:
    Player* lentPlayer_ = nullptr;

    // In-game panels and the pause menu.
    struct PanelInput {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool pointerMode = false;
    };
    PanelInput ReadPanelInput() const;
    std::int32_t ChoiceCount() const noexcept;
    bool IsCurrentRoomKind(std::int32_t kind) const;
    void OpenMessage(std::int32_t content);
    // Interact pressed now, not in the last update, and not yet used; clears the use once released.
    bool InteractFresh();
    void AdvanceDialogue();
    void ClosePauseMenu();
    bool QuitLosesRoom() const;
    bool PointerMoved(const std::optional<fw::IntPoint2>& pointer) const;
    void DrawPauseChoices(fw::QuadBatch& batch, const TextRenderer& font, std::int32_t y, bool touch,
                          std::optional<fw::IntPoint2> hoverPointer);
    static FmodEventInstanceHandle PlayMenuSound(std::int32_t sound);
    // Room changes and the map: the room at a grid position (none outside the grid), the switch to
    // the target room, the exit side that map travel takes (0 when no door of the target fits), and
    // whether the map was open when this update's map steps began.
    Room* RoomAt(std::int32_t x, std::int32_t y) const noexcept;
    void SwitchRoom();
    std::int32_t ChooseMapExitSide() const;
    bool mapWasOpen_ = false;
    // Floor update, music and fight events.
    void TraceUpdateStep(std::int32_t step) const {
        if (updateStepObserver) {
            updateStepObserver(step);
        }
    }
    void PollInput(InputDeviceInterface* device, float dt, bool hostActive);
    // Opens the pause menu on its first entry (without the opening sound) and pauses the player's loops.
    void OpenPauseMenu();
    // The pause input closes the menu: prompt and options close too, the closing sound plays and the
    // player's loops resume.
    void ClosePauseFromToggle();
    void StepPauseHighlight(float dt);
    void StepBurstAndBob(Player* player, float gameDt, float worldDt);
    void UpdatePlayerAndActors(Room& room, Player& player, InputDeviceInterface* device, bool cleared, float gameDt,
                               float worldDt);
    void StepLineTimers(float dt);
    void StepEncounterClocks(float dt);
    void StepSuperMeter(const Player& player, float dt);
    bool AllPlainRoomsVisited() const;
    // Calls f(room, map cell) for every grid position holding a room, first index outer.
    template <typename F>
    void ForEachRoomCell(F&& f) {
        if (!rooms || !mapCells) {
            return;
        }
        for (std::int32_t x = 0; x < rooms->Width(); ++x) {
            for (std::int32_t y = 0; y < rooms->Height(); ++y) {
                if (const Room* room = rooms->At(x, y).get()) {
                    f(*room, mapCells->At(x, y));
                }
            }
        }
    }
    // The world pass's interaction prompts over the room's spots.
    void DrawInteractionPrompts(fw::QuadBatch& batch, const Room& room, const Player& p, fw::Vec2f offset,
                                fw::PackedColor highlight) const;
};

}  // namespace game

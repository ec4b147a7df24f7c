/*
 * Puts the shared floor and the services around it into a known state, so that a test can play the
 * floor step by step. The floor, profile and settings are singletons, so what one test changes
 * stays until something resets it; Enter sets the scene up, Leave takes it down, and the two
 * belong in pairs. Enter ends in UseGrid, which wipes the floor through ResetFloor and builds a
 * single room. A test may call UseGrid again for a larger grid, then let time pass with Play.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "game/core/FloorOverlayPanel.h"
#include "game/core/ScreenTransition.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SaveStorage.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tests/support/game/EffectWorldScope.h"
#include "tools/harness/TestRoomActor.h"

namespace game::floortest {

// A floor in play on level 2 without the generator: a grid the test fills with rooms, every map cell
// unseen, the player standing in the current room, the arrival settled, and the services a run leaves
// (10 of 10 health, no options or run flags, no saved run, touch play, default settings, a seeded
// random source, numbered effect definitions, empty rings and an idle hit pause).
class FloorPlayScene {
public:
    static constexpr std::int32_t Seed = 38;
    static constexpr std::int32_t RunLevel = 2;
    static constexpr float Step = 1.0f / 60.0f;

    void Enter() {
        // Has to come before the setters below: a read now finds no stored settings and a write
        // ends in a stub that reports success, which keeps the real settings file out of the test.
        settings.SetFileAccess(
            {[] { return std::optional<GameSettings::Bytes>(); }, [](std::span<const std::uint8_t>) { return true; }});
        settings.SetGameSpeed(10);
        settings.SetDefeatAssist(0);
        settings.SetReduceFlashing(false);
        settings.SetTutorialMode(PlayerProfile::IntroductionCompleted);
        // The fixed seed makes the random draws repeat, so a result does not depend on which tests
        // ran before.
        RandomSource::Instance().Generator() = TinyMt32Generator(Seed);
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = RunLevel;
        profile.SelectionsActive = false;
        profile.BeginRun(false);
        // Set after ResetToDefaults and BeginRun, so that 10 of 10 stands whatever those two leave
        // behind.
        profile.MaxHealth = profile.Health = 10;
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
        SmallSingletonC& hitPause = SmallSingletonC::Instance();
        hitPause.Timer = hitPause.SelectedFreeze = hitPause.SelectedSlow = 0.0f;
        InputBindings::Instance().SetActiveDevice(nullptr);
        ScreenTransition::Instance().Start(false);
        // Follows Start, so that the test begins in state 0 whatever state Start selects.
        ScreenTransition::Instance().SetState(0);
        GuidePresenter::ResetForTests(0);
        ProjectileManager::Instance().ClearAll();
        PickupPool::Instance().Ring().CollectAll();
        // Created before UseGrid builds the rooms and the player, and released in Leave only after
        // ResetFloor has destroyed them, so the effect world outlives both.
        effects = std::make_unique<testsupport::EffectWorldScope>(testsupport::EffectWorldScope::NumberedTypes(200));
        UseGrid(1, 1);
    }

    void Leave() {
        ResetFloor();
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
        effects.reset();
        settings.SetGameSpeed(10);
        settings.SetDefeatAssist(0);
        settings.SetReduceFlashing(false);
        settings.SetNeedsSave(false);
        // The real file functions return only once the values are back and the save flag is
        // cleared; restored earlier, they could carry a test's settings to disk.
        settings.SetFileAccess({&SaveStorage::ReadSettingsFile, &SaveStorage::WriteSettingsFile});
        profile.ResetToDefaults();
        profile.GameMode = 0;
        GuidePresenter::ResetForTests(0);
    }

    // A fresh floor of columns x rows plain rooms, each with a door on every side, every map cell
    // unseen; the player stands in room (0, 0), which is the current room.
    void UseGrid(std::int32_t columns, std::int32_t rows) {
        // Starting from a wiped floor lets a test call this again after Enter to swap the 1 x 1
        // grid for another size.
        ResetFloor();
        floor.rooms.emplace(columns, rows);
        floor.mapCells.emplace(columns, rows);
        floor.roomDistances.emplace(columns, rows);
        for (std::int32_t x = 0; x < columns; ++x) {
            for (std::int32_t y = 0; y < rows; ++y) {
                floor.rooms->At(x, y) = std::make_unique<Room>(0, 0, 0);
                floor.mapCells->At(x, y) = Floor::CellUnseen;
                // A solid bottom row for the player to stand on.
                for (std::int32_t tx = 0; tx < 42; ++tx) {
                    floor.rooms->At(x, y)->SetTile(tx, 29, 32);
                }
            }
        }
        // One slot per cell: a 3 x 2 grid gives 6 slots and a search stack of 6 entries. The two
        // sizes have to stay equal.
        floor.roomSlotCount = columns * rows;
        floor.searchStack.assign(static_cast<std::size_t>(floor.roomSlotCount), {});
        floor.currentRoomX = 0;
        floor.currentRoomY = 0;
        floor.player = std::make_unique<Player>(168.0f, 104.0f);
        // Set last, once rooms, map and player exist; ResetFloor clears it before it frees them.
        floor.ready = true;
    }

    // Every field the floor's update and events touch, as a new floor has them.
    void ResetFloor() {
        // The singleton is never rebuilt between tests, so each field is put back by hand. A field
        // added to the floor's update needs a line here too, or its value leaks into the next
        // test.
        Floor& f = floor;
        f.SetPlayer(nullptr);
        f.updateStepObserver = nullptr;
        f.ready = false;
        f.player.reset();
        f.rooms.reset();
        f.mapCells.reset();
        f.roomDistances.reset();
        f.searchStack.clear();
        f.searchCount = f.roomSlotCount = 0;
        f.currentRoomX = f.currentRoomY = 0;
        f.transitionPhase = 0;
        f.arrivalTimer = 0.0f;
        f.floorIntroDone = f.combatStarted = f.roomDone = false;
        f.combatMusicLevel = f.combatRiseTimer = f.combatFallTimer = 0.0f;
        f.unclearedDistance = 0;
        f.calmRampTimer = f.calmTarget = 0.0f;
        f.calmFrom = -1.0f;
        f.hubFadeUp = false;
        // This timer, calmFrom and burstFrame do not start at zero (3, -1 and -1), so zeroing
        // everything would not give the state of a new floor.
        f.hubFadeTimer = 3.0f;
        f.healthAtRoomEntry = 0;
        f.exitIndicatorShown = false;
        f.ClearInputVectors();
        f.scrollValue = f.previousScrollValue = 0;
        f.bobTimer = 0.0f;
        f.bobIndex = 0;
        f.mapKeyWasDown = f.mapOpen = f.mapTravel = f.enteredFromMap = f.mapKeyLatch = false;
        f.upgradePanelOpen = f.infoPanelOpen = f.entryListOpen = f.actionPanelOpen = f.choicePanelOpen = false;
        f.interactWasDown = f.interactConsumed = f.panelBackWasDown = f.pauseWasDown = false;
        f.pauseOpen = f.pauseOptionsOpen = f.pauseConfirmShown = f.pausePromptRequested = false;
        f.backLatched = f.confirmLatched = f.altLatched = false;
        f.pauseCursor = f.pauseCursorShown = f.pauseBlinkFrame = 0;
        f.pauseBlinkTimer = 0.0f;
        f.floorState = 0;
        f.runEnded = false;
        f.encounterClock = f.musicStepDelay = f.encounterFlashDelay = f.flashTimer = 0.0f;
        f.musicStep = 0;
        f.encounterHold = false;
        f.flashColour = 0;
        f.targetRoomCount = f.targetRoomsDone = 0;
        f.burstTimer = 0.0f;
        f.burstFrame = -1;
        f.hitMusicTimer = f.hitMusicLevel = 0.0f;
        f.dropPoint = f.dropVelocity = fw::Vec2f::Zero;
        f.choiceOptions = {};
        f.ambienceSound = f.choiceSound = FmodEventInstanceHandle::Empty;
        f.gaugeClock = f.ambientClockA = f.ambientClockB = 0.0f;
        f.lineTimerA = f.lineTimerB = f.lineTimerC = 0.0f;
    }

    // The cell must lie inside the grid of the last UseGrid call and hold a room, since the
    // pointer is dereferenced directly.
    Room& RoomAt(std::int32_t x, std::int32_t y) { return *floor.rooms->At(x, y); }
    Room& Current() { return *floor.CurrentRoom(); }

    // Keeps the room's fight going: one live actor in its first group.
    static void AddLiveActor(Room& room) { room.actorsA.push_back(std::make_shared<TestRoomActor>(true)); }

    // Time passes in equal steps: with the default dt, Play(60) is about one second and Play(30)
    // half of one. A count of zero runs no update.
    void Play(std::int32_t steps, float dt = Step) {
        for (std::int32_t i = 0; i < steps; ++i) {
            floor.Update(dt, true);
        }
    }

    Floor& floor = Floor::Instance();
    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings& settings = GameSettings::Instance();
    std::unique_ptr<testsupport::EffectWorldScope> effects;
};

// Ties the scene to GoogleTest, which calls TearDown even when a fatal assertion ends the test
// body early, so Leave still restores the shared services.
class FloorPlayTest : public ::testing::Test, public FloorPlayScene {
protected:
    void SetUp() override { Enter(); }
    void TearDown() override { Leave(); }
};

}  // namespace game::floortest

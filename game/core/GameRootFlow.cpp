#include <cassert>

#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/KeyboardInput.h"
#include "framework/math/PackedColor.h"
#include "game/core/BackgroundTaskError.h"
#include "game/core/DataSeam.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameRoot.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/menus/GameSettings.h"

namespace game {

namespace {

// Floor states that end a floor or a run (the floor's own numbering).
constexpr std::int32_t FloorStateNextLevel = 2;
constexpr std::int32_t FloorStateRestart = 3;
constexpr std::int32_t FloorStateToTitle = 4;
constexpr std::int32_t NoTextPanel = 3;
constexpr std::int32_t ModeBetweenRuns = 1;
constexpr std::int32_t ModeIntroduction = 4;
const fw::PackedColor PanelTint = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);

}  // namespace

// The body clears the overlay as its last action (a release store): once it reads as off, everything
// the body wrote is visible here.
bool GameRoot::TaskMayRun() const { return seams_.transition->IsLoadingOverlayShown(); }

void GameRoot::AssertNoTaskRunning() const {
    // The flow keeps the transition busy while a body runs; touching what the body prepares would race.
    assert(!TaskMayRun());
}

void GameRoot::StepFrame(float dt) {
    if (taskFailed_.load(std::memory_order_acquire)) {
        throw BackgroundTaskError(taskError_);
    }
    GameSettings& settings = seams_.menus->Settings();
    if (ExitFullScreenRequested && deviceManager_->FullScreen()) {
        const std::int32_t old = settings.WindowMode();
        savedDisplayMode_ = old;
        settings.SetWindowMode(2);
        settings.SetDisplayChanged(true);
        if (old != 2) {
            settings.SetNeedsSave(true);
        }
        deviceManager_->SetFullScreen(false);
        ExitFullScreenRequested = false;
        deviceManager_->ApplySettings();
    }
    if (DisplayChangeRequested) {
        DisplayChangeRequested = false;
        deviceManager_->ApplySettings();
    }
    if (FrameRateChangeRequested) {
        FrameRateChangeRequested = false;
        ApplyFrameRateMode();
        deviceManager_->ApplySettings();
    }
    // The game-service access point shows only on the bare title menu.
    MenusSeam& menus = *seams_.menus;
    const bool bareTitle = phase_ == 4 && !menus.MenuOptionsOpen() && !menus.MenuCreditsOpen() &&
                           !menus.MenuDialogOpen() && menus.MenuState() != 2;
    seams_.services->UpdatePlatformServices(bareTitle);
    seams_.services->NotifyDeviceIfPending();

    currentKeyboard_ = fw::KeyboardInput::GetState();
    if (currentKeyboard_.IsKeyDown(F2Key) && previousKeyboard_.IsKeyUp(F2Key)) {
        ShowFrameRate = !ShowFrameRate;
    }
    if (seams_.services->HasActiveDevice()) {
        seams_.services->UpdateDeviceVibration(dt);
    }
    RunPhase(dt);
    RunCommonTail(dt);
}

void GameRoot::RunPhase(float dt) {
    switch (phase_) {
    case 0:
        phase_ = 1;
        break;
    case 1:
        phase_ = 2;
        loadingData_.store(true, std::memory_order_release);
        seams_.transition->SetState(0);
        seams_.services->LoadBank(0);
        StartBackgroundTask(&GameRoot::LoadGameData);
        break;
    case 2:
        RunLoadingPhase(dt);
        break;
    case 4:
        RunTitlePhase(dt);
        break;
    case 5:
        RunPlayPhase(dt);
        break;
    case 6:
        RunPanelPhase(dt);
        break;
    case 7:
        RunTextPanelPhase(dt);
        break;
    default:
        break;
    }
}

void GameRoot::RunLoadingPhase(float dt) {
    seams_.menus->UpdateLoadingIndicator(dt);
    if (LoadingData()) {
        return;
    }
    ScreenTransition& transition = *seams_.transition;
    ServicesSeam& services = *seams_.services;
    if (transition.IsCoveredIdle() && !services.IsLoadingBanks() && !services.IsSyncPending()) {
        services.RequestTrackingAuthorization();
        phase_ = 4;
        transition.SetState(1);
        services.PlaySound(TitleMusic);
    } else if (transition.IsClear() && !services.IsLoadingBanks()) {
        transition.Start(false);
    }
}

void GameRoot::RunTitlePhase(float dt) {
    seams_.menus->UpdateMenu(IsActive(), dt);
    ScreenTransition& transition = *seams_.transition;
    if (seams_.menus->MenuStartRequested() && transition.IsCoveredIdle()) {
        seams_.services->StopCurrentMusic();
        seams_.services->SelectGameMode(false);
        phase_ = 5;
        PrepareFloorChange();
        StartBackgroundTask(&GameRoot::StartNewRunTask);
        transition.StartReveal(true);
    }
}

void GameRoot::RunPlayPhase(float dt) {
    ServicesSeam& services = *seams_.services;
    FloorsSeam& floors = *seams_.floors;
    ScreenTransition& transition = *seams_.transition;
    // The touch controls read the run's meter, and the pointer is read through them and the floor's
    // pause state: both wait while a body builds the floor.
    const bool taskMayRun = TaskMayRun();
    if (!taskMayRun) {
        services.UpdateTouchAnimation(dt);
    }
    if (transition.IsHolding()) {
        if (!taskMayRun && services.HasActiveDevice()) {
            services.DetectPointerMotion(IsActive());
        }
    } else {
        AssertNoTaskRunning();
        floors.UpdateFloor(dt, IsActive());
    }
    if (transition.IsCoveredIdle() && floors.IsRunOver()) {
        FinishFloor();
    } else if (transition.IsCoveredIdle() && floors.HasRunEnded()) {
        services.ApplyStartMode(false);
        if (services.GameMode() == ModeBetweenRuns) {
            services.SetReturningFlag();
        }
        PrepareFloorChange();
        // Saved before the body starts: the floor task rebuilds the run the save reads.
        services.SaveProfile(false, false);
        StartBackgroundTask(&GameRoot::StartFloorTask);
        transition.StartReveal(true);
    }
}

// The run or the floor has ended while the screen is covered: bookkeeping, the next screen, and a
// save of the profile before any body starts.
void GameRoot::FinishFloor() {
    ServicesSeam& services = *seams_.services;
    FloorsSeam& floors = *seams_.floors;
    ScreenTransition& transition = *seams_.transition;
    seams_.data->StopAllActorSounds();
    floors.StopCurrentRoomSounds();
    const std::int32_t state = floors.GetFloorState();
    const bool keepRun = state == FloorStateToTitle && services.GameMode() != ModeBetweenRuns &&
                         services.GameMode() != ModeIntroduction;
    void (GameRoot::*body)() = nullptr;
    if (state == FloorStateToTitle) {
        EnterTitle();
    } else if (state == FloorStateNextLevel) {
        services.SelectGameMode(true);
        PrepareFloorChange();
        body = &GameRoot::StartFloorTask;
    } else if (state == FloorStateRestart) {
        PrepareRestart();
        body = &GameRoot::StartFloorTask;
    } else {
        // The run is over: what it unlocked decides between the run summary and the ending pictures.
        floors.RecordRunUnlock();
        services.RecordRunEnd();
        if (services.PanelSequence() != 0 || services.RunChoice() == NoTextPanel) {
            if (seams_.menus->Settings().ShowPanelScreen()) {
                PreparePanelScreen();
                body = &GameRoot::EnterPanelScreenTask;
            } else {
                PrepareRestart();
                body = &GameRoot::StartFloorTask;
            }
        } else {
            services.SetReturningFlag();
            phase_ = 7;
            seams_.menus->OpenTextPanel(services.RunChoice());
            transition.ShowLoadingOverlay();
            body = &GameRoot::LoadTextPanelTask;
        }
    }
    services.SaveProfile(keepRun, false);
    if (body != nullptr) {
        StartBackgroundTask(body);
    }
    transition.StartReveal(phase_ == 5);
}

void GameRoot::RunPanelPhase(float dt) {
    ScreenTransition& transition = *seams_.transition;
    // The panel screen is prepared on the worker while the loading overlay shows.
    if (!transition.IsBusy()) {
        seams_.menus->UpdatePanelScreen(IsActive(), dt);
    }
    if (!transition.IsCoveredIdle()) {
        return;
    }
    ServicesSeam& services = *seams_.services;
    if (services.PanelSequence() != 0 || services.RunChoice() == NoTextPanel) {
        phase_ = 5;
        PrepareRestart();
        StartBackgroundTask(&GameRoot::StartFloorTask);
        transition.StartReveal(true);
    } else {
        ReturnToTitle();
    }
}

void GameRoot::RunTextPanelPhase(float dt) {
    ScreenTransition& transition = *seams_.transition;
    MenusSeam& menus = *seams_.menus;
    if (!menus.IsTextPanelAtEnd()) {
        if (!transition.IsBusy()) {
            menus.UpdateTextPanel(IsActive(), dt);
        }
        if (menus.IsTextPanelAtEnd()) {
            transition.Start(true);
            seams_.services->StopCurrentMusic();
        }
    }
    if (!transition.IsCoveredIdle()) {
        return;
    }
    if (menus.Settings().ShowPanelScreen()) {
        EnterPanelScreen();
    } else {
        ReturnToTitle();
    }
}

void GameRoot::EnterTitle() {
    phase_ = 4;
    seams_.menus->ResetMenu();
    seams_.services->PlaySound(TitleMusic);
}

void GameRoot::ReturnToTitle() {
    EnterTitle();
    seams_.transition->StartReveal(false);
}

void GameRoot::PreparePanelScreen() {
    phase_ = 6;
    seams_.transition->ShowLoadingOverlay();
    seams_.menus->SetPanelScreenTint(PanelTint);
}

void GameRoot::EnterPanelScreen() {
    PreparePanelScreen();
    StartBackgroundTask(&GameRoot::EnterPanelScreenTask);
    seams_.transition->StartReveal(false);
}

// The run starts again: the player returns, and the floor is rebuilt behind the loading overlay.
void GameRoot::PrepareRestart() {
    seams_.services->SetReturningFlag();
    seams_.services->ApplyStartMode(true);
    PrepareFloorChange();
}

void GameRoot::PrepareFloorChange() {
    seams_.transition->ShowLoadingOverlay();
    ClearItemMarkers();
}

void GameRoot::ClearItemMarkers() {
    seams_.floors->ClearItemMarkers();
}

void GameRoot::RunCommonTail(float dt) {
    ServicesSeam& services = *seams_.services;
    ScreenTransition& transition = *seams_.transition;
    services.UpdateAchievements(dt);
    transition.Update(dt);
    if ((phase_ == 4 && seams_.menus->MenuOptionsOpen()) ||
        (phase_ == 5 && !TaskMayRun() && seams_.floors->IsPauseOptionsOpen())) {
        seams_.menus->UpdateOptions(dt);
    }
    // While a body rebuilds the floor and the run, the play time and the floor's sound handles wait.
    const bool busy = transition.IsBusy();
    if (phase_ >= 4 && services.HasActiveDevice() && !busy) {
        services.AddPlayTime(dt);
    }
    previousKeyboard_ = currentKeyboard_;
    services.UpdateSound();
    if (phase_ == 5 && !busy) {
        seams_.floors->ValidateSoundHandles();
    }
}

}  // namespace game

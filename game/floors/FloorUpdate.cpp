// The floor's fixed step: input, the pause menu, game and world time, the music envelopes, the panels
// and the map, and then the world in its fixed order (player, actors, projectiles, effects, pickups,
// room, cell field, door crossings and the room switch).
#include <algorithm>
#include <cstdint>

#include "game/core/FloorOverlayPanel.h"
#include "game/core/ScreenTransition.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomCellField.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t DriftLevel = 2;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t ObjectsKind = 5;
constexpr std::int32_t DeviceKind = 6;
constexpr std::int32_t PauseOpenSound = 25;
constexpr std::int32_t PauseCloseSound = 26;
constexpr std::int32_t PauseMoveSound = 24;
constexpr std::int32_t MeterFullSound = 197;
constexpr std::int32_t MeterNearlyFullEffect = 114;
constexpr std::int32_t MeterFullEffect = 115;
constexpr std::int32_t SuperMeterOption = 7;
// Seconds per animation frame. The pause highlight, the burst and the bob share it, so a change
// alters the pace of all three.
constexpr float FrameStep = 0.05f;
constexpr float GaugeGain = 0.35f;
// The encounter clock stops growing once it has reached this many seconds; the last addition may
// carry it slightly past.
constexpr float EncounterClockLimit = 100.0f;
constexpr float DriftInterval = 0.08f;
constexpr float RisingInterval = 0.32f;

}  // namespace

// Three clocks run through the step. The plain dt drives input and the pause highlight, gameDt
// adds the game speed setting, and worldDt is gameDt scaled once more by SmallSingletonC. A new
// step must pick its clock with care, since work on worldDt slows with the world while work on
// gameDt does not. The step ends early when the floor is not ready, while the pause menu is open,
// and when there is no room or player.
void Floor::Update(float dt, bool hostActive) {
    TraceUpdateStep(1);
    if (!IsReady()) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    Player* const hero = GetPlayer();

    TraceUpdateStep(2);
    PollInput(device, dt, hostActive);

    TraceUpdateStep(3);
    // Once the run has ended, the input just polled is wiped before anything below can read it.
    // The toggle sits in the else branch, so the pause button does nothing from then on.
    if (IsRunOver() || runEnded) {
        ClearGameplayInput(true);
        pauseInput = backInput = confirmInput = altInput = false;
    } else if (pauseInput && !pauseWasDown) {
        // When the pause and back inputs arrive together while one of these panels is open, the
        // press belongs to the panel and must not bring up the pause menu as well. A latched back
        // press blocks the toggle in the same way.
        const bool panelBack = backInput && (upgradePanelOpen || entryListOpen || infoPanelOpen || actionPanelOpen);
        if (!backLatched && !panelBack) {
            if (pauseOpen) {
                ClosePauseFromToggle();
            } else {
                SoundManager::Instance().Play(PauseOpenSound);
                OpenPauseMenu();
            }
        }
    }

    TraceUpdateStep(4);
    // Stored only after the toggle test. Stored before it, every press would look already held and
    // the menu would never open or close.
    pauseWasDown = pauseInput;

    TraceUpdateStep(5);
    if (pauseOpen) {
        StepPauseHighlight(dt);
    }

    TraceUpdateStep(6);
    float gameDt = dt;
    const std::int32_t speed = GameSettings::Instance().GameSpeed();
    // A setting of 10 is normal speed and leaves dt exactly as it came. A setting of 12 turns a dt
    // of 0.05 into 0.06.
    if (speed != 10) {
        gameDt = dt * static_cast<float>(speed) / 10.0f;
    }

    TraceUpdateStep(7);
    // Placed ahead of the pause return below, so the run timers are still called while the menu is
    // open and are told about the pause. They stop on the base level and when health falls below
    // 1.
    if (level != BaseLevel && profile.Health >= 1) {
        profile.AdvanceRunTimers(gameDt, pauseOpen);
    }

    TraceUpdateStep(8);
    // Everything after this point stands still during a pause, while input, the highlight and the
    // run timers have already had their turn.
    if (pauseOpen) {
        return;
    }

    TraceUpdateStep(9);
    const float worldDt = SmallSingletonC::Instance().ScaleDeltaTime(gameDt);
    SmallSingletonD::Instance().Update(worldDt);

    TraceUpdateStep(10);
    if (level == GuidedLevel && !IsRunOver()) {
        GuidePresenter::Instance().Update(worldDt);
    }

    TraceUpdateStep(11);
    StepBurstAndBob(hero, gameDt, worldDt);

    TraceUpdateStep(12);
    // The music envelopes and the flash take gameDt, so slowing the world does not stretch them.
    StepHitMusic(gameDt);
    UpdateMusicFade(gameDt);
    StepCalmRamp(gameDt);
    if (level == BaseLevel) {
        StepHubFade(gameDt);
    }

    TraceUpdateStep(13);
    if (flashTimer > 0.0f) {
        flashTimer -= gameDt;
    }

    TraceUpdateStep(14);
    if (choicePanelOpen) {
        UpdateChoicePanelInput();
    }
    if (actionPanelOpen) {
        UpdateActionPanelInput();
    }

    TraceUpdateStep(15);
    if (level == BaseLevel) {
        UpdateBaseLevelPanels(worldDt);
    } else {
        UpdateMapKey();
        UpdateInteractions();
    }

    // The wheel's memory is taken before the map screen reads the pointer.
    previousScrollValue = scrollValue;
    TraceUpdateStep(16);
    if (level != BaseLevel) {
        UpdateMapScreen();
    }

    TraceUpdateStep(17);
    // These memories are taken before the guide masks the actions below, so they hold the buttons
    // as polled. Taken afterwards, a button held while the guide blocks it would be remembered as
    // released.
    interactWasDown = actionPressed[2];
    mapKeyWasDown = actionPressed[7];
    panelBackWasDown = backInput;
    confirmLatchPad = confirmInput && !InputBindings::Instance().GetActiveDeviceFlag();

    TraceUpdateStep(18);
    if (level == GuidedLevel) {
        const std::int32_t state = GuidePresenter::Instance().GetState();
        // The guide hands out the actions in stages: attack from state 12, dash from state 15 and
        // smash from state 21. The mask only removes presses and never adds one.
        actionPressed[2] = actionPressed[2] && state >= 12;
        actionPressed[3] = actionPressed[3] && state >= 15;
        actionPressed[4] = actionPressed[4] && state > 20;
    }

    Room* room = CurrentRoom();
    // The steps above cope without a room or player, but everything below dereferences both.
    if (room == nullptr || hero == nullptr) {
        return;
    }

    TraceUpdateStep(19);
    // Read once, before the actors move. The player step and the modifiers therefore agree on the
    // answer even if the last actor falls during this step.
    const bool cleared = room->IsCleared();

    TraceUpdateStep(20);
    UpdatePlayerAndActors(*room, *hero, device, cleared, gameDt, worldDt);

    TraceUpdateStep(21);
    ModifierRegistry::Instance().Update(cleared, room->Kind() == ObjectsKind || room->Kind() == DeviceKind, worldDt);

    TraceUpdateStep(22);
    UiManager& ui = UiManager::Instance();
    ui.UpdateHud(gameDt);
    if (choicePanelOpen) {
        ui.UpdateChoicePanel(choiceOptions, gameDt);
    }
    // The message panel keeps updating after the action panel has closed, until its close timer
    // has run out.
    if (actionPanelOpen || ui.MessageCloseTimer > 0.0f) {
        ui.UpdateMessagePanel(worldDt);
    }

    TraceUpdateStep(23);
    const ScreenTransition& transition = ScreenTransition::Instance();
    ProjectileManager& projectiles = ProjectileManager::Instance();
    // Projectiles hold still during the player's super and once the screen transition has passed
    // its cover point. The room update further down obeys the same two conditions. Only the enemy
    // pool is given the player.
    if (!hero->IsSuperActive() && !transition.IsPastCoverPoint()) {
        projectiles.playerPool.Update(room, nullptr, worldDt);
        projectiles.enemyPool.Update(room, hero, worldDt);
    }

    TraceUpdateStep(24);
    if (level == DriftLevel) {
        ambientClockA += worldDt;
        // At most one particle appears per step. Subtracting the interval instead of zeroing the
        // clock keeps the remainder, so a clock of 0.09 spawns one particle and carries 0.01
        // forward.
        if (ambientClockA >= DriftInterval) {
            ambientClockA -= DriftInterval;
            SpawnDriftParticle();
        }
    } else if (level == BaseLevel && room->TemplateIndex() >= 1) {
        ambientClockB += worldDt;
        if (ambientClockB >= RisingInterval) {
            ambientClockB -= RisingInterval;
            SpawnRisingParticle();
        }
    }

    TraceUpdateStep(25);
    EffectsManager& effects = EffectsManager::Instance();
    for (std::int32_t layer = 0; layer < 4; ++layer) {
        effects.Layer(layer).Update(worldDt, room);
    }
    PickupPool::Instance().Ring().UpdateAll(worldDt, hero->GetPosition());
    // Tested after the player, the actors and the projectiles have moved, so the hit check uses
    // this step's positions. A busy player is passed over.
    if (!hero->IsBusy()) {
        projectiles.enemyPool.CollideWithPlayer(*hero);
    }
    if (!hero->IsSuperActive() && !transition.IsPastCoverPoint()) {
        room->Update(targetRoomCount, targetRoomsDone, worldDt, gameDt);
    }
    RoomCellField::Instance().Step(room->TileGrid(), hero->GetPosition().X, hero->GetPosition().Y);
    DialogueBox::Instance().Tick(worldDt);

    TraceUpdateStep(26);
    // In guide state 16 the player is clamped and door crossings are not looked at, so the room
    // cannot be left by walking out.
    if (level == GuidedLevel && GuidePresenter::Instance().GetState() == 16) {
        hero->ClampPositionToOrigin();
    } else {
        UpdateDoorCrossings();
    }
    // The flag is set before banking starts, so this happens once until something resets the flag.
    // It waits for the pickup ring to be empty as well as for the exit to open.
    if (!exitIndicatorShown && PickupPool::Instance().Ring().Count() == 0 && IsExitOpen()) {
        exitIndicatorShown = true;
        ui.StartBanking(false);
    }

    TraceUpdateStep(27);
    FloorOverlayPanel::Instance().Update(worldDt);
    // Door crossings and the room switch come after the last use of the room pointer fetched
    // earlier. Work that needs that room belongs above them.
    UpdateRoomSwitch(worldDt);
}

// Reads the device for play or for the pause menu, never for both in one step. Without a device,
// or with neither a player nor an open pause menu, nothing is polled and the input fields keep
// their earlier values.
void Floor::PollInput(InputDeviceInterface* device, float dt, bool hostActive) {
    if (device == nullptr) {
        return;
    }
    const Player* hero = GetPlayer();
    if (hero != nullptr && !pauseOpen) {
        ClearInputVectors();
        const bool panelMode =
            choicePanelOpen || mapOpen || entryListOpen || infoPanelOpen || upgradePanelOpen || actionPanelOpen;
        device->HandlePlayInput(hostActive, panelMode, hero->GetPosition(), dt, 0);
        // Each latch covers a button that was already down when the latch was set. The press is
        // suppressed on every poll until one finds the button up, which drops the latch, so only a
        // fresh press gets through. Update tests backLatched after this, so a release counts in
        // the same step.
        if (backLatched) {
            if (backInput) {
                device->SuppressBackAction();
            } else {
                backLatched = false;
            }
        }
        if (confirmLatched) {
            if (confirmInput) {
                device->SuppressConfirmAction();
            } else {
                confirmLatched = false;
            }
        }
        if (altLatched) {
            if (altInput) {
                device->SuppressThirdAction();
            } else {
                altLatched = false;
            }
        }
    } else if (pauseOpen) {
        ClearInputVectors();
        device->HandlePauseMenuInput(hostActive);
    }
}

// Starts the highlight at frame 1, because frame 0 means that it is at rest. The player's loop
// sounds paused here are resumed by ClosePauseFromToggle.
void Floor::OpenPauseMenu() {
    pauseConfirmShown = false;
    pauseOpen = true;
    pauseOptionsOpen = false;
    pauseCursor = 0;
    if (Player* hero = GetPlayer()) {
        hero->PauseLoopSounds();
    }
    pauseBlinkTimer = 0.0f;
    pauseBlinkFrame = 1;
}

void Floor::ClosePauseFromToggle() {
    pauseConfirmShown = false;
    pauseOpen = false;
    pauseOptionsOpen = false;
    SoundManager::Instance().Play(PauseCloseSound);
    if (Player* hero = GetPlayer()) {
        hero->ResumeLoopSounds();
    }
}

// A cursor move restarts the highlight, which runs through frames 1, 2 and 3 and then rests at 0,
// about 0.15 seconds in all. It takes the plain dt, so the game speed setting does not affect the
// menu.
void Floor::StepPauseHighlight(float dt) {
    if (pauseCursor != pauseCursorShown) {
        SoundManager::Instance().Play(PauseMoveSound);
        pauseBlinkTimer = 0.0f;
        pauseBlinkFrame = 1;
        pauseCursorShown = pauseCursor;
    }
    if (pauseBlinkFrame != 0) {
        pauseBlinkTimer += dt;
        if (pauseBlinkTimer >= FrameStep) {
            pauseBlinkFrame = pauseBlinkFrame >= 3 ? 0 : pauseBlinkFrame + 1;
            pauseBlinkTimer -= FrameStep;
        }
    }
}

// The burst runs through frames 0 to 6 and then goes to -1, which means idle. Each call advances
// it by one frame at most and keeps the time left over. The bob cycles through four frames on game
// time, and only while the super is active; otherwise it stays on its last frame.
void Floor::StepBurstAndBob(Player* hero, float gameDt, float worldDt) {
    if (burstFrame >= 0) {
        // The burst's first two frames run on game time, so a frozen hit pause still shows them.
        burstTimer += burstFrame > 1 ? worldDt : gameDt;
        if (burstTimer >= FrameStep) {
            burstFrame = burstFrame >= 6 ? -1 : burstFrame + 1;
            burstTimer -= FrameStep;
        }
    }
    if (hero != nullptr && hero->IsSuperActive()) {
        bobTimer += gameDt;
        if (bobTimer >= FrameStep) {
            bobTimer -= FrameStep;
            bobIndex = (bobIndex + 1) % 4;
        }
    }
}

void Floor::UpdatePlayerAndActors(Room& room, Player& hero, InputDeviceInterface* device, bool cleared,
                                  float gameDt, float worldDt) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    ManagerS2& actors = ManagerS2::Instance();
    // The early return also skips the line timers, the encounter clocks, the gauge and the super
    // meter, so none of them advances during a room change.
    if (transitionPhase != 0 || FloorOverlayPanel::Instance().IsArrivalBeamEarly()) {
        // A room change or the first landing frames: the player waits and the actors get no time.
        if (!encounterHold) {
            actors.Update(room, hero, 0.0f);
        }
        return;
    }
    const GuidePresenter& guide = GuidePresenter::Instance();
    // Shooting and the stick are shut off on the base level and in the guide up to state 22. In
    // base level rooms past template 0 the fill clears actions 1 to 4, its end being exclusive,
    // and leaves 5 and 6 alone.
    if (level == BaseLevel || (level == GuidedLevel && guide.GetState() <= 22)) {
        actionPressed[0] = false;
        inputStick = fw::Vec2f::Zero;
        if (level == BaseLevel && room.TemplateIndex() > 0) {
            std::fill(actionPressed.begin() + 1, actionPressed.begin() + 5, false);
        }
    }
    if (GameSettings::Instance().GetControllerOption() == 0 && (device == nullptr || !device->HasFullPadProfile())) {
        inputStick = fw::Vec2f::Zero;
    }
    if (level == GuidedLevel && !guide.IsIntroPlayed()) {
        inputMove = fw::Vec2f::Zero;
        inputAim = fw::Vec2f::Zero;
        actionPressed[1] = false;
    }
    // The end of the run stops only the player's own update; the actors and timers below carry on.
    if (!IsRunOver() && !runEnded) {
        Player::Actions actions;
        actions.shoot = actionPressed[0];
        actions.jump = actionPressed[1];
        // The slots do not follow the order of the fields: attack is 2, dash is 3 and smash is 4.
        // The masks in Update use the same numbers.
        actions.attack = actionPressed[2];
        actions.smash = actionPressed[4];
        actions.dash = actionPressed[3];
        actions.hold = actionPressed[5];
        actions.super = actionPressed[6];
        hero.Update(worldDt, gameDt, inputMove, inputAim, inputStick, actions, room);
    }
    StepLineTimers(worldDt);
    if (room.Kind() == EncounterKind && !cleared && !encounterHold) {
        StepEncounterClocks(worldDt);
    }
    // Adds the gain once per full second in a room that is not cleared. Subtracting one second
    // keeps the fraction for the next.
    if (!cleared && profile.HasRunFlag1()) {
        gaugeClock += worldDt;
        if (gaugeClock >= 1.0f) {
            gaugeClock -= 1.0f;
            profile.AddGauge(GaugeGain);
        }
    }
    if (profile.IsOptionActive(SuperMeterOption) && !hero.IsSuperActive() && level != GuidedLevel &&
        (!cleared || profile.HasRunFlag21())) {
        StepSuperMeter(hero, worldDt);
    }
    // With no world time the actors are not called at all, unlike the room change above, which
    // calls them with a zero step.
    if (worldDt > 0.0f && !ScreenTransition::Instance().IsPastCoverPoint() && !encounterHold) {
        actors.Update(room, hero, worldDt);
    }
}

void Floor::StepLineTimers(float dt) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Reports true only on the step that takes a running timer to zero or below. A timer already
    // at zero is idle, so each line is shown once per start of its timer.
    const auto step = [dt](float& timer) {
        if (!(timer > 0.0f)) {
            return false;
        }
        timer -= dt;
        return timer <= 0.0f;
    };
    const auto show = [](std::int32_t line) { DialogueBox::Instance().ShowGuideLine(line); };
    if (step(lineTimerA)) {
        show(33);
        profile.SetSeenLine33();
    }
    if (step(lineTimerB)) {
        show(32);
        profile.SetSeenLine32();
    }
    if (step(lineTimerC)) {
        show(34);
        profile.SetSeenLine34();
    }
}

void Floor::StepEncounterClocks(float dt) {
    if (encounterClock < EncounterClockLimit) {
        encounterClock += dt;
    }
    // The delayed music step plays once, when its delay runs out, and only if the number lies
    // above 0 and below EventCount. Other values let the delay lapse in silence.
    if (musicStepDelay > 0.0f) {
        musicStepDelay -= dt;
        if (musicStepDelay <= 0.0f && musicStep > 0 && musicStep < SoundManager::EventCount) {
            SoundManager::Instance().Play(musicStep);
        }
    }
    if (encounterFlashDelay > 0.0f) {
        encounterFlashDelay -= dt;
        if (encounterFlashDelay <= 0.0f) {
            StartScreenFlash(0);
        }
    }
}

void Floor::StepSuperMeter(const Player& hero, float dt) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Step values of 15 and more would make the fill time zero or negative.
    const std::int32_t k = std::clamp(profile.SuperStep, 0, 14);
    // A full meter takes 60 seconds at step 0, 39 seconds at step 5 and 1.2 seconds at the top
    // step of 14.
    const float fillTime = 60.0f * (1.0f - 0.07f * static_cast<float>(k));
    const float before = profile.SpecialMeter;
    const float after = std::min(before + 100.0f * dt / fillTime, 100.0f);
    profile.SetSpecialMeter(after);
    const EffectDatabase& definitions = EffectDatabase::Instance();
    const float warning = MeterNearlyFullEffect < definitions.Count()
                              ? definitions.Get(MeterNearlyFullEffect).ScaledSize()
                              : 0.0f;
    // Both values are seconds left until the meter is full, before and after this step. Comparing
    // the pair with the warning time finds the one step that crosses it. With a fill time of 60, a
    // meter at 95 has 3 seconds left.
    const float neededBefore = fillTime * (1.0f - before / 100.0f);
    const float neededAfter = fillTime * (1.0f - after / 100.0f);
    EffectPool& layer = EffectsManager::Instance().Layer(1);
    if (neededBefore > warning && neededAfter <= warning) {
        if (MeterNearlyFullEffect < definitions.Count()) {
            layer.Spawn(MeterNearlyFullEffect, hero.GetPosition(), 0.0f, 0.0f, 0, false, 0);
        }
    } else if (before < 100.0f && after >= 100.0f) {
        if (MeterFullEffect < definitions.Count()) {
            layer.Spawn(MeterFullEffect, hero.GetPosition(), 0.0f, 0.0f, 0, false, 0);
        }
        SoundManager::Instance().Play(MeterFullSound);
    }
}

}  // namespace game

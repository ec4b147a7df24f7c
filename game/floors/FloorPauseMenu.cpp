// The pause menu's input: the nine menu handlers the active device calls while the menu is open,
// and ending the run from it.
#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/OwnerRef.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t ResumeEntry = 0;
constexpr std::int32_t OptionsEntry = 1;
constexpr std::int32_t RestartEntry = 2;
constexpr std::int32_t RestartAltEntry = 3;
constexpr std::int32_t QuitEntry = 4;
constexpr std::int32_t MoveSound = 24;
constexpr std::int32_t CloseSound = 26;
constexpr std::int32_t BackSound = 27;
constexpr std::int32_t OpenSound = 28;

}  // namespace

void Floor::ClosePauseMenu() {
    pauseOpen = false;
    if (Player* p = GetPlayer()) {
        p->ResumeLoopSounds();
    }
}

void Floor::OnMenuAlternate() {
    if (pauseOptionsOpen) {
        OptionsScreen::Instance().ResetBindings();
    }
}

void Floor::OnMenuAccept(bool fromPointer) {
    if (pauseOptionsOpen) {
        if (OptionsScreen::Instance().HandleInput(fromPointer)) {
            pauseOptionsOpen = false;
        }
        return;
    }
    if (pauseNoticeShown) {
        pauseNoticeShown = false;
        ClosePauseMenu();
        confirmLatched = true;
        PlayMenuSound(CloseSound);
        return;
    }
    if (pauseConfirmShown) {
        pauseConfirmShown = false;
        if (!pauseConfirmYes) {
            PlayMenuSound(BackSound);
            return;
        }
        ClosePauseMenu();
        confirmLatched = true;
        ApplyPauseChoice(pauseCursor == RestartEntry || pauseCursor == RestartAltEntry ? pauseCursor : QuitEntry);
        return;
    }
    switch (pauseCursor) {
        case ResumeEntry:
            ClosePauseMenu();
            confirmLatched = true;
            PlayMenuSound(CloseSound);
            break;
        case OptionsEntry:
            pauseOptionsOpen = true;
            OptionsScreen::Instance().ResetView();
            PlayMenuSound(OpenSound);
            break;
        case RestartEntry:
        case RestartAltEntry:
        case QuitEntry:
            pauseConfirmShown = true;
            pauseConfirmYes = false;
            pauseBlinkFrame = 1;
            PlayMenuSound(OpenSound);
            break;
        default:
            break;
    }
}

void Floor::OnMenuBack() {
    if (pauseOptionsOpen) {
        if (OptionsScreen::Instance().SaveSettings()) {
            pauseOptionsOpen = false;
            PlayMenuSound(BackSound);
        }
        return;
    }
    if (pauseNoticeShown) {
        pauseNoticeShown = false;
        ClosePauseMenu();
        backLatched = true;
        PlayMenuSound(CloseSound);
        return;
    }
    if (pauseConfirmShown) {
        pauseConfirmShown = false;
        PlayMenuSound(BackSound);
        return;
    }
    ClosePauseMenu();
    backLatched = true;
    PlayMenuSound(CloseSound);
}

// The cursor skips the entries the menu does not show: the restart entries on the base level, the
// second restart entry while it is not offered. No sound here: the floor's update plays the move
// sound when it sees the cursor change.
void Floor::OnMenuUp() {
    if (pauseOptionsOpen) {
        OptionsScreen::Instance().MoveUp();
        return;
    }
    if (pauseNoticeShown || pauseConfirmShown) {
        return;
    }
    --pauseCursor;
    if (PlayerProfile::Instance().GameMode == BaseLevel &&
        (pauseCursor == RestartEntry || pauseCursor == RestartAltEntry)) {
        pauseCursor = OptionsEntry;
    } else if (!PlayerProfile::Instance().ReturningFlag && pauseCursor == RestartAltEntry) {
        pauseCursor = RestartEntry;
    } else if (pauseCursor < ResumeEntry) {
        pauseCursor = QuitEntry;
    }
}

void Floor::OnMenuDown() {
    if (pauseOptionsOpen) {
        OptionsScreen::Instance().MoveDown();
        return;
    }
    if (pauseNoticeShown || pauseConfirmShown) {
        return;
    }
    ++pauseCursor;
    if (PlayerProfile::Instance().GameMode == BaseLevel &&
        (pauseCursor == RestartEntry || pauseCursor == RestartAltEntry)) {
        pauseCursor = QuitEntry;
    } else if (!PlayerProfile::Instance().ReturningFlag && pauseCursor == RestartAltEntry) {
        pauseCursor = QuitEntry;
    } else if (pauseCursor > QuitEntry) {
        pauseCursor = ResumeEntry;
    }
}

void Floor::OnMenuLeft() {
    if (pauseOptionsOpen) {
        OptionsScreen::Instance().DecreaseValue();
    } else if (pauseConfirmShown && !pauseConfirmYes) {
        pauseConfirmYes = true;
        PlayMenuSound(MoveSound);
    }
}

void Floor::OnMenuRight() {
    if (pauseOptionsOpen) {
        OptionsScreen::Instance().IncreaseValue(false);
    } else if (pauseConfirmShown && pauseConfirmYes) {
        pauseConfirmYes = false;
        PlayMenuSound(MoveSound);
    }
}

// The options screen skips its hidden tab itself and ignores tab changes while it captures a binding.
void Floor::OnMenuPreviousTab() {
    OptionsScreen& options = OptionsScreen::Instance();
    if (pauseOptionsOpen && !options.IsWaitingForBinding()) {
        options.PreviousTab();
    }
}

void Floor::OnMenuNextTab() {
    OptionsScreen& options = OptionsScreen::Instance();
    if (pauseOptionsOpen && !options.IsWaitingForBinding()) {
        options.NextTab();
    }
}

// The quit entry warns that the room in progress is lost (the saved run loses a health point).
bool Floor::QuitLosesRoom() const {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    const Room* room = CurrentRoom();
    return !IsRunOver() && level != BaseLevel && level != GuidedLevel && (room == nullptr || !room->IsCleared());
}

void Floor::ApplyPauseChoice(std::int32_t choice) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    if (choice == QuitEntry && !IsRunOver() && level != BaseLevel && level != GuidedLevel) {
        const Room* room = CurrentRoom();
        if (room != nullptr && room->IsCleared()) {
            profile.CaptureRunSnapshot();
        } else {
            profile.DeductSnapshotHealth();
        }
    }

    profile.Health = profile.MaxHealth < 1 ? profile.MaxHealth : 1;
    if (Player* p = GetPlayer()) {
        p->ClearInvulnerability();
        const bool taken = p->TakeHit(OwnerRef());
        // The hit alone may not end the run: the hit grace refuses it, the gamble flag can make it
        // cost nothing, and a maximum health below 1 refuses it outright. The run ends all the same,
        // and its currency is banked once, by the defeat itself.
        if (!taken || profile.Health >= 1) {
            profile.Health = 0;
            p->EndRunDefeat();
        }
    }

    floorState = choice;
    SoundManager& sounds = SoundManager::Instance();
    sounds.StopInstance(ambienceSound, false);
    ambienceSound = FmodEventInstanceHandle::Empty;
    sounds.StopInstance(choiceSound, false);
    choiceSound = FmodEventInstanceHandle::Empty;
    DialogueBox::Instance().Close();
    upgradePanelOpen = false;
    infoPanelOpen = false;
    entryListOpen = false;
    actionPanelOpen = false;
    choicePanelOpen = false;
    mapOpen = false;
}

}  // namespace game

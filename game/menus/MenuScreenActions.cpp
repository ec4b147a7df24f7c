/*
 * Turns menu input into changes of the MenuScreen's state. The handlers drop input while a
 * transition runs, then choose by State and by the flags of the open view or dialog, and in the
 * story a press goes to MenuSubPanel. The order of the flag tests matters, because the notice and
 * the old save question can be open together and the notice must be answered first. Starting to
 * play ends in BeginPlay, directly or through those dialogs.
 */
#include <array>
#include <cstdio>
#include <exception>

#include "game/core/GameRoot.h"
#include "game/core/TextOverlayPanel.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// Inputs of the hidden sequence.
constexpr std::int32_t InputUp = 0;
// The four directions double as column numbers of CursorMoves, so their values must follow the
// table's order.
constexpr std::int32_t InputDown = 1;
constexpr std::int32_t InputLeft = 2;
constexpr std::int32_t InputRight = 3;
// Back and confirm only feed the input sequence; CursorMoves has no column for them.
constexpr std::int32_t InputBack = 4;
constexpr std::int32_t InputConfirm = 5;

// The cursor after a direction (up, down, left, right), by the cursor before (0-5; 3 is unused).
constexpr std::array<std::array<std::int32_t, 4>, 6> CursorMoves = {{
    {2, 1, 0, 4},
    {0, 2, 1, 4},
    {1, 0, 2, 4},
    {3, 3, 3, 3},
    {4, 4, 4, 4},
    {0, 0, 5, 0},
}};

// Writes the profile as it stands to the backup file; false (reported) when that failed.
bool WriteBackup(const PlayerProfile& profile) {
    try {
        // Building the record is inside the try as well, so an exception there also counts as a
        // failed backup.
        PlatformServices::SaveLocal(profile.WriteRecord(), PlayerProfile::BackupFileName().c_str());
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake: the old profile was kept: its backup could not be written: %s\n",
                     error.what());
        return false;
    }
}

}  // namespace

void MenuScreen::OnConfirm(bool fromPointer) {
    if (!IsTransitionIdle()) {
        return;
    }
    if (State == StateStory) {
        MenuSubPanel::Instance().Advance();
        return;
    }
    if (State != StateMainList) {
        return;
    }
    if (OptionsOpen) {
        // The options close only when HandleInput returns true; otherwise the press was used
        // inside them.
        if (OptionsScreen::Instance().HandleInput(fromPointer)) {
            CloseOptions();
        }
    } else if (CreditsOpen) {
        CloseCredits();
    } else if (NoticeOpen) {
        // A key or button closes the notice from anywhere, but a pointer press must be over a
        // prompt, as recorded by the last draw.
        if (!fromPointer || DialogBackHover || DialogConfirmHover) {
            CloseNotice();
        }
    } else if (OldSaveOpen) {
        // A press that does not come from a pointer answers with the reset. A pointer press beside
        // both prompts leaves the question open.
        if (fromPointer && DialogBackHover) {
            ConfirmOldSave(false);
        } else if (!fromPointer || DialogConfirmHover) {
            ConfirmOldSave(true);
        }
    } else {
        ConfirmMainList();
    }
}

void MenuScreen::ConfirmMainList() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // A confirm that the sequence claims must not also activate the entry under the cursor.
    if (profile.AdvanceInputSequence(InputConfirm)) {
        return;
    }
    switch (Cursor) {
    case CursorPlay:
        if (!profile.LegacySave) {
            BeginPlay();
            break;
        }
        // The notice, when due, shows first.
        OldSaveOpen = true;
        NoticeOpen = !profile.MenuFlagA;
        // The hover flags are only refreshed when a dialog is drawn. Clearing them keeps a pointer
        // press before that first draw from acting on an earlier dialog's hover.
        DialogConfirmHover = false;
        DialogBackHover = false;
        PlaySound(SoundOpen);
        break;
    case CursorOptions:
        OptionsOpen = true;
        PlaySound(SoundOpen);
        // CloseOptions brings this target back to 0.2, so the two calls belong together.
        SetMusicTargetA(0.51f);
        OptionsScreen::Instance().ResetView();
        break;
    case CursorCredits:
        CreditsOpen = true;
        TextOverlayPanel::Instance().Reset(false);
        SetMusicTargetC(1.0f);
        PlaySound(SoundOpen);
        break;
    case CursorSide:
        GameRoot::ExitFullScreenRequested = true;
        break;
    // With nothing highlighted, the first confirm only puts the cursor on play; a second one
    // starts it.
    case CursorNone:
        Cursor = CursorPlay;
        break;
    default:
        break;
    }
}

void MenuScreen::OnBack() {
    if (!IsTransitionIdle()) {
        return;
    }
    if (State == StateStory) {
        MenuSubPanel::Instance().Advance();
    } else if (State == StateMainList && OptionsOpen) {
        // When SaveSettings returns false the options stay open.
        if (OptionsScreen::Instance().SaveSettings()) {
            CloseOptions();
        }
    } else if (CreditsOpen) {
        CloseCredits();
    } else if (NoticeOpen) {
        CloseNotice();
    } else if (OldSaveOpen) {
        // Back answers the old save question with keep, so no reset can come from it.
        ConfirmOldSave(false);
    } else {
        // Back never leaves the title menu.
        PlayerProfile::Instance().AdvanceInputSequence(InputBack);
    }
}

void MenuScreen::OnSecondaryButton() {
    if (!IsTransitionIdle()) {
        return;
    }
    if (State == StateStory) {
        MenuSubPanel::Instance().Advance();
    } else if (State == StateMainList && OptionsOpen) {
        OptionsScreen::Instance().ResetBindings();
    }
}

void MenuScreen::OnPreviousTab() {
    // Tabs stay put while the options wait for a binding.
    if (IsTransitionIdle() && State == StateMainList && OptionsOpen && !OptionsScreen::Instance().IsWaitingForBinding()) {
        OptionsScreen::Instance().PreviousTab();
    }
}

void MenuScreen::OnNextTab() {
    if (IsTransitionIdle() && State == StateMainList && OptionsOpen && !OptionsScreen::Instance().IsWaitingForBinding()) {
        OptionsScreen::Instance().NextTab();
    }
}

void MenuScreen::OnUp() { Direction(InputUp); }

void MenuScreen::OnDown() { Direction(InputDown); }

void MenuScreen::OnLeft() { Direction(InputLeft); }

void MenuScreen::OnRight() { Direction(InputRight); }

void MenuScreen::Direction(std::int32_t input) {
    if (!IsTransitionIdle() || State != StateMainList) {
        return;
    }
    if (OptionsOpen) {
        OptionsScreen& options = OptionsScreen::Instance();
        switch (input) {
        case InputUp:
            options.MoveUp();
            break;
        case InputDown:
            options.MoveDown();
            break;
        case InputLeft:
            options.DecreaseValue();
            break;
        // Only InputRight gets here, as the four callers pass nothing but directions.
        default:
            options.IncreaseValue(false);
            break;
        }
        return;
    }
    if (CreditsOpen || IsDialogOpen()) {
        return;
    }
    // The result is ignored, unlike in ConfirmMainList: a direction moves the cursor even when it
    // also advances the sequence.
    PlayerProfile::Instance().AdvanceInputSequence(input);
    // The range test guards the table lookup. From cursor 0, down reads column 1 and gives 1,
    // while up reads column 0 and wraps to 2.
    if (Cursor >= 0 && Cursor < static_cast<std::int32_t>(CursorMoves.size())) {
        Cursor = CursorMoves[static_cast<std::size_t>(Cursor)][static_cast<std::size_t>(input)];
    }
}

void MenuScreen::CloseOptions() {
    OptionsOpen = false;
    SetMusicTargetA(0.2f);
    PlaySound(SoundClose);
}

void MenuScreen::CloseCredits() {
    CreditsOpen = false;
    SetMusicTargetC(0.5f);
    PlaySound(SoundClose);
}

void MenuScreen::CloseNotice() {
    NoticeOpen = false;
    // ConfirmMainList raises the notice only while this flag is unset. If the old save question
    // waits behind the notice, play begins from ConfirmOldSave instead.
    PlayerProfile::Instance().SetMenuFlagA();
    if (!OldSaveOpen) {
        BeginPlay();
    }
}

// The old save is reset to defaults only once its backup is written; otherwise it is kept as it is.
// Either way the profile is then saved, its saved run with it.
void MenuScreen::ConfirmOldSave(bool reset) {
    PlayerProfile& profile = PlayerProfile::Instance();
    if (reset && WriteBackup(profile)) {
        profile.ResetToDefaults();
    }
    profile.Save(true, false);
    OldSaveOpen = false;
    // This comes after any reset because BeginPlay reads TutorialFinished from the profile.
    BeginPlay();
}

void MenuScreen::BeginPlay() {
    const bool tutorialDone = GameSettings::Instance().TutorialMode() == PlayerProfile::IntroductionCompleted &&
                              PlayerProfile::Instance().TutorialFinished();
    // The story is skipped only when both the setting and the profile count the introduction as
    // done.
    if (!tutorialDone && PendingState == NoPendingState) {
        MenuSubPanel::Instance().Reset();
        PendingState = StateStory;
        StartCover(true);
        PlaySound(SoundStart);
        return;
    }
    // StartRequested works as a latch: a repeated call does not stop the music or start the cover
    // and sound again.
    if (!StartRequested) {
        StartRequested = true;
        StopMusic();
        StartCover(true);
        PlaySound(SoundStart);
    }
}

}  // namespace game

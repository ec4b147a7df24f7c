/*
 * Runs the title screen's logic for each step: state changes, animation, highlight and title
 * music. A change of state is only requested through PendingState; Update carries it out once the
 * transition covers the screen, then starts the reveal. Within a step, input comes first, then the
 * current state, then the highlight, which compares Cursor with PreviousCursor and sets the music
 * targets that are eased last. The story's textures load on the worker, which reports back through
 * the transition's signal or through the pending error, which Update throws on its own thread.
 */
#include "game/menus/MenuScreen.h"

#include <cmath>

#include "framework/math/ScalarMath.h"
#include "game/core/BackgroundTaskError.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextTables.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuSubPanel.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

// Rates are in parameter units per second. The first parameter uses the low rate up to and
// including 0.2 and the high rate above it.
constexpr float MusicRateLow = 0.04f;
constexpr float MusicRateHigh = 0.062f;
constexpr float MusicRateLowLimit = 0.2f;
constexpr float MusicRateOther = 0.1f;

// Direction is fixed here from the side on which the value lies, and Ease relies on it. Write
// Target through this function, or the parameter may move away from it.
void SetTarget(MenuScreen::MusicParam& param, float value) {
    if (value != param.Current) {
        param.Target = value;
        param.Direction = value < param.Current ? -1.0f : 1.0f;
    }
}

// Moves the parameter one step towards its target; false when it was there already.
bool Ease(MenuScreen::MusicParam& param, float rate, float s) {
    if (param.Current == param.Target) {
        return false;
    }
    param.Current += rate * param.Direction * s;
    // Landing exactly on the target or stepping over it both count as arrival. The value is then
    // set to the target, which stops it from swinging around it and lets the exact comparison
    // above hold on the next step.
    const bool passed = param.Direction > 0.0f ? param.Target <= param.Current : param.Target >= param.Current;
    if (passed) {
        param.Current = param.Target;
    }
    // Also true on the step that arrives, so the caller passes on the final value too.
    return true;
}

}  // namespace

MenuScreen::MenuScreen() {
    Reset();
    // Must follow Reset, which sets the main list as the state.
    State = StateTitleCard;
    FillDrawingTables();
    RandomSource& random = RandomSource::Instance();
    // Separate random phases keep the drips from moving in unison.
    for (float& phase : DripPhases) {
        phase = random.NextFloat() * fw::ScalarMath::TwoPi;
    }
}

// The posted task holds this object's address and writes its error members, so the object must
// outlive it.
MenuScreen::~MenuScreen() { TaskWorker::Instance().WaitIdle(); }

// Puts both cursors on play, so the next UpdateHighlight sees no change and plays no sound, and
// starts the entry's flash at frame 1. The music parameters, the scene's animation and a pending
// error are left as they are.
void MenuScreen::Reset() {
    State = StateMainList;
    PendingState = NoPendingState;
    StartRequested = false;
    Cursor = CursorPlay;
    PreviousCursor = CursorPlay;
    OptionsOpen = false;
    CreditsOpen = false;
    NoticeOpen = false;
    OldSaveOpen = false;
    DialogConfirmHover = false;
    DialogBackHover = false;
    LastPointer.reset();
    TextOverlayPanel::Instance().Reset(false);
    SelectFlashTimer = 0.0f;
    SelectFlashFrame = 1;
}

void MenuScreen::ResetToTitleCard() {
    Reset();
    State = StateTitleCard;
}

void MenuScreen::LoadAtlas() {
    SpriteAtlasCatalog::Instance().EnsureTexture(SheetIndex, SheetSet);
    TextOverlayPanel::Instance().EnsureBackgroundTexture();
}

std::exception_ptr MenuScreen::GetPendingError() const {
    // pendingError_ may be read only after the flag is seen set; before that the worker may still
    // be writing it.
    return pendingErrorSet_.load(std::memory_order_acquire) ? pendingError_ : nullptr;
}

void MenuScreen::Update(bool inputFlag, float s) {
    // Comes before all other work, so a failed load stops the step at once. Throwing does not
    // clear the flag: the next Update throws again unless a new story load has reset it.
    if (pendingErrorSet_.load(std::memory_order_acquire)) {
        throw BackgroundTaskError(pendingError_);
    }
    // The state changes only behind the cover, so the player does not see one screen replaced by
    // the other.
    if (PendingState != NoPendingState && ScreenTransition::Instance().IsCoveredIdle()) {
        SwitchPendingState();
    }
    // Input runs before the state and highlight updates, so a cursor move or a confirm takes
    // effect within the same step. Without an active device the scene still animates.
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->HandleMenuInput(inputFlag);
    }
    switch (State) {
    case StateTitleCard:
        UpdateTitleCard(s);
        break;
    case StateMainList:
        UpdateMainList(s);
        break;
    case StateStory:
        UpdateStory(s);
        break;
    default:
        break;
    }
    UpdateHighlight(s);
    UpdateMusicParams(s);
}

void MenuScreen::SwitchPendingState() {
    if (PendingState == StateStory) {
        StartStoryLoad();
    }
    State = PendingState;
    // Cleared so that the next Update does not switch again; it also lets the title card accept a
    // press once more.
    PendingState = NoPendingState;
    ScreenTransition::Instance().StartReveal(false);
}

// The story's textures load on the worker while the transition keeps the screen covered; the
// loading indicator shows after a second.
void MenuScreen::StartStoryLoad() {
    ScreenTransition& transition = ScreenTransition::Instance();
    transition.ShowLoadingOverlay();
    MenuSubPanel::Instance().ResetTextColor();
    // The old error is dropped before the task is posted; done afterwards, it could wipe out an
    // error the new task has just published.
    pendingErrorSet_.store(false, std::memory_order_relaxed);
    pendingError_ = nullptr;
    TaskWorker::Instance().Post([this, &transition] {
        try {
            if (storyLoader_) {
                storyLoader_();
            } else {
                MenuSubPanel::Instance().LoadTextures();
            }
            // Sent only when the load succeeds. After a failure the error is published instead,
            // and Update raises it.
            transition.SignalLoadFinished();
        } catch (...) {
            // Nothing may escape into the worker. The pointer is stored before the flag, and the
            // release store makes it visible to the thread that reads the flag with acquire.
            pendingError_ = std::current_exception();
            pendingErrorSet_.store(true, std::memory_order_release);
        }
    });
}

void MenuScreen::UpdateTitleCard(float s) {
    BlinkTimer += s;
    if (BlinkTimer >= BlinkSeconds) {
        // Subtracting instead of setting to zero keeps the overshoot, so the blink does not drift
        // from its half-second pace.
        BlinkTimer -= BlinkSeconds;
        BlinkOn = !BlinkOn;
    }
    // Until the platform's start-up has settled the stored profile cannot be read: the card waits
    // (its text says so), so that no reset profile can reach play and be saved over the stored one.
    if (PendingState != NoPendingState || PlatformServices::Instance().IsSyncPending()) {
        return;
    }
    // A negative result means no device has been taken into use yet, so the card stays up and asks
    // again on the next step.
    if (InputBindings::Instance().CreateActiveDevice() < 0) {
        return;
    }
    PassTitleCard();
}

void MenuScreen::PassTitleCard() {
    PlayerProfile& profile = PlayerProfile::Instance();
    PlatformServices& services = PlatformServices::Instance();
    GameSettings& settings = GameSettings::Instance();
    // Defaults go in first, so a field that loading leaves alone does not keep a value from
    // earlier play.
    profile.ResetToDefaults();
    services.SetStartFlag();
    profile.Load();
    InputBindings::Instance().LoadAndApply();
    // Remembered before the settings load, so that the texts are loaded again only if the stored
    // language differs from the one in use.
    const std::int32_t language = settings.Language();
    settings.Load();
    if (settings.Language() != language) {
        TextTables::Instance().LoadLanguage(settings.Language());
    }
    ScreenTransition::Instance().Start(false);
    // The card remains the state until the cover is complete; meanwhile the pending state keeps
    // UpdateTitleCard from passing a second time.
    PendingState = StateMainList;
}

void MenuScreen::UpdateMainList(float s) {
    for (std::size_t i = 0; i < Animators.size(); ++i) {
        FrameAnimator& animator = Animators[i];
        animator.Timer += s;
        // Moves on by one frame at most per step and carries the rest over: at 0.04 s a frame, a
        // timer of 0.05 advances and leaves 0.01. A step longer than the frame time would make the
        // animation lag.
        if (animator.Timer >= AnimatorFrameSeconds[i]) {
            animator.Timer -= AnimatorFrameSeconds[i];
            animator.Frame = (animator.Frame + 1) % AnimatorFrameCounts[i];
        }
    }
    for (float& phase : DripPhases) {
        // Wrapped at a full turn so the phase stays small and precise however long the title is
        // open. At a quarter turn per second, a cycle takes 4 s.
        phase = std::fmod(phase + s * DripSpeed, fw::ScalarMath::TwoPi);
    }
    // The credits roll stands still while the options or a dialog are open over it.
    if (!OptionsOpen && !IsDialogOpen() && CreditsOpen) {
        TextOverlayPanel::Instance().Update(s);
    }
}

void MenuScreen::UpdateStory(float s) {
    MenuSubPanel& story = MenuSubPanel::Instance();
    // The story waits for the transition to end, so none of it plays unseen behind the cover.
    if (!ScreenTransition::Instance().IsBusy()) {
        story.Update(s);
    }
    // StartRequested lets this through once; otherwise the finished story would restart the cover
    // on every step.
    if (!StartRequested && story.IsFinished()) {
        StartRequested = true;
        StopMusic();
        StartCover(true);
    }
}

void MenuScreen::UpdateHighlight(float s) {
    // Compared once per step, so several moves within a step make one sound, and a move there and
    // back makes none.
    if (Cursor != PreviousCursor) {
        // Losing the highlight is silent and starts no flash, but the music targets below still go
        // back to 0.
        if (Cursor != CursorNone) {
            PlaySound(SoundHighlight);
            SelectFlashTimer = 0.0f;
            SelectFlashFrame = 1;
        }
        SetMusicTargetB(0.0f);
        // Options raises the first parameter and credits the third; any other entry lets both sink
        // to 0.
        SetMusicTargetA(Cursor == CursorOptions ? 0.2f : 0.0f);
        SetMusicTargetC(Cursor == CursorCredits ? 0.5f : 0.0f);
    }
    PreviousCursor = Cursor;
    if (SelectFlashFrame != 0) {
        SelectFlashTimer += s;
        if (SelectFlashTimer >= FlashFrameSeconds) {
            SelectFlashTimer -= FlashFrameSeconds;
            // Runs 1, 2, 3 and then 0, where the test above stops it, so a flash lasts about 0.15
            // s.
            SelectFlashFrame = (SelectFlashFrame + 1) % 4;
        }
    }
}

void MenuScreen::SetMusicTargetA(float target) { SetTarget(MusicParamA, target); }

void MenuScreen::SetMusicTargetB(float target) { SetTarget(MusicParamB, target); }

void MenuScreen::SetMusicTargetC(float target) { SetTarget(MusicParamC, target); }

void MenuScreen::UpdateMusicParams(float s) {
    SoundManager& sound = SoundManager::Instance();
    // Chosen from the current value, not the target: rising from 0 to 0.2 takes 5 s at 0.04, and
    // only above that does the quicker rate apply, also on the way down.
    const float rateA = MusicParamA.Current <= MusicRateLowLimit ? MusicRateLow : MusicRateHigh;
    // The sound manager is called only while a value moves, not on every step at rest.
    if (Ease(MusicParamA, rateA, s)) {
        sound.SetTrackOneParamA(MusicParamA.Current);
    }
    if (Ease(MusicParamB, MusicRateOther, s)) {
        sound.SetTrackOneParamB(MusicParamB.Current);
    }
    if (Ease(MusicParamC, MusicRateOther, s)) {
        sound.SetTrackOneParamC(MusicParamC.Current);
    }
}

void MenuScreen::PlaySound(std::int32_t n) {
    if (soundPlayer_) {
        soundPlayer_(n);
    } else {
        SoundManager::Instance().Play(n);
    }
}

void MenuScreen::StopMusic() {
    SoundManager& sound = SoundManager::Instance();
    // Stops whichever track is current at the time of the call, so it must run before any other
    // music is started.
    sound.StopInstance(sound.GetCurrentMusic(), false);
}

void MenuScreen::StartCover(bool unload) { ScreenTransition::Instance().Start(unload); }

bool MenuScreen::IsTransitionIdle() const { return ScreenTransition::Instance().IsClear(); }

}  // namespace game

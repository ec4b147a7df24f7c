#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/core/TaskWorker.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}

namespace game {

// The title screen: a title card that waits for the first press and then loads the profile, the
// bindings and the settings; the main list (play, options, credits) over an animated scene, with the
// options sub-view, the credits roll and the notice and old-save dialogs inside it; and the way into
// play, through the intro story unless the tutorial is finished. The active input device calls the
// action operations from inside Update. Three parameters of the title music follow the highlight.
//
// Threads: main thread, except the intro story's loading body, which runs on the game's one worker
// (TaskWorker::Instance, where the game object's screen changes run too). The body touches only the
// story's textures (their GL work reaches the main thread through the content manager), the
// transition's load signal and the pending error, which it publishes with a release store; Update
// reads it with an acquire load and raises it on the main thread.
class MenuScreen {
public:
    static constexpr std::int32_t StateTitleCard = 0;
    static constexpr std::int32_t StateMainList = 1;
    static constexpr std::int32_t StateStory = 2;
    static constexpr std::int32_t NoPendingState = 3;
    static constexpr std::int32_t CursorPlay = 0;
    static constexpr std::int32_t CursorOptions = 1;
    static constexpr std::int32_t CursorCredits = 2;
    static constexpr std::int32_t CursorSide = 4;
    static constexpr std::int32_t CursorNone = 5;
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 2;
    static constexpr std::int32_t TextSection = 7;
    static constexpr std::int32_t DripCount = 13;
    static constexpr std::int32_t AnimatorCount = 4;
    static constexpr float BlinkSeconds = 0.5f;
    static constexpr float FlashFrameSeconds = 0.05f;
    static constexpr float DripSpeed = 1.57079632679489661923f;
    static constexpr std::int32_t SoundHighlight = 24;
    static constexpr std::int32_t SoundClose = 27;
    static constexpr std::int32_t SoundOpen = 28;
    static constexpr std::int32_t SoundStart = 29;

    // A frame counter of the title scene.
    struct FrameAnimator {
        float Timer = 0.0f;
        std::int32_t Frame = 0;
    };
    // A title-music parameter being eased towards its target.
    struct MusicParam {
        float Current = 0.0f;
        float Target = 0.0f;
        float Direction = 0.0f;
    };
    using SoundPlayer = std::function<void(std::int32_t)>;
    using StoryLoader = std::function<void()>;

    static MenuScreen& Instance() {
        static MenuScreen instance;
        return instance;
    }

    // The title card, with the drawing tables filled and the drip phases drawn.
    MenuScreen();
    // Waits for a story load still running on the worker.
    ~MenuScreen();
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    // Back to the main list with nothing open (every return to the title).
    void Reset();
    void ResetToTitleCard();
    // The title art and the credits roll's sheet.
    void LoadAtlas();
    // One fixed step; the input flag goes to the input device.
    void Update(bool inputFlag, float s);
    void Draw(fw::QuadBatch& batch);
    void DrawEntry(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t topY,
                   std::int32_t leftX, std::int32_t entry, fw::PackedColor colour,
                   std::optional<fw::IntPoint2> pointer);

    // Input operations (the input devices); the confirm flag is true for a pointer click.
    void OnConfirm(bool fromPointer);
    void OnBack();
    void OnSecondaryButton();
    void OnPreviousTab();
    void OnNextTab();
    void OnUp();
    void OnDown();
    void OnLeft();
    void OnRight();
    void BeginPlay();
    void SetMusicTargetA(float target);
    void SetMusicTargetB(float target);
    void SetMusicTargetC(float target);
    void UpdateMusicParams(float s);

    // Where a main-list entry (play, options, credits) takes a pointer, in screen units, as the list
    // is laid out for the input in use; none outside the list or without its label.
    std::optional<fw::IntRect> EntryHitArea(std::int32_t entry) const;

    // The notice or the old-save dialog is open.
    bool IsDialogOpen() const noexcept { return NoticeOpen || OldSaveOpen; }
    // Sounds go to the player instead of the sound manager (tests listen to them).
    void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }
    // The body of the intro story's loading task; by default the story's texture load.
    void SetStoryLoader(StoryLoader loader) { storyLoader_ = std::move(loader); }
    // The pending error of the loading task, once it has published one.
    std::exception_ptr GetPendingError() const;
    // Waits until the loading task has ended, running pump between short waits.
    void WaitForStoryLoad(const std::function<void()>& pump) { TaskWorker::Instance().WaitIdle(pump); }

    std::int32_t State = StateTitleCard;
    std::int32_t PendingState = NoPendingState;
    bool StartRequested = false;
    std::int32_t Cursor = CursorPlay;
    std::int32_t PreviousCursor = CursorPlay;
    bool OptionsOpen = false;
    bool CreditsOpen = false;
    bool NoticeOpen = false;
    bool OldSaveOpen = false;
    bool DialogConfirmHover = false;
    bool DialogBackHover = false;
    float BlinkTimer = 0.0f;
    bool BlinkOn = false;
    std::array<FrameAnimator, AnimatorCount> Animators{};
    std::array<float, DripCount> DripPhases{};
    float SelectFlashTimer = 0.0f;
    std::int32_t SelectFlashFrame = 0;
    std::optional<fw::IntPoint2> LastPointer;
    MusicParam MusicParamA;
    MusicParam MusicParamB;
    MusicParam MusicParamC;

    // Drawing tables.
    static constexpr std::array<std::int32_t, AnimatorCount> AnimatorFrameCounts = {8, 8, 17, 16};
    static constexpr std::array<float, AnimatorCount> AnimatorFrameSeconds = {0.1f, 0.1f, 0.1f, 0.04f};
    static constexpr fw::PackedColor PromptShadowColor = fw::PackedColor::FromRgbaBytes(38, 79, 110, 255);
    static constexpr fw::PackedColor EntryColor = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
    static constexpr fw::PackedColor EntryHighlightTextColor = fw::PackedColor::FromRgbaBytes(31, 24, 51, 255);
    std::array<fw::IntRect, 7> TitleArtRects{};
    std::array<fw::IntRect, 4> SceneRects{};
    std::array<fw::IntRect, 8> SceneAnimA{};
    std::array<fw::IntRect, 8> SceneAnimB{};
    std::array<fw::IntRect, 17> SceneAnimC{};
    std::array<fw::IntRect, 16> SceneAnimD{};
    fw::IntRect SceneStaticRect{};
    std::array<fw::IntRect, DripCount> DripRects{};
    std::array<fw::IntPoint2, DripCount> DripPositions{};
    std::array<float, DripCount> DripAmplitudes{};

private:
    // A main-list entry's label, where it is drawn and the area that takes a pointer.
    struct EntryPlacement {
        fw::IntRect Source;
        fw::IntRect Destination;
        fw::IntRect Hit;
    };
    std::int32_t EntryTop(std::int32_t entry) const;
    std::optional<EntryPlacement> PlaceEntry(std::int32_t topY, std::int32_t leftX, std::int32_t entry) const;
    void FillDrawingTables();
    void PassTitleCard();
    void SwitchPendingState();
    void StartStoryLoad();
    void UpdateTitleCard(float s);
    void UpdateMainList(float s);
    void UpdateStory(float s);
    void UpdateHighlight(float s);
    void CloseOptions();
    void CloseCredits();
    void CloseNotice();
    void ConfirmOldSave(bool reset);
    void ConfirmMainList();
    void MoveCursor(std::int32_t input, std::int32_t up, std::int32_t down);
    void Direction(std::int32_t input);
    void PlaySound(std::int32_t n);
    void StopMusic();
    void StartCover(bool unload);
    bool IsTransitionIdle() const;
    bool IsSubViewOrDialogOpen() const noexcept { return OptionsOpen || CreditsOpen || IsDialogOpen(); }
    void DrawTitleCard(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture);
    void DrawScene(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture);
    void DrawDialog(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                    std::optional<fw::IntPoint2> pointer);
    std::int32_t DrawCentredPrompt(fw::QuadBatch& batch, std::int32_t topY, std::int32_t column,
                                   std::int32_t textIndex, std::optional<fw::IntPoint2> pointer, bool& hover);

    SoundPlayer soundPlayer_;
    StoryLoader storyLoader_;
    std::exception_ptr pendingError_;
    std::atomic<bool> pendingErrorSet_{false};
};

}  // namespace game

#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
}

namespace game {

class CoreContentSeam;
class MenusSeam;
class ServicesSeam;

// Covers and uncovers the screen whenever the game changes screen: a wipe of narrow strips, a covered
// wait (optionally releasing the old screen's sheets), the loading indicator while a background task
// runs, and a reveal, optionally after a three-second title card. Two burst animations at a
// playing-field position flash the screen and end in a cover.
//
// Threads: main thread only, except SignalLoadFinished, which a task body calls on the worker as its
// last action. The two flags it writes are atomics (release stores, acquire loads); the signal is
// raised before the overlay is cleared, so a main thread that sees the overlay off also sees the
// signal and never treats a finishing task as gone.
class ScreenTransition {
public:
    static constexpr float WipeSeconds = 0.225f;
    static constexpr float RevealHoldSeconds = 0.15f;
    static constexpr float TitleCardHoldSeconds = 3.0f;
    static constexpr float HeldCoverSeconds = 0.85f;
    static constexpr float BurstHoldSeconds = 0.3f;
    static constexpr float ReleaseHoldSeconds = 0.001f;
    static constexpr std::int32_t BurstFrameCountA = 16;
    static constexpr std::int32_t BurstFrameCountB = 21;
    static constexpr std::int32_t BurstCoverFrameB = 15;
    static constexpr std::int32_t FlashFrameA = 11;
    static constexpr std::int32_t LanguageCount = 12;
    static constexpr std::int32_t ModeCount = 8;
    static constexpr std::int32_t BarFrameCount = 6;
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t StripSheet = 0;
    static constexpr std::int32_t TitleSheet = 2;

    using TitleTextTable = std::array<std::array<fw::IntRect, ModeCount>, LanguageCount>;

    static ScreenTransition& Instance();
    ScreenTransition(ServicesSeam& services, MenusSeam& menus, CoreContentSeam& content);
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    void Start(bool unload);
    void StartHeldCover();
    void StartCoverWithAnimationA(std::int32_t flip, float x, float y);
    void StartAnimationB(float x, float y);
    void StartReveal(bool withTitleCard);
    void SetState(std::int32_t state);
    void CloseTitleCard();
    void ShowLoadingOverlay();
    // Worker thread: the last action of every task body.
    void SignalLoadFinished();
    void LoadAtlas();

    bool IsCoveredIdle() const noexcept { return state_ == 4 && frameA_ < 0 && frameB_ < 0; }
    bool IsClear() const noexcept { return state_ == 0 && frameB_ < 0 && titleCardState_ == 0; }
    bool IsBusy() const noexcept;
    bool IsLoadingOverlayShown() const noexcept { return loadingOverlay_.load(std::memory_order_acquire); }
    bool IsHolding() const noexcept { return state_ == 1 && hold_ > 0.0f; }
    bool IsPastCoverPoint() const noexcept { return state_ > 2 || frameB_ > 14; }
    bool ShouldFlashBars() const;
    fw::IntRect GetTitleIconRect(std::int32_t mode) const { return GetTitleCardIcon(mode, 0); }
    // Entry 0 is the icon above a mode's title (empty for mode 1), entry 1 the ornament beside it.
    fw::IntRect GetTitleCardIcon(std::int32_t mode, std::int32_t entry) const;

    void Update(float dt);
    // Between the caller's Begin and End.
    void Draw(fw::QuadBatch& batch);

    // Read-only views for the draw and its tests.
    std::int32_t State() const noexcept { return state_; }
    float Progress() const noexcept { return progress_; }
    float Hold() const noexcept { return hold_; }
    std::int32_t FrameA() const noexcept { return frameA_; }
    std::int32_t FrameB() const noexcept { return frameB_; }
    std::int32_t TitleCardState() const noexcept { return titleCardState_; }
    float TitleCardTimer() const noexcept { return titleCardTimer_; }
    std::int32_t TitleCardBarFrame() const noexcept { return titleCardBarFrame_; }
    float OverlayFade() const noexcept { return overlayFade_; }
    static fw::IntRect WipeStrip(std::int32_t i);
    static fw::IntRect BurstFrameA(std::int32_t i);
    static fw::IntRect BurstFrameB(std::int32_t i);
    static fw::IntRect TitleCardText(std::int32_t language, std::int32_t mode);
    static fw::IntRect TitleCardBar(std::int32_t mode, std::int32_t frame);

private:
    void StopBursts() noexcept;
    void UpdateTitleCard(float dt);
    void UpdateBursts(float dt);
    void UpdateCover(float dt);
    void DrawCover(fw::QuadBatch& batch);
    void DrawBurst(fw::QuadBatch& batch, bool flash, const fw::IntRect& source, fw::Vec2f position,
                   fw::Vec2f origin, std::int32_t flip);
    void DrawTitleCard(fw::QuadBatch& batch);

    ServicesSeam* services_;
    MenusSeam* menus_;
    CoreContentSeam* content_;

    std::int32_t state_ = 0;
    float progress_ = 0.0f;
    float hold_ = 0.0f;
    bool unloadAtlas_ = false;
    std::atomic<bool> loadingOverlay_{false};
    std::atomic<bool> loadFinished_{false};
    std::int32_t unloadDelayFrames_ = 0;
    fw::Vec2f originA_{64.0f, 116.0f};
    std::int32_t frameA_ = -1;
    fw::Vec2f positionA_{};
    std::int32_t flipA_ = 0;
    float timerA_ = 0.0f;
    fw::Vec2f originB_{48.0f, 56.0f};
    std::int32_t frameB_ = -1;
    fw::Vec2f positionB_{};
    float timerB_ = 0.0f;
    std::int32_t titleCardState_ = 0;
    float titleCardTimer_ = 0.0f;
    std::int32_t titleCardBarFrame_ = 0;
    float titleCardBarTimer_ = 0.0f;
    float overlayFade_ = 0.0f;
};

}  // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The scripted introduction of the guided level: 33 states (0-32) that run an opening animation over
// a dark cover, then lessons, each a guide line in the dialogue box, a tip panel with the glyphs of
// the actions to try (lit one after the other) and a wait for the game to report that the player did
// it. States only move forward. The rest of the game reads the state to decide what the player may
// already do and what the HUD shows; the floor ticks, draws and informs it. Main thread only.
class GuidePresenter {
public:
    static constexpr std::int32_t FinalState = 32;
    static constexpr std::int32_t NoTopic = 9;
    static constexpr std::int32_t OverlayTopic = 8;
    static constexpr std::int32_t TopicCount = 8;
    static constexpr std::int32_t IntroFrameCount = 60;
    static constexpr std::int32_t HandFrameCount = 11;
    static constexpr std::int32_t FlashFrame = 53;
    static constexpr std::int32_t GuideMode = 4;
    // The guide's sheet: (set 0, index 4).
    static constexpr std::int32_t SheetSet = 0;
    static constexpr std::int32_t SheetIndex = 4;

    // Panel and overlay phases.
    static constexpr std::int32_t Hidden = 0;
    static constexpr std::int32_t Opening = 1;
    static constexpr std::int32_t Shown = 2;
    static constexpr std::int32_t Closing = 3;

    static GuidePresenter& Instance();
    // Test-only: the singleton as a floor start leaves it, then put in the given state.
    static void ResetForTests(std::int32_t state = 0);

    GuidePresenter();

    // How the guide plays its sounds; SoundManager::Play unless replaced (null restores it).
    using SoundPlayer = std::function<void(std::int32_t sound)>;
    void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }

    // Back to the start of the script (a floor of the guided level starts).
    void Reset();
    // Once per frame during the introduction.
    void Update(float dt);
    // The player's progress: (1, 3) arms the player's own steps; the others jump forward only.
    void OnEvent(std::int32_t type, std::int32_t kind);
    // The player did the lesson's action; true only on the step from 29 to 30.
    bool AdvanceOnTrigger();
    // The gauge lesson is complete (acts in state 24 only).
    void OnFinalTrigger(bool suppress);
    // The player's own steps, only while armed: 5 -> 6, 6 -> 7, 7 -> 8.
    void AdvanceStepFive();
    void AdvanceStepSix();
    void AdvanceStepSeven();
    // Topic 8 opens the gauge overlay, any other its tip panel.
    void ShowTopic(std::int32_t topic);
    void CloseTopicPanel();
    void CloseOverlay();

    // The gauge overlay, the tip panel and, in states 0-1, the cover and opening frames, at the
    // floor's draw offset.
    void Draw(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const;
    // The last opening frames, for the floor's world layer.
    void DrawIntroFrames(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const;
    float GetIntroFadeAlpha() const;

    // Queries that gate the player, the actors and the HUD.
    bool IsActive() const;
    bool IsFinished() const;
    bool IsIntroPlayed() const noexcept { return state_ > 1 || (state_ == 1 && introFrame_ > FlashFrame); }
    bool IsPast11() const noexcept { return state_ > 11; }
    bool IsPast14() const noexcept { return state_ > 14; }
    bool IsPast20() const noexcept { return state_ > 20; }
    bool IsPast22() const noexcept { return state_ > 22; }
    bool IsPast27() const noexcept { return state_ > 27; }
    bool IsNotAt16() const noexcept { return state_ != 16; }
    // False in the states in which the room's actors hold still.
    bool AllowsActorActions() const noexcept;
    std::int32_t GetState() const noexcept { return state_; }
    bool IsAwaitingAction() const noexcept { return awaitingAction_; }
    bool IsEventArmed() const noexcept { return eventArmed_; }
    float GetStateTimer() const noexcept { return stateTimer_; }
    std::int32_t GetTopic() const noexcept { return topic_; }
    std::int32_t GetPanelPhase() const noexcept { return panelPhase_; }
    std::int32_t GetOverlayPhase() const noexcept { return overlayPhase_; }
    std::int32_t GetHighlightStep() const noexcept { return highlightStep_; }
    std::int32_t GetIntroFrame() const noexcept { return introFrame_; }
    std::int32_t GetHandFrame() const noexcept { return handFrame_; }
    std::int32_t GetPulseFrame() const noexcept { return pulseFrame_; }

    // The atlas pieces on the guide's sheet (the content tools paint the sample sheet from them).
    const std::array<fw::IntRect, 9>& TopicPanels() const noexcept { return topicPanels_; }
    const std::array<fw::IntRect, 4>& PulseFrames() const noexcept { return pulseFrames_; }
    const std::array<fw::IntRect, IntroFrameCount>& IntroFrames() const noexcept { return introFrames_; }
    const std::array<fw::IntRect, HandFrameCount>& HandFrames() const noexcept { return handFrames_; }
    const fw::IntRect& JoinMark() const noexcept { return joinMark_; }
    // The one texel of the intro sheet that covers the screen before and during the opening.
    fw::IntRect CoverTexel() const noexcept;

    // The action ids a topic's tip panel shows (action binding + 20, lit in this order); empty for a
    // topic without glyphs or out of range.
    const std::vector<std::int32_t>& TopicActions(std::int32_t topic) const noexcept;

private:
    void UpdatePanel(float dt);
    void UpdateOverlay(float dt);
    void UpdateHighlight(float dt);
    void UpdateHand(float dt);
    void UpdateIntro(float dt);
    void RunStateRule();
    void MoveTo(std::int32_t state);
    void Play(std::int32_t sound) const;
    // The state waits: its timer stays at 0 and only the box closing moves it on.
    bool WaitForClosedBox();
    fw::IntRect SheetPieceOfIntro(std::int32_t frame) const;
    void DrawCover(fw::QuadBatch& batch, bool white, float alpha) const;
    void DrawOverlay(fw::QuadBatch& batch, std::int32_t dy) const;
    void DrawTopicPanel(fw::QuadBatch& batch) const;
    static float PhaseAlpha(std::int32_t phase, float timer) noexcept;

    std::array<fw::IntRect, 9> topicPanels_{};
    std::array<std::vector<std::int32_t>, TopicCount> topicActions_{};
    std::array<std::vector<fw::IntPoint2>, TopicCount> topicPoints_{};
    std::array<fw::IntRect, 4> pulseFrames_{};
    std::array<fw::IntRect, IntroFrameCount> introFrames_{};
    std::array<fw::IntRect, HandFrameCount> handFrames_{};
    std::int32_t state_ = 0;
    float stateTimer_ = 0.0f;
    std::int32_t topic_ = NoTopic;
    std::int32_t panelPhase_ = Hidden;
    std::int32_t pulseFrame_ = 0;
    float pulseTimer_ = 0.0f;
    float highlightTimer_ = 0.0f;
    std::int32_t highlightStep_ = -1;
    float panelTimer_ = 0.0f;
    std::int32_t overlayPhase_ = Hidden;
    float overlayTimer_ = 0.0f;
    fw::IntRect joinMark_;
    bool awaitingAction_ = false;
    bool eventArmed_ = false;
    std::int32_t introFrame_ = 0;
    float introTimer_ = 0.0f;
    std::int32_t handFrame_ = 0;
    float handTimer_ = 0.0f;
    SoundPlayer soundPlayer_;
};

}  // namespace game

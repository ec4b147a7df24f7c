#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "framework/host/PadState.h"
#include "framework/host/PointerSnapshot.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The on-screen controls for play without a game controller: a virtual stick wherever the left half
// of the screen is pressed, four face buttons in a diamond at the bottom right, two small buttons at
// the top left, a flick of the stick and the interface's corner button, with the floor meter drawn
// where the second small button would be. The touches become a virtual pad state (read by the pad
// devices, so touch play goes through the pad bindings) and, in menus, a pointer that follows one
// touch (read by the keyboard-and-pointer device).
//
// Positions are in screen pixels; the game image fills the viewport rectangle (X, Y, W, H), and one
// game unit is s = W / 480 pixels. Every size and centre is laid out once, from the first non-empty
// viewport: the singleton takes the game's screen rectangle at its first draw, so until the game
// has drawn a frame no touch is mapped and nothing is drawn.
//
// Touch buttons: 0-3 face buttons (top, right, bottom, left), 4 and 5 small buttons, 6 the flick,
// 7 the corner button, 8 none. Main thread only.
class TouchControls {
public:
    static constexpr std::int32_t ButtonCount = 6;
    static constexpr std::int32_t SwipeButton = 6;
    static constexpr std::int32_t CornerButton = 7;
    static constexpr std::int32_t NoButton = 8;
    static constexpr std::int32_t NoPadCode = 16;
    static constexpr std::int32_t MaxSwipeSamples = 60;
    static constexpr std::int32_t MeterOption = 7;
    static constexpr float MeterFrameSeconds = 0.05f;
    // The sheets the controls draw from, all of set 3.
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t ControlSheet = 3;
    static constexpr std::int32_t MeterSheet = 0;
    static constexpr std::int32_t PauseIconSheet = 2;
    // Source rectangles on the control sheet.
    static constexpr fw::IntRect IconTop{32, 1488, 32, 32};
    static constexpr fw::IntRect IconRight{32, 40, 17, 16};
    static constexpr fw::IntRect IconBottom{32, 1520, 32, 32};
    static constexpr fw::IntRect IconLeft{0, 1552, 32, 32};
    static constexpr fw::IntRect InteractionIconD{32, 1552, 32, 32};
    static constexpr fw::IntRect InteractionIconB{32, 1616, 32, 32};
    static constexpr fw::IntRect InteractionIconA{32, 1584, 32, 32};
    static constexpr fw::IntRect InteractionIconC{32, 1456, 32, 32};
    static constexpr fw::IntRect ButtonFrame{0, 1648, 32, 32};
    static constexpr fw::IntRect PressedButtonFrame{32, 1648, 32, 32};
    static constexpr fw::IntRect StickKnob{64, 1456, 32, 32};
    static constexpr fw::IntRect StickBase{64, 1488, 64, 64};

    static TouchControls& Instance();
    // Test-only: the singleton afresh, laid out for the viewport unless it is empty.
    static void ResetForTests(const fw::IntRect& viewport = fw::IntRect(), std::int32_t presentationWidth = 0);
    // Not laid out: maps no touch and draws nothing until a draw finds the game's screen rectangle.
    TouchControls();
    // Laid out at once for the viewport; presentationWidth is the width in pixels of the area the
    // game presents into (the flick is measured against it).
    TouchControls(const fw::IntRect& viewport, std::int32_t presentationWidth);

    // The virtual pad state of this frame's touches (connected, left stick, buttons, triggers and,
    // in menu mode or while a dialogue line shows, the d-pad). The elapsed time is not used.
    fw::PadState GetPadState(bool menuMode, float elapsedSeconds);
    // The pointer for menus: the followed touch's position in screen pixels, the primary button down
    // while it is held. Disabled: the all-zero pointer.
    fw::PointerSnapshot ProcessTouches(bool enabled);
    // The meter's animation and the flick clock.
    void UpdateAnimation(float elapsedSeconds);
    // Begins and ends the batch itself, on the back buffer; draws nothing while a connected pad is
    // active, in menus (but the pause menu), while a dialogue line shows, after the run ended, while
    // the screen changes or while a sheet is missing.
    void Draw(fw::QuadBatch& batch);

    // The button under a position, or 8.
    std::int32_t HitTest(fw::Vec2f position) const;
    // Button 0-5's square in screen pixels; IndexOutOfRangeError outside.
    fw::IntRect GetButtonRect(std::int32_t button) const;
    // The pad code a touch button presses: the bound code of its action, 14 (Start) for button 4,
    // 16 (none) for 8 and above.
    std::int32_t ButtonToPadCode(std::int32_t button) const;
    void AddSwipeSample(fw::Vec2f position);
    bool IsSwipe();
    fw::Vec2f GetSwipeVector() const noexcept { return swipeVector_; }
    // Button 0-5's centre; IndexOutOfRangeError outside.
    void SetButtonPosition(std::int32_t button, fw::Vec2f centre);

    bool CanInteract() const;
    bool HasInteractionA() const;
    bool HasInteractionB() const;
    bool HasInteractionC() const;
    bool HasInteractionD() const;
    bool IsDialogueShowing() const;
    bool AreActionButtonsHidden() const;

    bool IsLaidOut() const noexcept { return laidOut_; }
    fw::Vec2f ButtonCentre(std::int32_t button) const;
    // Touch button -> id of the touch holding it.
    const std::map<std::int32_t, std::int32_t>& HeldButtons() const noexcept { return heldButtons_; }
    std::int32_t StickTouch() const noexcept { return stickTouch_; }
    std::int32_t MenuTouch() const noexcept { return menuTouch_; }
    fw::Vec2f StickOrigin() const noexcept { return stickOrigin_; }
    std::int32_t SampleCount() const noexcept { return sampleCount_; }
    fw::Vec2f SwipeSample(std::int32_t i) const;
    float SwipeClock() const noexcept { return swipeClock_; }
    std::int32_t MeterStep() const noexcept { return meterStep_; }
    std::int32_t BaseSize() const noexcept { return baseSize_; }
    std::int32_t KnobSize() const noexcept { return knobSize_; }

private:
    void LayOut(const fw::IntRect& viewport, std::int32_t presentationWidth);
    void PressTouch(std::int32_t id, fw::Vec2f position, bool menuMode);
    void ReleaseTouch(std::int32_t id, fw::Vec2f position, bool menuMode);
    fw::Vec2f StickVector() const;
    bool ShouldDraw() const;
    void DrawStick(fw::QuadBatch& batch) const;
    void DrawButtons(fw::QuadBatch& batch) const;
    void DrawMeter(fw::QuadBatch& batch) const;

    std::array<fw::Vec2f, ButtonCount> buttonCentres_{};
    std::map<std::int32_t, std::int32_t> heldButtons_;
    std::array<fw::IntRect, 4> icons_{};
    std::array<fw::Vec2f, MaxSwipeSamples> swipePositions_{};
    std::array<float, MaxSwipeSamples> swipeTimes_{};
    fw::IntRect cornerRect_{};
    std::int32_t menuTouch_ = -1;
    bool menuMode_ = true;
    fw::Vec2f stickOrigin_{};
    fw::Vec2f stickPosition_{};
    std::int32_t stickTouch_ = -1;
    std::int32_t baseSize_ = 0;
    std::int32_t knobSize_ = 0;
    std::int32_t knobMargin_ = 0;
    float faceSize_ = 0.0f;
    float hitSize_ = 0.0f;
    float reachSize_ = 0.0f;
    float smallSize_ = 0.0f;
    float spareSize_ = 0.0f;
    fw::Vec2f swipeVector_{};
    float swipeClock_ = 0.0f;
    std::int32_t sampleCount_ = 0;
    float previousMeter_ = 0.0f;
    std::int32_t meterStep_ = 0;
    float meterTimer_ = 0.0f;
    fw::IntRect viewport_{};
    std::int32_t presentationWidth_ = 0;
    bool laidOut_ = false;
};

}  // namespace game

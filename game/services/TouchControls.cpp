/*
 * Turns raw touch points into a virtual pad reading for play or a pointer reading for menus.
 * Touches are ignored until LayOut has accepted a viewport; after that a press is hit-tested and
 * its touch id recorded as holding a button, the stick or the menu pointer, and later moves and
 * releases are matched by that id. The held state lasts from one reading to the next, so a button
 * stays pressed until its release arrives or a menu reading clears it. UpdateAnimation drives the
 * clock that stamps stick samples, so telling a flick from a slow drag depends on it running
 * between readings.
 */
#include "game/services/TouchControls.h"

#include <memory>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchPointList.h"
#include "game/core/GameRoot.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"

namespace game {

namespace {

// The action whose pad binding each of buttons 0-7 presses; -1 where the code is fixed.
constexpr std::array<std::int32_t, 8> ButtonActions = {6, 8, 4, 5, -1, 10, 7, 11};
constexpr std::int32_t StartCode = 14;
constexpr float StickDirectionThreshold = 0.8f;
constexpr float SwipeWindowSeconds = 0.5f;
constexpr float SwipeMinWidthsPerSecond = 0.5f;
constexpr float SwipeMinWidths = 0.05f;

std::int32_t Truncate(float value) noexcept { return fw::TruncateToInt32(static_cast<double>(value)); }

// The zero vector has no direction, so it is returned as it is instead of being normalised.
fw::Vec2f Normalized(fw::Vec2f v) noexcept { return v == fw::Vec2f::Zero ? v : fw::Vec2f::Normalized(v); }

// Guards the centre array, which holds only buttons 0-5; the flick, corner and none codes (6-8)
// raise as well.
std::size_t CheckedButton(std::int32_t button) {
    if (button < 0 || button >= TouchControls::ButtonCount) {
        throw fw::IndexOutOfRangeError("touch button out of range");
    }
    return static_cast<std::size_t>(button);
}

}  // namespace

namespace {

std::unique_ptr<TouchControls>& Storage() {
    static std::unique_ptr<TouchControls> instance;
    return instance;
}

}  // namespace

TouchControls& TouchControls::Instance() {
    std::unique_ptr<TouchControls>& instance = Storage();
    if (!instance) {
        instance = std::make_unique<TouchControls>();
    }
    return *instance;
}

void TouchControls::ResetForTests(const fw::IntRect& viewport, std::int32_t presentationWidth) {
    // Replacing the pointer destroys the old instance, so a reference taken from Instance() before
    // this call must not be used after it.
    Storage() = std::make_unique<TouchControls>(viewport, presentationWidth);
}

TouchControls::TouchControls() = default;

TouchControls::TouchControls(const fw::IntRect& viewport, std::int32_t presentationWidth) {
    LayOut(viewport, presentationWidth);
}

void TouchControls::LayOut(const fw::IntRect& viewport, std::int32_t presentationWidth) {
    // An empty viewport changes nothing, not even laidOut_, and never reaches the division by h
    // below.
    if (viewport.Width <= 0 || viewport.Height <= 0) {
        return;
    }
    viewport_ = viewport;
    presentationWidth_ = presentationWidth;
    const float x = static_cast<float>(viewport.X);
    const float y = static_cast<float>(viewport.Y);
    const float w = static_cast<float>(viewport.Width);
    const float h = static_cast<float>(viewport.Height);
    const float s = w / 480.0f;

    // Sizes are cut to whole pixels. A viewport 720 wide gives s = 1.5, hence a face button of 75,
    // a hit size of 60, a reach of 120 and a small button of 60.
    baseSize_ = Truncate(72.0f * s);
    knobSize_ = Truncate(40.0f * s);
    knobMargin_ = Truncate(12.0f * s);
    faceSize_ = static_cast<float>(Truncate(50.0f * s));
    hitSize_ = static_cast<float>(Truncate(40.0f * s));
    reachSize_ = static_cast<float>(Truncate(80.0f * s));
    smallSize_ = static_cast<float>(Truncate(40.0f * s));
    spareSize_ = static_cast<float>(Truncate(30.0f * s));

    const float offset = y / h <= 0.1f ? 90.0f * s : 70.0f * s;
    // Adding the margin twice reaches the far screen edge when the viewport is centred. With x =
    // 100, y = 0, w = 960 and h = 540, s is 2 and the offset 180, so the diamond's centre is (980,
    // 400).
    const fw::Vec2f centre(w + 2.0f * x - offset, h + 2.0f * y - 70.0f * s);
    buttonCentres_[0] = centre + fw::Vec2f(0.0f, -30.0f * s);
    buttonCentres_[1] = centre + fw::Vec2f(30.0f * s, 0.0f);
    buttonCentres_[2] = centre + fw::Vec2f(0.0f, 30.0f * s);
    buttonCentres_[3] = centre + fw::Vec2f(-30.0f * s, 0.0f);
    buttonCentres_[4] = fw::Vec2f(25.0f * s, 32.0f * s);
    // The small button goes into a margin that can hold it. At s = 2 it is 80 pixels wide: a top
    // margin of 100 puts its centre at (50, 50), a left margin of 100 with no top margin at (50,
    // 64), and with no margins it moves into the image at (150, 64).
    if (smallSize_ < y) {
        buttonCentres_[4] = fw::Vec2f(25.0f * s, 25.0f * s);
    } else if (smallSize_ > x) {
        buttonCentres_[4] = fw::Vec2f(75.0f * s, 32.0f * s + y);
    }
    buttonCentres_[5] = smallSize_ > x ? fw::Vec2f(51.0f * s, 82.0f * s + y) : fw::Vec2f(25.0f * s, 77.0f * s);

    icons_ = {IconTop, IconRight, IconBottom, IconLeft};
    cornerRect_ = UiManager::Instance().GetCornerButtonRect();
    // Resting place until a press in the left half moves the stick. Origin and position start
    // equal, so the offset between them is zero.
    stickOrigin_ = fw::Vec2f(80.0f * s, 200.0f * s + 2.0f * y);
    stickPosition_ = stickOrigin_;
    laidOut_ = true;
}

fw::Vec2f TouchControls::ButtonCentre(std::int32_t button) const { return buttonCentres_[CheckedButton(button)]; }

void TouchControls::SetButtonPosition(std::int32_t button, fw::Vec2f centre) {
    buttonCentres_[CheckedButton(button)] = centre;
}

fw::IntRect TouchControls::GetButtonRect(std::int32_t button) const {
    const fw::Vec2f centre = buttonCentres_[CheckedButton(button)];
    // The half size is an integer division, so an odd size leans right and down: size 75 around x
    // = 100 covers 63 to 138.
    const float size = button >= 4 ? smallSize_ : faceSize_;
    const std::int32_t k = Truncate(size);
    const float half = static_cast<float>(k / 2);
    return fw::IntRect(Truncate(centre.X - half), Truncate(centre.Y - half), k, k);
}

// Tries the tight circles of all six buttons first, then the corner button, then a wider reach
// around the face buttons, so a near miss on a face button cannot take a press from an exact hit
// elsewhere. Before layout the radii and viewport width are 0, and as the comparisons are strict
// the result is NoButton.
std::int32_t TouchControls::HitTest(fw::Vec2f position) const {
    const std::int32_t r = Truncate(hitSize_ * 0.5f);
    const float radiusSquared = static_cast<float>(r * r);
    for (std::int32_t n = 0; n < ButtonCount; ++n) {
        const fw::IntRect rect = GetButtonRect(n);
        const float half = (n >= 4 ? smallSize_ : faceSize_) * 0.5f;
        // The centre is rebuilt from the truncated square, so the circle agrees with what
        // GetButtonRect reports.
        const fw::Vec2f centre(static_cast<float>(rect.X) + half, static_cast<float>(rect.Y) + half);
        if (fw::Vec2f::DistanceSquared(position, centre) < radiusSquared) {
            return n;
        }
    }
    if (viewport_.Width > 0) {
        const float w = static_cast<float>(viewport_.Width);
        // The corner rectangle is in game units, so the position is converted to them. With X =
        // 100 and width 960, a press at 580 becomes 240. Both axes divide by the width because one
        // unit is the same number of pixels in each.
        const float qx = (position.X - static_cast<float>(viewport_.X)) * 480.0f / w;
        const float qy = (position.Y - static_cast<float>(viewport_.Y)) * 480.0f / w;
        if (static_cast<float>(cornerRect_.X) < qx && qx < static_cast<float>(cornerRect_.X + cornerRect_.Width) &&
            static_cast<float>(cornerRect_.Y) < qy && qy < static_cast<float>(cornerRect_.Y + cornerRect_.Height)) {
            return CornerButton;
        }
    }
    // The nearest face button within reach wins, and the lower number on an exact tie. At s = 2
    // the reach is 80 pixels, against 40 for the tight circle.
    const float reach = reachSize_ * 0.5f;
    float best = reach * reach;
    std::int32_t found = NoButton;
    for (std::int32_t n = 0; n < 4; ++n) {
        const float distance = fw::Vec2f::DistanceSquared(position, buttonCentres_[static_cast<std::size_t>(n)]);
        if (distance < best) {
            best = distance;
            found = n;
        }
    }
    return found;
}

std::int32_t TouchControls::ButtonToPadCode(std::int32_t button) const {
    if (button < 0 || button >= static_cast<std::int32_t>(ButtonActions.size())) {
        return NoPadCode;
    }
    // The binding is looked up on each call, so a changed binding applies even to a button already
    // held.
    const std::int32_t action = ButtonActions[static_cast<std::size_t>(button)];
    if (action < 0) {
        return StartCode;
    }
    return InputBindings::Instance().PadBindings[static_cast<std::size_t>(action)].GetCode();
}

void TouchControls::AddSwipeSample(fw::Vec2f position) {
    if (sampleCount_ < MaxSwipeSamples) {
        swipePositions_[static_cast<std::size_t>(sampleCount_)] = position;
        swipeTimes_[static_cast<std::size_t>(sampleCount_)] = swipeClock_;
        ++sampleCount_;
        return;
    }
    // A full buffer drops its oldest sample and shifts the rest down. IsSwipe relies on this
    // order: index 0 is the oldest sample, the last index the newest.
    for (std::size_t i = 1; i < swipePositions_.size(); ++i) {
        swipePositions_[i - 1] = swipePositions_[i];
        swipeTimes_[i - 1] = swipeTimes_[i];
    }
    swipePositions_.back() = position;
    swipeTimes_.back() = swipeClock_;
}

fw::Vec2f TouchControls::SwipeSample(std::int32_t i) const {
    if (i < 0 || i >= sampleCount_) {
        throw fw::IndexOutOfRangeError("swipe sample out of range");
    }
    return swipePositions_[static_cast<std::size_t>(i)];
}

// Adds up path length and time backwards from the newest sample until half a second is covered, so
// a slow start to the drag does not hide a fast finish. On a width of 1000, 100 pixels in 0.1 s is
// 1 width per second over 0.1 widths and passes; 40 pixels in 0.05 s is fast enough but covers
// only 0.04 widths and fails.
bool TouchControls::IsSwipe() {
    const std::int32_t n = sampleCount_;
    if (n < 2) {
        return false;
    }
    float distance = 0.0f;
    float duration = 0.0f;
    for (std::int32_t i = n - 1; i >= 1; --i) {
        const auto at = static_cast<std::size_t>(i);
        distance += (swipePositions_[at] - swipePositions_[at - 1]).Length();
        duration += swipeTimes_[at] - swipeTimes_[at - 1];
        if (duration >= SwipeWindowSeconds) {
            break;
        }
    }
    // Runs from the oldest stored sample to the newest, not just over the half-second window, and
    // is set before the speed test, so it changes even when the result is false.
    swipeVector_ = swipePositions_[static_cast<std::size_t>(n - 1)] - swipePositions_[0];
    // Without a presentation width (or time) there is no speed to measure.
    if (presentationWidth_ <= 0 || !(duration > 0.0f)) {
        return false;
    }
    const float width = static_cast<float>(presentationWidth_);
    return distance / duration / width >= SwipeMinWidthsPerSecond && distance / width >= SwipeMinWidths;
}

fw::Vec2f TouchControls::StickVector() const {
    if (stickTouch_ < 0) {
        return fw::Vec2f::Zero;
    }
    const fw::Vec2f v = stickPosition_ - stickOrigin_;
    // Screen Y grows downwards while stick Y grows upwards, hence the flip: a drag from (100, 300)
    // to (100, 200) gives (0, 1). Any non-zero drag gives full deflection, however short.
    return Normalized(fw::Vec2f(v.X, -v.Y));
}

// In play a button hit comes first, then a free stick in the left half. In menu mode a button hit
// holds nothing and the touch can become the menu pointer instead.
void TouchControls::PressTouch(std::int32_t id, fw::Vec2f position, bool menuMode) {
    const std::int32_t button = HitTest(position);
    if (!menuMode && button != NoButton) {
        // A second touch on a held button takes it over, so lifting the first no longer releases
        // it. Only a fresh press of button 3 needs something to interact with; when there is
        // nothing, the press is still used up and does not start the stick.
        if (heldButtons_.contains(button)) {
            heldButtons_[button] = id;
        } else if (button != 3 || CanInteract()) {
            heldButtons_[button] = id;
        }
        return;
    }
    if (button == NoButton && position.X < static_cast<float>(viewport_.Width) / 2.0f && stickTouch_ < 0) {
        stickOrigin_ = position;
        stickPosition_ = position;
        stickTouch_ = id;
        // Samples and clock restart with each stick touch, so a flick is never measured across two
        // touches.
        sampleCount_ = 0;
        swipeClock_ = 0.0f;
        AddSwipeSample(position);
        return;
    }
    if (menuMode && menuTouch_ < 0) {
        menuTouch_ = id;
    }
}

void TouchControls::ReleaseTouch(std::int32_t id, fw::Vec2f position, bool menuMode) {
    std::int32_t released = NoButton;
    for (const auto& [button, touch] : heldButtons_) {
        if (touch == id) {
            released = button;
        }
    }
    // Erased after the loop, because erasing inside it would invalidate the iterator the loop is
    // using.
    if (released != NoButton) {
        heldButtons_.erase(released);
    }
    if (id == stickTouch_) {
        // The release position must be sampled before the test so that the last stretch of
        // movement counts. stickTouch_ is cleared last because the flick entry is stored with its
        // id.
        AddSwipeSample(position);
        if (IsSwipe()) {
            heldButtons_[SwipeButton] = stickTouch_;
        }
        stickTouch_ = -1;
    }
    if (menuMode && id == menuTouch_) {
        menuTouch_ = -1;
    }
}

// Applies this frame's touches to the held state first, then builds the reading from that state,
// so a button pressed in an earlier frame is still reported.
fw::PadState TouchControls::GetPadState(bool menuMode, float) {
    if (laidOut_ && fw::TouchInputFacade::GetCapabilities().Connected) {
        const fw::TouchPointList touches = fw::TouchInputFacade::GetState();
        for (const fw::TouchPoint& touch : touches) {
            if (touch.State == fw::TouchPointState::Pressed) {
                if (IsDialogueShowing()) {
                    // A dialogue line takes the first press anywhere as its advance button.
                    if (!heldButtons_.contains(3)) {
                        // Entered directly, so the interaction test in PressTouch does not apply;
                        // the entry is released by touch id like the others.
                        heldButtons_[3] = touch.Id;
                    }
                    break;
                }
                PressTouch(touch.Id, touch.Position, menuMode);
            } else if (touch.State == fw::TouchPointState::Moved) {
                // Only the stick follows movement. A touch that slides off a button goes on
                // holding it until released.
                if (touch.Id == stickTouch_) {
                    stickPosition_ = touch.Position;
                    AddSwipeSample(touch.Position);
                }
            } else if (touch.State == fw::TouchPointState::Released) {
                ReleaseTouch(touch.Id, touch.Position, menuMode);
            }
        }
    }
    fw::PadButton buttons = fw::PadButton::None;
    float rightTrigger = 0.0f;
    float leftTrigger = 0.0f;
    for (const auto& [button, touch] : heldButtons_) {
        // Codes without a case, such as NoPadCode, press nothing, and two buttons bound to the
        // same code merge into one press.
        switch (ButtonToPadCode(button)) {
            case 0: buttons = buttons | fw::PadButton::FaceA; break;
            case 1: buttons = buttons | fw::PadButton::FaceB; break;
            case 2: buttons = buttons | fw::PadButton::FaceX; break;
            case 3: buttons = buttons | fw::PadButton::FaceY; break;
            case 4: buttons = buttons | fw::PadButton::ShoulderRight; break;
            case StartCode: buttons = buttons | fw::PadButton::Menu; break;
            case 6: rightTrigger = 1.0f; break;
            case 7: leftTrigger = 1.0f; break;
            default: break;
        }
    }
    const fw::Vec2f stick = StickVector();
    fw::PadDirectionPad directions;
    // The stick has length 1 or 0, so a threshold of 0.8 accepts drags within about 37 degrees of
    // an axis. A 45-degree drag gives 0.71 on both axes and presses nothing, and two directions
    // can never qualify together.
    if (menuMode || IsDialogueShowing()) {
        constexpr auto Pressed = fw::ButtonPressState::Pressed;
        if (stick.Y > StickDirectionThreshold) {
            directions.Up = Pressed;
        } else if (stick.Y < -StickDirectionThreshold) {
            directions.Down = Pressed;
        } else if (stick.X > StickDirectionThreshold) {
            directions.Right = Pressed;
        } else if (stick.X < -StickDirectionThreshold) {
            directions.Left = Pressed;
        }
    } else {
        // Back in play the followed menu touch is forgotten, so the next menu can pick up a new
        // one.
        menuTouch_ = -1;
    }
    // A flick presses its button for this one reading.
    heldButtons_.erase(SwipeButton);
    menuMode_ = menuMode;
    return fw::PadState(fw::PadThumbSticks(stick, fw::Vec2f::Zero), fw::PadTriggers(leftTrigger, rightTrigger),
                        fw::PadButtonSet(buttons), directions);
}

fw::PointerSnapshot TouchControls::ProcessTouches(bool enabled) {
    menuMode_ = enabled;
    if (!enabled) {
        return fw::PointerSnapshot();
    }
    // The release branch below clears only menuTouch_, so a button still held from play would
    // otherwise stay pressed after the menu closes.
    heldButtons_.clear();
    if (!Floor::Instance().IsPauseOpen()) {
        stickTouch_ = -1;
    }
    fw::Vec2f position = fw::Vec2f::Zero;
    bool down = false;
    if (laidOut_ && fw::TouchInputFacade::GetCapabilities().Connected) {
        const fw::TouchPointList touches = fw::TouchInputFacade::GetState();
        for (const fw::TouchPoint& touch : touches) {
            if (touch.State == fw::TouchPointState::Moved && touch.Id == menuTouch_) {
                position = touch.Position;
                down = true;
            } else if (touch.State == fw::TouchPointState::Pressed) {
                // The first press is followed and other touches are ignored until it is released.
                if (menuTouch_ < 0) {
                    menuTouch_ = touch.Id;
                }
                if (touch.Id == menuTouch_) {
                    position = touch.Position;
                    down = true;
                }
            } else if (touch.State == fw::TouchPointState::Released && touch.Id == menuTouch_) {
                // The release still reports its position, with the button up, so a menu can see
                // where the touch ended.
                position = touch.Position;
                menuTouch_ = -1;
            }
        }
    }
    const fw::ButtonPressState up = fw::ButtonPressState::Released;
    return fw::PointerSnapshot(Truncate(position.X), Truncate(position.Y), 0,
                               down ? fw::ButtonPressState::Pressed : up, up, up, up, up);
}

void TouchControls::UpdateAnimation(float elapsedSeconds) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::uint32_t bit = 1u << MeterOption;
    // The meter animates only when its option is both unlocked and enabled.
    if ((profile.UnlockedOptions & profile.EnabledOptions & bit) != 0) {
        meterTimer_ += elapsedSeconds;
        if (meterTimer_ >= MeterFrameSeconds) {
            // Subtracting the frame time keeps the remainder: 0.04 + 0.03 advances one frame and
            // carries 0.02 over.
            meterTimer_ -= MeterFrameSeconds;
            // Step 0 is the resting state and does not advance by itself. Once started at 2, the
            // animation plays to the last frame and then repeats from 8; with 12 frames it runs 2
            // to 11, then 8 to 11 again and again.
            if (meterStep_ >= 1) {
                ++meterStep_;
            }
            if (meterStep_ >= static_cast<std::int32_t>(SpriteAtlasCatalog::Instance().GetTouchControlFrames().size())) {
                meterStep_ = 8;
            }
        }
        // Starts on the crossing to 100, not while the meter stays full.
        if (previousMeter_ < 100.0f && profile.SpecialMeter >= 100.0f) {
            meterStep_ = 2;
            meterTimer_ = 0.0f;
        }
    }
    // Updated even with the option off, so enabling it while the meter is already full does not
    // start the animation.
    previousMeter_ = profile.SpecialMeter;
    swipeClock_ += elapsedSeconds;
}

// As in the three tests after it, having no player on the floor counts as no interaction.
bool TouchControls::HasInteractionA() const {
    const Player* player = Floor::Instance().GetPlayer();
    return player != nullptr && (player->IsInZoneUpgrade() || player->IsInZoneEntryList() ||
                                 player->IsInZoneFeatureA() || player->IsInZoneFeatureC());
}

bool TouchControls::HasInteractionB() const {
    const Player* player = Floor::Instance().GetPlayer();
    return player != nullptr && (player->IsNearInteractive() || player->HasInteractTarget());
}

bool TouchControls::HasInteractionC() const {
    const Player* player = Floor::Instance().GetPlayer();
    return player != nullptr && player->IsInZoneStandSpot();
}

bool TouchControls::HasInteractionD() const {
    const Player* player = Floor::Instance().GetPlayer();
    return player != nullptr && (player->IsInZoneRoomLine() || player->IsInZoneAltLine() ||
                                 player->IsInZoneMilestoneLine() || player->IsInZoneProgressLine());
}

// Decides whether PressTouch accepts a fresh press of button 3.
bool TouchControls::CanInteract() const {
    return HasInteractionA() || HasInteractionB() || HasInteractionC() || HasInteractionD();
}

// Any state but idle counts as showing, which sends presses to button 3 and turns the stick into a
// d-pad.
bool TouchControls::IsDialogueShowing() const { return !DialogueBox::Instance().IsIdle(); }

bool TouchControls::AreActionButtonsHidden() const {
    if (PlayerProfile::Instance().GetGameMode() != 1) {
        return false;
    }
    const Room* room = Floor::Instance().CurrentRoom();
    // In mode 1 the buttons are hidden only in rooms with an id above 0; room 0, or no current
    // room, leaves them visible.
    return room != nullptr && room->Id > 0;
}

}  // namespace game

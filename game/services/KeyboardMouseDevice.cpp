/*
 * Polls the keyboard, the pointer and pad 0's Back button and turns them into calls on the current
 * InputTargets. A handler takes a fresh Reading, compares it with pointer_ and keys_ to find new
 * presses and clicks, calls the targets, and ends in Finish, which makes that reading the stored
 * state; a comparison made after Finish would find no change. The menu handlers act on changes
 * between two readings, while play input mostly reports what is held. Rebinding capture works
 * against its own baseline pair, so the two kinds of polling do not consume each other's changes.
 * ApplyBindings has to run before the play actions follow the configured keys.
 */
#include "game/services/KeyboardMouseDevice.h"

#include <algorithm>

#include "framework/base/FloatConvert.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/KeyboardKey.h"
#include "framework/host/PadInput.h"
#include "framework/host/PointerInput.h"
#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputTargets.h"
#include "game/services/TouchControls.h"

namespace game {

namespace {

// These two are masks for the snapshot's Buttons byte; PrimaryButton and SecondaryButton below are
// the game's button numbers, as bindings store them. The pairing is the same as in the Buttons
// table of TryCaptureKeyOrMouseButton.
constexpr std::uint8_t Primary = fw::PointerSnapshot::Bit1;
constexpr std::uint8_t Secondary = fw::PointerSnapshot::Bit3;
constexpr std::int32_t PrimaryButton = 0;
constexpr std::int32_t SecondaryButton = 1;
// The play actions with a held flag, in the order the flags are written.
constexpr std::array<std::int32_t, 8> PlayActions = {8, 4, 5, 6, 7, 9, 10, 11};

// Reports the level, not a press; PadBackPressed makes the edge out of it.
bool PadBackDown() {
    return fw::HasAny(fw::PadInput::GetState(0).Buttons.Bits, fw::PadButton::Options);
}

}  // namespace

// The capture baselines are declared before pointer_ and keys_ in the class, so they are
// initialised first and can be copied here; swapping the declarations would copy unset members.
// Keys already held at construction count as old and do not fire until they are released and
// pressed again.
KeyboardMouseDevice::KeyboardMouseDevice()
    : backKey_(BackKey),
      confirmKey_(ConfirmKey),
      pauseKey_(PauseKey),
      thirdKey_(ThirdKey),
      nextTabKey_(NextTabKey),
      upKey_(UpKey),
      downKey_(DownKey),
      leftKey_(LeftKey),
      rightKey_(RightKey),
      captureBaselinePointer_(ReadTouchPointer(true)),
      captureBaselineKeys_(fw::KeyboardInput::GetState()),
      pointer_(captureBaselinePointer_),
      keys_(captureBaselineKeys_),
      padBackWasDown_(PadBackDown()) {}

// Maps the touch position from screen pixels into game units, with the origin at the corner of the
// picture rectangle. Until that rectangle has a width the position stays (0, 0), which also avoids
// the division by zero.
fw::PointerSnapshot KeyboardMouseDevice::ReadTouchPointer(bool enabled) {
    const fw::PointerSnapshot touch = TouchControls::Instance().ProcessTouches(enabled);
    const fw::IntRect rect = GameRoot::ScreenRect;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Before the first frame there is no picture to map into.
    if (rect.Width > 0) {
        // The width alone sets the scale for both axes. With a picture 1920 wide at X 40 the scale
        // is 0.25, so a touch at X 1000 becomes (1000 - 40) * 0.25 = 240.
        const float scale = 480.0f / static_cast<float>(rect.Width);
        x = fw::TruncateToInt32(static_cast<double>(touch.X - rect.X) * static_cast<double>(scale));
        y = fw::TruncateToInt32(static_cast<double>(touch.Y - rect.Y) * static_cast<double>(scale));
    }
    // Touches carry no wheel and no second button: the desktop mouse adds its own, so the wheel
    // and the secondary click work in menus. Its primary button arrives as a touch already.
    const fw::PointerSnapshot mouse = fw::PointerInput::GetState();
    fw::PointerSnapshot result;
    result.X = x;
    result.Y = y;
    result.ScrollValue = mouse.ScrollValue;
    // The two masks do not overlap, so each button bit has exactly one source: the primary bit
    // comes from the touch, the others from the mouse.
    result.Buttons = static_cast<std::uint8_t>((touch.Buttons & Primary) | (mouse.Buttons & ~Primary));
    return result;
}

// Leaves the stored state alone, so the caller can still compare against it until Finish.
KeyboardMouseDevice::Reading KeyboardMouseDevice::Read(bool pointerEnabled) const {
    return Reading{ReadTouchPointer(pointerEnabled), fw::KeyboardInput::GetState()};
}

// True for one reading per press: once Finish has stored the key as down, holding it does not
// repeat.
bool KeyboardMouseDevice::KeyPressed(const Reading& now, std::int32_t key) const noexcept {
    return now.keys.IsKeyDown(key) && keys_.IsKeyUp(key);
}

// The same edge test for a configurable binding, which may be a key or a mouse button. The action
// indexes the array unchecked, so it must be within 0 to ActionCount - 1.
bool KeyboardMouseDevice::ActionPressed(const Reading& now, std::int32_t action) const noexcept {
    const InputBinding& binding = actionBindings_[static_cast<std::size_t>(action)];
    return binding.IsDown(now.pointer, now.keys) && binding.IsUp(pointer_, keys_);
}

// Fires on release, the opposite edge from KeyPressed. A button that goes down in one reading and
// up in the next clicks in the second.
bool KeyboardMouseDevice::Clicked(const Reading& now, std::uint8_t bit) const noexcept {
    return (now.pointer.Buttons & bit) == 0 && (pointer_.Buttons & bit) != 0;
}

// The wheel value is a running total, so only its change counts. A rise from 120 to 360 between
// two readings is still one step up, because the result is a single yes or no.
bool KeyboardMouseDevice::UpPressed(const Reading& now) const noexcept {
    return ActionPressed(now, 0) || KeyPressed(now, UpKey) || now.pointer.ScrollValue > pointer_.ScrollValue;
}

bool KeyboardMouseDevice::DownPressed(const Reading& now) const noexcept {
    return ActionPressed(now, 1) || KeyPressed(now, DownKey) || now.pointer.ScrollValue < pointer_.ScrollValue;
}

bool KeyboardMouseDevice::LeftPressed(const Reading& now) const noexcept {
    return ActionPressed(now, 2) || KeyPressed(now, LeftKey);
}

bool KeyboardMouseDevice::RightPressed(const Reading& now) const noexcept {
    return ActionPressed(now, 3) || KeyPressed(now, RightKey);
}

// Updates padBackWasDown_ itself, so call it once per reading: a second call would no longer see
// the pad press. Backspace goes through keys_ instead and has to be tested before Finish.
bool KeyboardMouseDevice::PadBackPressed(const Reading& now) {
    const bool down = PadBackDown();
    const bool fired = (down && !padBackWasDown_) || KeyPressed(now, BackspaceKey);
    padBackWasDown_ = down;
    return fired;
}

// Movement is measured before pointer_ is overwritten. Positions are whole game units, so a shift
// too small to change the unit does not count as movement.
bool KeyboardMouseDevice::Finish(const Reading& now, bool acted) {
    const bool moved = now.pointer.Position() != pointer_.Position();
    pointer_ = now.pointer;
    keys_ = now.keys;
    return acted || moved;
}

// The checks are independent, so one reading can trigger several menu operations, for example a
// confirm and a move.
bool KeyboardMouseDevice::HandleMenuInput(bool enabled) {
    const Reading now = Read(true);
    if (!enabled) {
        // The reading is stored even though nothing acts on it, so input that changed while the
        // menu was disabled is not replayed when it is enabled again.
        Finish(now, false);
        return false;
    }
    InputTargets& menu = InputTargets::Current();
    bool acted = false;
    // The click is tried first and the key only otherwise, so a click and the confirm key in the
    // same reading confirm once, with the pointer flag set.
    if (Clicked(now, Primary)) {
        menu.MenuConfirm(true);
        acted = true;
    } else if (KeyPressed(now, ConfirmKey)) {
        menu.MenuConfirm(false);
        acted = true;
    }
    if (KeyPressed(now, ThirdKey)) {
        menu.MenuSecondaryButton();
        acted = true;
    }
    if (Clicked(now, Secondary) || KeyPressed(now, BackKey)) {
        menu.MenuBack();
        acted = true;
    }
    if (KeyPressed(now, NextTabKey)) {
        menu.MenuNextTab();
        acted = true;
    }
    if (UpPressed(now)) {
        menu.MenuUp();
        acted = true;
    }
    if (DownPressed(now)) {
        menu.MenuDown();
        acted = true;
    }
    if (LeftPressed(now)) {
        menu.MenuLeft();
        acted = true;
    }
    if (RightPressed(now)) {
        menu.MenuRight();
        acted = true;
    }
    if (PadBackPressed(now)) {
        menu.MenuBack();
        acted = true;
    }
    return Finish(now, acted);
}

// The panel has a single operation, so the confirm, back and pad Back inputs all lead to
// TextPanelConfirm. Directions and the wheel are not read here.
bool KeyboardMouseDevice::HandleTextPanelInput(bool enabled) {
    const Reading now = Read(true);
    if (!enabled) {
        Finish(now, false);
        return false;
    }
    InputTargets& panel = InputTargets::Current();
    bool acted = false;
    if (Clicked(now, Primary) || KeyPressed(now, ConfirmKey)) {
        panel.TextPanelConfirm();
        acted = true;
    }
    if (Clicked(now, Secondary) || KeyPressed(now, BackKey)) {
        panel.TextPanelConfirm();
        acted = true;
    }
    if (PadBackPressed(now)) {
        panel.TextPanelConfirm();
        acted = true;
    }
    return Finish(now, acted);
}

// Follows the same scheme as HandleMenuInput, with the pause menu's operations as targets.
bool KeyboardMouseDevice::HandlePauseMenuInput(bool enabled) {
    const Reading now = Read(true);
    // A disabled call stores what it read, so that a button released later is not taken for a
    // click of every button.
    if (!enabled) {
        Finish(now, false);
        return false;
    }
    InputTargets& pause = InputTargets::Current();
    bool acted = false;
    if (Clicked(now, Primary)) {
        pause.PauseAccept(true);
        acted = true;
    } else if (KeyPressed(now, ConfirmKey)) {
        pause.PauseAccept(false);
        acted = true;
    }
    if (KeyPressed(now, ThirdKey)) {
        pause.PauseAlternate();
        acted = true;
    }
    if (KeyPressed(now, BackKey) || Clicked(now, Secondary)) {
        pause.PauseBack();
        acted = true;
    }
    if (KeyPressed(now, NextTabKey)) {
        pause.PauseNextTab();
        acted = true;
    }
    if (UpPressed(now)) {
        pause.PauseUp();
        acted = true;
    }
    if (DownPressed(now)) {
        pause.PauseDown();
        acted = true;
    }
    if (LeftPressed(now)) {
        pause.PauseLeft();
        acted = true;
    }
    if (RightPressed(now)) {
        pause.PauseRight();
        acted = true;
    }
    if (PadBackPressed(now)) {
        pause.PauseBack();
        acted = true;
    }
    return Finish(now, acted);
}

// Left and right change the selection, while up and down, wheel included, scroll. There is no back
// operation: the back key and secondary button are not read, and pad Back or Backspace confirms as
// a non-pointer input.
bool KeyboardMouseDevice::HandlePanelScreenInput(bool enabled) {
    const Reading now = Read(true);
    if (!enabled) {
        Finish(now, false);
        return false;
    }
    InputTargets& panel = InputTargets::Current();
    bool acted = false;
    if (Clicked(now, Primary)) {
        panel.PanelConfirm(true);
        acted = true;
    } else if (KeyPressed(now, ConfirmKey)) {
        panel.PanelConfirm(false);
        acted = true;
    }
    if (LeftPressed(now)) {
        panel.PanelSelectPrevious();
        acted = true;
    }
    if (RightPressed(now)) {
        panel.PanelSelectNext();
        acted = true;
    }
    if (UpPressed(now)) {
        panel.PanelScrollUp();
        acted = true;
    }
    if (DownPressed(now)) {
        panel.PanelScrollDown();
        acted = true;
    }
    if (PadBackPressed(now)) {
        panel.PanelConfirm(false);
        acted = true;
    }
    return Finish(now, acted);
}

// Replaces pointer_ but leaves keys_ as it was, so a key press is still new to the next handler,
// whereas a button release seen here no longer counts as a click there.
bool KeyboardMouseDevice::DetectPointerMotion(bool) {
    const fw::PointerSnapshot now = ReadTouchPointer(true);
    const bool moved = now.Position() != pointer_.Position();
    pointer_ = now;
    return moved;
}

// Writes the floor's input block from what is down now. Held flags are only ever set to true here,
// not cleared, and the result tells whether this device supplied any input.
bool KeyboardMouseDevice::HandlePlayInput(bool enabled, bool menuMode, fw::Vec2f playerPosition, float,
                                          std::int32_t kind) {
    const Reading now = Read(menuMode);
    if (!enabled) {
        // Stored as read (see HandlePauseMenuInput).
        Finish(now, false);
        return false;
    }
    InputTargets& floor = InputTargets::Current();
    bool handled = false;

    fw::Vec2f move = fw::Vec2f::Zero;
    bool moving = false;
    // Left wins over right and up wins over down when both are held, so opposite keys do not
    // cancel out.
    if (actionBindings_[2].IsDown(now.pointer, now.keys)) {
        move.X = -1.0f;
        moving = true;
    } else if (actionBindings_[3].IsDown(now.pointer, now.keys)) {
        move.X = 1.0f;
        moving = true;
    }
    if (actionBindings_[0].IsDown(now.pointer, now.keys)) {
        move.Y = -1.0f;
        moving = true;
    } else if (actionBindings_[1].IsDown(now.pointer, now.keys)) {
        move.Y = 1.0f;
        moving = true;
    }
    // A purely vertical move already has length 1 and a zero move must not be normalized, so only
    // moves with a horizontal part need this. Left and down together, (-1, 1), become about
    // (-0.71, 0.71), which keeps diagonals no faster than straight moves.
    if (move.X != 0.0f) {
        move.Normalize();
    }

    const std::int32_t aimMode = GameSettings::Instance().MouseAimMode();
    fw::Vec2f aim = fw::Vec2f::Zero;
    if (aimMode != 0) {
        // The pointer is in picture units and the player in room units, so the playfield offset
        // comes off first. Pointer (172, 115) is (100, 100) in the room; with the player at (100,
        // 40) the difference (0, 60) normalizes to (0, 1).
        const fw::Vec2f inRoom(static_cast<float>(now.pointer.X) - PlayfieldLeft,
                               static_cast<float>(now.pointer.Y) - PlayfieldTop);
        aim = inRoom - playerPosition;
        // With the pointer exactly on the player there is no direction, and the aim stays zero.
        if (aim != fw::Vec2f::Zero) {
            aim.Normalize();
        }
        handled = handled || now.pointer.Position() != pointer_.Position();
    }
    // The move vector is written only while a direction is held; a zero from this device does not
    // overwrite what the block holds.
    if (moving) {
        floor.SetMoveVector(move);
        handled = true;
    }
    if (kind == KindKeyboard) {
        // Only mode 2 aims with the pointer here; in the other modes the aim follows the movement
        // and is zero when standing still. The stick aim gets the pointer direction in every mode
        // except 0, where it is zero.
        floor.SetAimVector(aimMode == 2 ? aim : move);
        floor.SetStickAimVector(aim);
    }

    for (const std::int32_t action : PlayActions) {
        if (actionBindings_[static_cast<std::size_t>(action)].IsDown(now.pointer, now.keys)) {
            floor.SetActionHeld(action, true);
            handled = true;
        }
    }
    const bool primaryDown = (now.pointer.Buttons & Primary) != 0;
    const bool secondaryDown = (now.pointer.Buttons & Secondary) != 0;
    // Runs the setter only when the input is down and marks the call as handled, so an idle input
    // leaves its flag untouched.
    const auto held = [&handled](bool down, auto&& set) {
        if (down) {
            set();
            handled = true;
        }
    };
    // PauseKey and BackKey have the same code, so one key press raises both the pause and the back
    // flag.
    held(now.keys.IsKeyDown(PauseKey), [&] { floor.SetPauseHeld(true); });
    held(now.keys.IsKeyDown(BackKey) || secondaryDown, [&] { floor.SetBackHeld(true); });
    held(now.keys.IsKeyDown(ConfirmKey) || primaryDown, [&] { floor.SetConfirmHeld(true); });
    held(now.keys.IsKeyDown(ThirdKey), [&] { floor.SetThirdHeld(true); });
    held(primaryDown, [&] { floor.SetPointerHeld(true); });
    // The click flag comes with the reading in which the button is up again, so the pointer's held
    // flag and click flag are not set by the same reading.
    held(Clicked(now, Primary), [&] { floor.SetPointerClick(true); });

    floor.SetPointerWheel(now.pointer.ScrollValue);
    // Wheel movement is judged against the floor's own previous value, not against pointer_.
    handled = handled || now.pointer.ScrollValue != floor.GetPreviousPointerWheel();
    if (PadBackPressed(now)) {
        floor.SetPauseHeld(true);
        handled = true;
    }
    // The result of Finish is dropped on purpose: plain pointer movement counts as input only when
    // an aim mode is on, which was decided above.
    Finish(now, false);
    return handled;
}

// Looks for a button or key that is down now but was not in the capture baseline. With nothing new
// it returns false, and the outputs hold the mouse key code, button 0 and kind 0.
bool KeyboardMouseDevice::TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton,
                                                     std::int32_t& kind) {
    const fw::KeyMaskSnapshot keys = fw::KeyboardInput::GetState();
    const fw::PointerSnapshot mouse = fw::PointerInput::GetState();
    mouseButton = 0;
    kind = 0;
    keyCode = InputBinding::MouseKeyCode;
    bool found = false;
    // Pointer bits in the order they are tried, with the game's number of each button.
    constexpr std::array<std::pair<std::uint8_t, std::int32_t>, 5> Buttons = {
        {{fw::PointerSnapshot::Bit1, 0},
         {fw::PointerSnapshot::Bit3, 1},
         {fw::PointerSnapshot::Bit2, 4},
         {fw::PointerSnapshot::Bit4, 2},
         {fw::PointerSnapshot::Bit5, 3}}};
    for (const auto& [bit, number] : Buttons) {
        // Buttons are compared with the framework mouse directly, not with the touch pointer, and
        // the first new one in table order wins.
        if ((mouse.Buttons & bit) != 0 && (captureBaselinePointer_.Buttons & bit) == 0) {
            kind = InputBinding::KindMouse;
            mouseButton = number;
            found = true;
            break;
        }
    }
    const auto downNow = keys.GetPressedKeys();
    const auto downBefore = captureBaselineKeys_.GetPressedKeys();
    for (const std::int32_t key : *downNow) {
        // The binary search needs the earlier key list in ascending order. Keys outside the
        // enumeration are passed over, so they cannot become a binding.
        if (!std::binary_search(downBefore->begin(), downBefore->end(), key) && fw::IsDefinedKey(key)) {
            keyCode = key;
            found = true;
            break;
        }
    }
    // Stored whether or not something was found: a key still held is not reported again, and after
    // a release it can be captured anew.
    captureBaselineKeys_ = keys;
    captureBaselinePointer_ = mouse;
    return found;
}

// Call this before a capture starts, so that the key or button that opened it, if still held, is
// not taken as the new binding. The handlers' pointer_ and keys_ are not touched.
void KeyboardMouseDevice::ResyncPreviousState() {
    captureBaselineKeys_ = fw::KeyboardInput::GetState();
    captureBaselinePointer_ = fw::PointerInput::GetState();
}

// Clears the held flag of each play action bound to the role's key or mouse button, so one press
// does not serve both. It undoes what HandlePlayInput set, so it must come after that call; a
// later one sets the flag again while the input is held.
void KeyboardMouseDevice::Suppress(std::int32_t roleKey, std::int32_t roleButton) {
    const InputBinding key(roleKey);
    InputTargets& floor = InputTargets::Current();
    for (const std::int32_t action : PlayActions) {
        const InputBinding& binding = actionBindings_[static_cast<std::size_t>(action)];
        if (binding.Matches(key) || binding.IsMouseButton(roleButton)) {
            floor.SetActionHeld(action, false);
        }
    }
}

void KeyboardMouseDevice::SuppressBackAction() { Suppress(BackKey, SecondaryButton); }

void KeyboardMouseDevice::SuppressConfirmAction() { Suppress(ConfirmKey, PrimaryButton); }

void KeyboardMouseDevice::SuppressThirdAction() { Suppress(ThirdKey, PrimaryButton); }

// Takes a copy, so later changes to the shared bindings have no effect on this device until it is
// called again.
void KeyboardMouseDevice::ApplyBindings() { actionBindings_ = InputBindings::Instance().KeyBindings; }

}  // namespace game

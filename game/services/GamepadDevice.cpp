/*
 * Turns polled snapshots of one controller into calls on InputTargets. A menu, text panel, panel
 * screen or pause handler reads a snapshot, compares it with previousState_ to find new presses,
 * routes them, and stores the snapshot last; play input mostly reports what is held and stores its
 * snapshot too. All handlers share previousState_, so a button still held when another screen
 * takes over is not new there. Capture for rebinding compares with its own captureBaseline_
 * instead. Action bindings are a private copy that ApplyBindings fills, and the vibration timer
 * runs down only while UpdateVibration is called.
 */
#include "game/services/GamepadDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/host/PadInput.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputTargets.h"
#include "game/services/TouchControls.h"

namespace game {

namespace {

// The codes a capture reports, in the order they are tested; Start is never reported, so it can
// never be bound to an action.
constexpr std::array<std::int32_t, 15> CaptureOrder{
    PadCode::A,          PadCode::B,           PadCode::X,           PadCode::Y,
    PadCode::Back,       PadCode::RightShoulder, PadCode::LeftShoulder, PadCode::RightStickPress,
    PadCode::LeftStickPress, PadCode::DirectionUp, PadCode::DirectionDown, PadCode::DirectionLeft,
    PadCode::DirectionRight, PadCode::RightTrigger, PadCode::LeftTrigger};

// The play actions with a held flag, in the order the suppress operations compare them.
constexpr std::array<std::int32_t, 8> SuppressOrder{8, 4, 5, 6, 7, 9, 10, 11};
// The play actions whose bindings raise their held flags directly (action 8 has its own rule).
constexpr std::array<std::int32_t, 7> HeldActions{4, 5, 6, 7, 9, 10, 11};

// Action numbers index actionBindings_ and follow the numbering of the default tables in
// InputBindings.
constexpr std::int32_t ActionUp = 0;
constexpr std::int32_t ActionDown = 1;
constexpr std::int32_t ActionLeft = 2;
constexpr std::int32_t ActionRight = 3;
// Besides being an ordinary held action, this binding makes play aim follow the touch swipe while
// no pad is connected.
constexpr std::int32_t ActionAimSwipe = 7;
constexpr std::int32_t ActionAimFire = 8;
// The controller aim option under which the right stick also raises the aim-fire flag.
constexpr std::int32_t AimFireByStick = 2;

fw::Vec2f ClampComponents(fw::Vec2f value) noexcept {
    return {std::clamp(value.X, -1.0f, 1.0f), std::clamp(value.Y, -1.0f, 1.0f)};
}

// Shortens only vectors longer than 1, so a partial push keeps its strength. A raw (1, 1) with a
// 0.24 dead zone comes out of the radial rescaling about 1.54 long and is brought back to 1 here.
fw::Vec2f NormalisedPastOne(fw::Vec2f value) noexcept {
    if (value.Length() > 1.0f) {
        value.Normalize();
    }
    return value;
}

// The setting counts only while a device that is not in pointer mode is active; otherwise the
// answer is 0, which never equals AimFireByStick.
std::int32_t ControllerAimOption() {
    return InputBindings::Instance().GetActiveDeviceFlag() ? 0 : GameSettings::Instance().ControllerOption();
}

}  // namespace

// The order of menuButtons_ must match the MenuButton enumeration, which indexes it.
// previousState_ is read through playerIndex_, so playerIndex_ must stay declared before it in the
// class. Reading the pad here keeps buttons already held at construction from counting as new
// presses.
GamepadDevice::GamepadDevice(std::int32_t playerIndex)
    : menuButtons_{InputStateValue(PadCode::B),     InputStateValue(PadCode::A),
                   InputStateValue(PadCode::X),     InputStateValue(PadCode::Start),
                   InputStateValue(PadCode::LeftShoulder), InputStateValue(PadCode::RightShoulder)},
      playerIndex_(playerIndex),
      previousState_(ReadState(fw::StickDeadZone::None)) {}

fw::PadState GamepadDevice::ReadState(fw::StickDeadZone mode) const {
    return fw::PadInput::GetStateWithDeadZone(playerIndex_, mode);
}

bool GamepadDevice::HasFullPadProfile() const { return fw::PadInput::GetCapabilities(playerIndex_).HasRightStickX; }

const InputStateValue& GamepadDevice::ConfirmButton() const {
    return menuButtons_[GameSettings::Instance().IsConfirmBackSwapped() ? MenuBack : MenuConfirm];
}

const InputStateValue& GamepadDevice::BackButton() const {
    return menuButtons_[GameSettings::Instance().IsConfirmBackSwapped() ? MenuConfirm : MenuBack];
}

// Tests the edge and not the level: a button held over several polls answers true only on the
// first, provided the handler stores its snapshot afterwards.
bool GamepadDevice::NewlyPressed(const InputStateValue& button, const fw::PadState& now) const noexcept {
    return button.IsDown(now) && button.IsUp(previousState_);
}

// Must run on the snapshot before any action binding is tested against it. menuButtons_ are left
// out, as none of them holds a trigger code.
void GamepadDevice::RefreshTriggers(const fw::PadState& now) noexcept {
    for (InputStateValue& binding : actionBindings_) {
        binding.RefreshTrigger(now);
    }
}

// The stick acts like a button with its edge at 0.8: going from 0.5 to 0.85 gives one step,
// staying at 0.9 gives none, and the stick must come back to 0.8 or less before it can step again.
// Bindings and stick are joined by "or", so both crossing in one poll still give a single step.
GamepadDevice::Directions GamepadDevice::MenuDirections(const fw::PadState& now) const noexcept {
    const fw::Vec2f stick = now.ThumbSticks.Left;
    const fw::Vec2f before = previousState_.ThumbSticks.Left;
    const auto binding = [&](std::int32_t action) {
        return NewlyPressed(actionBindings_[static_cast<std::size_t>(action)], now);
    };
    Directions directions;
    directions.Up = binding(ActionUp) || (stick.Y > StickStepThreshold && before.Y <= StickStepThreshold);
    directions.Down = binding(ActionDown) || (stick.Y < -StickStepThreshold && before.Y >= -StickStepThreshold);
    directions.Right = binding(ActionRight) || (stick.X > StickStepThreshold && before.X <= StickStepThreshold);
    directions.Left = binding(ActionLeft) || (stick.X < -StickStepThreshold && before.X >= -StickStepThreshold);
    return directions;
}

// When the pad is not connected, previousState_ keeps the last stored snapshot, and callers return
// before touching it.
std::optional<fw::PadState> GamepadDevice::ReadMenuState() {
    const fw::PadState now = ReadState(fw::StickDeadZone::PerAxis);
    connected_ = now.Connected;
    if (!connected_) {
        return std::nullopt;
    }
    RefreshTriggers(now);
    return now;
}

// A screen's operation per role; null where the screen does not serve the role.
struct GamepadDevice::ScreenRoutes {
    // Confirm alone takes an argument, which is why RouteRoles calls it apart from its table of
    // plain operations.
    void (InputTargets::*Confirm)(bool) = nullptr;
    void (InputTargets::*Back)() = nullptr;
    void (InputTargets::*Third)() = nullptr;
    void (InputTargets::*PreviousTab)() = nullptr;
    void (InputTargets::*NextTab)() = nullptr;
    void (InputTargets::*Up)() = nullptr;
    void (InputTargets::*Down)() = nullptr;
    void (InputTargets::*Right)() = nullptr;
    void (InputTargets::*Left)() = nullptr;
};

// Several roles can fire in one poll, and each one served by the screen is called. A role that
// fires without an operation is ignored and does not count as acted.
bool GamepadDevice::RouteRoles(const fw::PadState& now, const ScreenRoutes& routes, bool confirmFlag) {
    InputTargets& targets = InputTargets::Current();
    bool acted = false;
    if (routes.Confirm != nullptr && NewlyPressed(ConfirmButton(), now)) {
        (targets.*routes.Confirm)(confirmFlag);
        acted = true;
    }
    const Directions directions = MenuDirections(now);
    // The array order is the call order. The conditions are all evaluated while the table is
    // built, so an operation called from the loop cannot change which later entries fire.
    const std::pair<bool, void (InputTargets::*)()> roles[] = {
        {NewlyPressed(BackButton(), now), routes.Back},
        {NewlyPressed(menuButtons_[MenuThird], now), routes.Third},
        {NewlyPressed(menuButtons_[MenuPreviousTab], now), routes.PreviousTab},
        {NewlyPressed(menuButtons_[MenuNextTab], now), routes.NextTab},
        {directions.Up, routes.Up},
        {directions.Down, routes.Down},
        {directions.Right, routes.Right},
        {directions.Left, routes.Left},
    };
    for (const auto& [fired, operation] : roles) {
        if (fired && operation != nullptr) {
            (targets.*operation)();
            acted = true;
        }
    }
    return acted;
}

bool GamepadDevice::HandleMenuInput(bool) {
    const std::optional<fw::PadState> now = ReadMenuState();
    if (!now) {
        return false;
    }
    // The initialiser is positional and must follow the field order of ScreenRoutes, where Right
    // comes before Left.
    static constexpr ScreenRoutes Menu{&InputTargets::MenuConfirm,     &InputTargets::MenuBack,
                                       &InputTargets::MenuSecondaryButton, &InputTargets::MenuPreviousTab,
                                       &InputTargets::MenuNextTab,     &InputTargets::MenuUp,
                                       &InputTargets::MenuDown,        &InputTargets::MenuRight,
                                       &InputTargets::MenuLeft};
    // The flag passed to confirm is true when there is no active device or the active one is in
    // pointer mode.
    const bool acted = RouteRoles(*now, Menu, InputBindings::Instance().GetActiveDeviceFlag());
    // Stored only after routing: storing it earlier would make NewlyPressed compare the snapshot
    // with itself and find no press.
    previousState_ = *now;
    return acted;
}

bool GamepadDevice::HandleTextPanelInput(bool) {
    fw::PadState now = ReadState(fw::StickDeadZone::PerAxis);
    connected_ = now.Connected;
    if (!connected_) {
        // Touch play reads the on-screen controls as if they were this pad.
        now = TouchControls::Instance().GetPadState(true, 0.0f);
    }
    // Runs after the possible switch to the touch state, so that the bindings see the same
    // snapshot the buttons are tested on. connected_ stays false in that case.
    RefreshTriggers(now);
    InputTargets& targets = InputTargets::Current();
    bool acted = false;
    // Confirm and back both advance the panel.
    for (const InputStateValue* button : {&ConfirmButton(), &BackButton()}) {
        if (NewlyPressed(*button, now)) {
            targets.TextPanelConfirm();
            acted = true;
        }
    }
    previousState_ = now;
    return acted;
}

bool GamepadDevice::HandlePanelScreenInput(bool) {
    const std::optional<fw::PadState> now = ReadMenuState();
    if (!now) {
        return false;
    }
    // Back, third and the tab roles stay null, so those buttons do nothing here and do not make
    // the result true. Their state is still stored below, so a button held on leaving is not taken
    // as new by the next screen.
    ScreenRoutes panel;
    panel.Confirm = &InputTargets::PanelConfirm;
    panel.Up = &InputTargets::PanelScrollUp;
    panel.Down = &InputTargets::PanelScrollDown;
    panel.Right = &InputTargets::PanelSelectNext;
    panel.Left = &InputTargets::PanelSelectPrevious;
    const bool acted = RouteRoles(*now, panel, false);
    previousState_ = *now;
    return acted;
}

bool GamepadDevice::HandlePauseMenuInput(bool) {
    const std::optional<fw::PadState> now = ReadMenuState();
    if (!now) {
        return false;
    }
    static constexpr ScreenRoutes Pause{&InputTargets::PauseAccept,      &InputTargets::PauseBack,
                                        &InputTargets::PauseAlternate,   &InputTargets::PausePreviousTab,
                                        &InputTargets::PauseNextTab,     &InputTargets::PauseUp,
                                        &InputTargets::PauseDown,        &InputTargets::PauseRight,
                                        &InputTargets::PauseLeft};
    const bool acted = RouteRoles(*now, Pause, false);
    // Held, not newly pressed, and not an act of this device.
    if (menuButtons_[MenuPause].IsDown(*now)) {
        InputTargets::Current().SetPauseHeld(true);
    }
    previousState_ = *now;
    return acted;
}

// Works in stages: pick the snapshot, shape the sticks, let direction bindings override them, then
// send vectors and held flags. The answer is true when at least one vector or flag was sent, not
// only on new presses.
bool GamepadDevice::HandlePlayInput(bool, bool menuMode, fw::Vec2f, float elapsedSeconds, std::int32_t kind) {
    InputTargets& targets = InputTargets::Current();
    // Read without a framework dead zone because the device's own dead zones are applied below;
    // filtering twice would shrink the stick's range.
    fw::PadState now = ReadState(fw::StickDeadZone::None);
    connected_ = now.Connected;
    // In menu mode the touch controls stand in only while the map is open; otherwise the state of
    // the disconnected pad is used as read.
    if (!connected_ && (!menuMode || targets.IsMapOpen())) {
        now = TouchControls::Instance().GetPadState(menuMode, elapsedSeconds);
    }
    RefreshTriggers(now);
    const auto bindingDown = [&](std::int32_t action) {
        return actionBindings_[static_cast<std::size_t>(action)].IsDown(now);
    };

    // The left stick is shaped twice. Movement drops each axis on its own, so a push of (0.2, 0.9)
    // moves straight along Y, since 0.2 is inside the 0.24 dead zone. Aim uses the radial form,
    // which keeps the slight sideways lean.
    const fw::Vec2f axes = ClampComponents(ApplyAxisDeadZone(now.ThumbSticks.Left, leftDeadZone_));
    const fw::Vec2f radial = NormalisedPastOne(ApplyRadialDeadZone(now.ThumbSticks.Left, leftDeadZone_));
    const fw::Vec2f right = NormalisedPastOne(ApplyRadialDeadZone(now.ThumbSticks.Right, rightDeadZone_));

    // Screen y grows downwards, the sticks' upwards.
    bool active = false;
    fw::Vec2f move = fw::Vec2f::Zero;
    // The threshold applies after rescaling: on a single axis the raw stick must pass about 0.39,
    // since 0.24 + 0.2 * 0.76 = 0.392.
    if (axes.Length() > PlayVectorThreshold) {
        move = {axes.X, -axes.Y};
        active = true;
    }
    fw::Vec2f aim = fw::Vec2f::Zero;
    if (!connected_ && bindingDown(ActionAimSwipe)) {
        aim = TouchControls::Instance().GetSwipeVector();
        active = true;
    } else if (radial.Length() > PlayVectorThreshold) {
        aim = {radial.X, -radial.Y};
        active = true;
    }
    // A direction binding replaces X in both vectors and leaves Y to the stick. Left wins when
    // left and right are both down, as up wins over down below.
    if (bindingDown(ActionLeft)) {
        move.X = aim.X = -1.0f;
        active = true;
    } else if (bindingDown(ActionRight)) {
        move.X = aim.X = 1.0f;
        active = true;
    }
    const bool vertical = bindingDown(ActionUp) || bindingDown(ActionDown);
    if (vertical) {
        move.Y = aim.Y = bindingDown(ActionUp) ? -1.0f : 1.0f;
        active = true;
        // With X at zero the vector already has length 1. Otherwise a diagonal is brought back to
        // it: left and up give (-1, -1), then about (-0.71, -0.71).
        if (move.X != 0.0f) {
            move.Normalize();
        }
        if (aim.X != 0.0f) {
            aim.Normalize();
        }
    }
    const bool stickAimed = right.Length() > PlayVectorThreshold;
    const fw::Vec2f stickAim = stickAimed ? fw::Vec2f{right.X, -right.Y} : fw::Vec2f::Zero;

    bool handled = false;
    if (active) {
        targets.SetMoveVector(move);
        handled = true;
    }
    // For another kind the move vector and held flags are still sent, but both aim vectors are
    // withheld.
    if (kind == KindPad) {
        if (active) {
            targets.SetAimVector(aim);
        }
        if (stickAimed) {
            targets.SetStickAimVector(stickAim);
            handled = true;
        }
    }

    // Only ever raises flags. A released button makes no call here, so lowering the flag is left
    // to others.
    const auto hold = [&](bool down, auto&& set) {
        if (down) {
            set();
            handled = true;
        }
    };
    // Under option 2 pushing the right stick past the threshold is enough to fire, whatever the
    // kind.
    hold(bindingDown(ActionAimFire) || (stickAim != fw::Vec2f::Zero && ControllerAimOption() == AimFireByStick),
         [&] { targets.SetActionHeld(ActionAimFire, true); });
    for (const std::int32_t action : HeldActions) {
        hold(bindingDown(action), [&] { targets.SetActionHeld(action, true); });
    }
    // These roles are tested apart from the action bindings, so one button can raise two flags:
    // with default bindings and no swap, A raises action 4 and confirm.
    hold(menuButtons_[MenuPause].IsDown(now), [&] { targets.SetPauseHeld(true); });
    hold(BackButton().IsDown(now), [&] { targets.SetBackHeld(true); });
    hold(ConfirmButton().IsDown(now), [&] { targets.SetConfirmHeld(true); });
    hold(menuButtons_[MenuThird].IsDown(now), [&] { targets.SetThirdHeld(true); });

    previousState_ = now;
    return handled;
}

// A pad has no keys or mouse buttons to offer, so this fills the outputs with fixed values and
// always answers false.
bool GamepadDevice::TryCaptureKeyOrMouseButton(std::int32_t& keyCode, std::int32_t& mouseButton, std::int32_t& kind) {
    keyCode = InputBinding::MouseKeyCode;
    mouseButton = 0;
    kind = InputBinding::KindKey;
    return false;
}

// Reports the first code in CaptureOrder that is down now and was not down in captureBaseline_.
// The baseline is renewed even when nothing is found, so a held button is reported once. If two go
// down in the same poll, the later one in the order must be released and pressed again to be seen.
// A disconnected pad leaves the baseline as it was.
bool GamepadDevice::TryCapturePadButton(std::int32_t& code) {
    code = 0;
    const fw::PadState now = ReadState(fw::StickDeadZone::PerAxis);
    if (!now.Connected) {
        return false;
    }
    bool found = false;
    for (const std::int32_t candidate : CaptureOrder) {
        if (InputStateValue::IsCodeDown(candidate, now) && !InputStateValue::IsCodeDown(candidate, captureBaseline_)) {
            code = candidate;
            found = true;
            break;
        }
    }
    captureBaseline_ = now;
    return found;
}

// Renews the capture baseline, not previousState_. Called before a capture starts, it keeps the
// button that opened the capture from being taken as the new binding.
void GamepadDevice::ResyncPreviousState() { captureBaseline_ = ReadState(fw::StickDeadZone::PerAxis); }

void GamepadDevice::UpdateVibration(float elapsedSeconds) {
    // A timer at zero or below means nothing is being timed, so the stop is sent once, on the
    // update where the timer runs out. Clearing the strength then lets a weaker request through
    // again.
    if (vibrationTimer_ > 0.0f) {
        vibrationTimer_ -= elapsedSeconds;
        if (vibrationTimer_ <= 0.0f) {
            fw::PadInput::SetVibration(playerIndex_, 0.0f, 0.0f);
            vibrationStrength_ = 0.0f;
        }
    }
}

// Lowers the held flag of the first action in SuppressOrder bound to this code, then stops. With
// default bindings and no swap, suppressing confirm looks up A and lowers action 4. Actions 0 to 3
// have no held flag and are not searched.
void GamepadDevice::SuppressRole(std::int32_t code) {
    for (const std::int32_t action : SuppressOrder) {
        if (actionBindings_[static_cast<std::size_t>(action)].HasCode(code)) {
            InputTargets::Current().SetActionHeld(action, false);
            return;
        }
    }
}

void GamepadDevice::SuppressBackAction() { SuppressRole(BackButton().GetCode()); }

void GamepadDevice::SuppressConfirmAction() { SuppressRole(ConfirmButton().GetCode()); }

void GamepadDevice::SuppressThirdAction() { SuppressRole(menuButtons_[MenuThird].GetCode()); }

// A weaker request cannot cut off a stronger one: while 0.8 is recorded, 0.5 is dropped, but
// another 0.8 is accepted and restarts the timer. Durations are capped, so 3 seconds becomes 1.
void GamepadDevice::Vibrate(float strength, float durationSeconds) {
    if (!GameSettings::Instance().Vibration() || !(vibrationStrength_ <= strength)) {
        return;
    }
    vibrationTimer_ = std::clamp(durationSeconds, 0.0f, LongestVibration);
    fw::PadInput::SetVibration(playerIndex_, strength, strength);
    vibrationStrength_ = strength;
}

void GamepadDevice::StopVibration() { fw::PadInput::SetVibration(playerIndex_, 0.0f, 0.0f); }

// Takes a copy, so RefreshTriggers works on this device's entries, and later edits to PadBindings
// arrive only through another call.
void GamepadDevice::ApplyBindings() { actionBindings_ = InputBindings::Instance().PadBindings; }

// Subtracting the dead zone before scaling makes the output rise from 0 at the edge without a
// jump: 0.62 with a dead zone of 0.24 gives 0.38 / 0.76 = 0.5. A value exactly on the edge gives
// 0, and the sign is kept. The dead zone must be below 1.
float GamepadDevice::ApplyAxisDeadZone(float value, float deadZone) noexcept {
    const double v = value;
    const double d = deadZone;
    if (v < -d) {
        return static_cast<float>((v + d) / (1.0 - d));
    }
    if (v > d) {
        return static_cast<float>((v - d) / (1.0 - d));
    }
    return 0.0f;
}

fw::Vec2f GamepadDevice::ApplyAxisDeadZone(fw::Vec2f value, float deadZone) noexcept {
    return {ApplyAxisDeadZone(value.X, deadZone), ApplyAxisDeadZone(value.Y, deadZone)};
}

fw::Vec2f GamepadDevice::ApplyRadialDeadZone(fw::Vec2f value, float deadZone) noexcept {
    const float length = value.Length();
    // Also catches the zero vector, which would otherwise be divided by its own zero length.
    if (length <= deadZone) {
        return fw::Vec2f::Zero;
    }
    // For (0.3, 0.4) and 0.24 the length 0.5 becomes 0.26 / 0.76, about 0.34, giving roughly
    // (0.21, 0.27). The result can be longer than 1, so play input caps it afterwards.
    return value * (((length - deadZone) / (1.0f - deadZone)) / length);
}

}  // namespace game

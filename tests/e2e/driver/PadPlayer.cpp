/*
 * Turns held actions into the state of a scripted game controller. Hold and Release edit a table
 * of held actions, and each change rebuilds the whole profile from that table and posts it to the
 * script as a closure that sets it on the source's controllers. While the controller is out no
 * profile is posted, and plugging in or out empties the table, so a hold does not carry over.
 */
#include "tests/e2e/driver/PadPlayer.h"

#include <optional>

#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputStateValue.h"
#include "platform/gamecontroller/ControllerElements.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/GameController.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"
#include "tests/e2e/driver/Lockstep.h"

namespace e2e {

namespace {

void PushDown(platform::ControllerButtonInput& button) {
    button.isPressed = true;
    button.value = 1.0f;
}

}  // namespace

PadPlayer::PadPlayer(Script& script, bool connected)
    : ScriptedPlayer(script), source_(std::make_shared<platform::ScriptedControllerSource>()) {
    // The closure keeps its own reference to the source, so it stays valid even if the player is
    // gone before it runs.
    script_.Post([source = source_] { platform::ControllerList::SetSource(source); });
    if (connected) {
        Connect();
    }
}

std::int32_t PadPlayer::CodeFor(Action action) {
    const bool swapped = game::GameSettings::Instance().IsConfirmBackSwapped();
    switch (action) {
        case Action::Confirm:
            return swapped ? game::PadCode::B : game::PadCode::A;
        case Action::Back:
            return swapped ? game::PadCode::A : game::PadCode::B;
        case Action::Pause:
            return game::PadCode::Start;
        default:
            break;
    }
    // Confirm, Back and Pause have to return before this lookup: BindingOf gives -1 for them,
    // which is no valid index once cast.
    return game::InputBindings::Instance().PadBindings[static_cast<std::size_t>(BindingOf(action))].GetCode();
}

bool PadPlayer::PressCode(platform::ExtendedGamepad& profile, std::int32_t code) {
    switch (code) {
        case game::PadCode::A: PushDown(profile.buttonA); return true;
        case game::PadCode::B: PushDown(profile.buttonB); return true;
        case game::PadCode::X: PushDown(profile.buttonX); return true;
        case game::PadCode::Y: PushDown(profile.buttonY); return true;
        case game::PadCode::RightShoulder: PushDown(profile.rightShoulder); return true;
        case game::PadCode::LeftShoulder: PushDown(profile.leftShoulder); return true;
        case game::PadCode::RightTrigger: PushDown(profile.rightTrigger); return true;
        case game::PadCode::LeftTrigger: PushDown(profile.leftTrigger); return true;
        case game::PadCode::DirectionUp: PushDown(profile.dpad.up); return true;
        case game::PadCode::DirectionDown: PushDown(profile.dpad.down); return true;
        case game::PadCode::DirectionLeft: PushDown(profile.dpad.left); return true;
        case game::PadCode::DirectionRight: PushDown(profile.dpad.right); return true;
        case game::PadCode::Start: PushDown(profile.buttonMenu); return true;
        case game::PadCode::Back: PushDown(profile.buttonOptions); return true;
        default:
            // The profile has no stick presses.
            return false;
    }
}

void PadPlayer::Publish() {
    if (!connected_) {
        return;
    }
    // Starting from a fresh profile is what lets a released element go. When two held actions
    // share a code, such as Confirm and a binding both on A, releasing one leaves A down for the
    // other.
    platform::ExtendedGamepad profile;
    for (std::int32_t i = 0; i < ActionCount; ++i) {
        if (held_[static_cast<std::size_t>(i)]) {
            // A code without an element changes nothing in the profile, yet the action still
            // counts as held.
            PressCode(profile, heldCode_[static_cast<std::size_t>(i)]);
        }
    }
    script_.Post([source = source_, profile] {
        for (const auto& controller : source->Controllers()) {
            controller->SetExtendedGamepad(profile);
        }
    });
}

void PadPlayer::Hold(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (held_[slot]) {
        return;
    }
    held_[slot] = true;
    // The code is fixed at the press, so a binding or swap changed during the hold does not move
    // it to another element.
    heldCode_[slot] = CodeFor(action);
    Publish();
}

void PadPlayer::Release(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (!held_[slot]) {
        return;
    }
    held_[slot] = false;
    Publish();
}

bool PadPlayer::IsHeld(Action action) const { return held_[static_cast<std::size_t>(action)]; }

bool PadPlayer::Click(fw::IntPoint2) { return false; }

void PadPlayer::Connect() {
    if (connected_) {
        return;
    }
    connected_ = true;
    // Drops holds made while unplugged, to match the blank profile the new controller starts with.
    held_ = {};
    script_.Post([source = source_] { source->Add()->SetExtendedGamepad(platform::ExtendedGamepad{}); });
}

void PadPlayer::Disconnect() {
    if (!connected_) {
        return;
    }
    connected_ = false;
    held_ = {};
    script_.Post([source = source_] { source->Clear(); });
}

}  // namespace e2e

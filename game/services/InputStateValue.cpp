/*
 * Answers whether the button of a pad code is down or up in a given pad state. Most codes are read
 * straight from the state, but the up answer of a trigger comes from a flag that RefreshTrigger
 * must have updated first. Only the code is stored and loaded; the trigger state is not.
 */
#include "game/services/InputStateValue.h"

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/host/PadState.h"

namespace game {

namespace {

bool BitSet(const fw::PadState& state, fw::PadButton bit) noexcept { return fw::HasAny(state.Buttons.Bits, bit); }

bool Pressed(fw::ButtonPressState state) noexcept { return state == fw::ButtonPressState::Pressed; }

}  // namespace

bool InputStateValue::IsCodeDown(std::int32_t code, const fw::PadState& state) noexcept {
    switch (code) {
    case PadCode::A: return BitSet(state, fw::PadButton::FaceA);
    case PadCode::B: return BitSet(state, fw::PadButton::FaceB);
    case PadCode::X: return BitSet(state, fw::PadButton::FaceX);
    case PadCode::Y: return BitSet(state, fw::PadButton::FaceY);
    case PadCode::RightShoulder: return BitSet(state, fw::PadButton::ShoulderRight);
    case PadCode::LeftShoulder: return BitSet(state, fw::PadButton::ShoulderLeft);
    // The comparison is strict, so a trigger resting at exactly TriggerThreshold is not down.
    case PadCode::RightTrigger: return state.Triggers.Right > TriggerThreshold;
    case PadCode::LeftTrigger: return state.Triggers.Left > TriggerThreshold;
    case PadCode::RightStickPress: return BitSet(state, fw::PadButton::Aux7);
    case PadCode::LeftStickPress: return BitSet(state, fw::PadButton::Aux6);
    case PadCode::DirectionUp: return Pressed(state.DirectionPad.Up);
    case PadCode::DirectionDown: return Pressed(state.DirectionPad.Down);
    case PadCode::DirectionLeft: return Pressed(state.DirectionPad.Left);
    case PadCode::DirectionRight: return Pressed(state.DirectionPad.Right);
    case PadCode::Start: return BitSet(state, fw::PadButton::Menu);
    case PadCode::Back: return BitSet(state, fw::PadButton::Options);
    default: return false;
    }
}

bool InputStateValue::IsDown(const fw::PadState& state) const noexcept { return IsCodeDown(Code, state); }

bool InputStateValue::IsUp(const fw::PadState& state) const noexcept {
    if (Code == PadCode::RightTrigger || Code == PadCode::LeftTrigger) {
        return TriggerReleased;
    }
    // Without this check a code such as PadCode::None would count as up, because IsCodeDown
    // answers false for it.
    if (Code < PadCode::A || Code > PadCode::Back) {
        return false;
    }
    return !IsCodeDown(Code, state);
}

void InputStateValue::RefreshTrigger(const fw::PadState& state) noexcept {
    if (Code != PadCode::RightTrigger && Code != PadCode::LeftTrigger) {
        return;
    }
    const float value = Code == PadCode::RightTrigger ? state.Triggers.Right : state.Triggers.Left;
    // A trigger being let go counts as released before it reaches the threshold. Going from 0.9 to
    // 0.6 sets the flag although IsDown is still true; staying at 0.6 clears it again. A second
    // call with the same state therefore loses a falling edge above the threshold, so refresh once
    // per new state.
    TriggerReleased = value <= TriggerThreshold || value < LastTriggerValue;
    LastTriggerValue = value;
}

void InputStateValue::Read(fw::BinaryReader& reader) { Code = reader.ReadInt32(); }

void InputStateValue::Write(fw::BinaryWriter& writer) const { writer.WriteInt32(Code); }

}  // namespace game

/*
 * Turns direction flags into four separate states, and gives those states a hash and a text form.
 * Both flag constructors go through Apply, which adds directions to a pad that starts out
 * released.
 */
#include "framework/host/PadDirectionPad.h"

namespace fw {
namespace {

// Gives a direction's share of the hash, 0 unless it is pressed.
std::int32_t PressedBit(ButtonPressState state, std::int32_t bit) {
    return state == ButtonPressState::Pressed ? bit : 0;
}

std::string Digits(ButtonPressState a, ButtonPressState b, ButtonPressState c, ButtonPressState d) {
    return std::to_string(static_cast<std::int32_t>(a)) + std::to_string(static_cast<std::int32_t>(b)) +
           std::to_string(static_cast<std::int32_t>(c)) + std::to_string(static_cast<std::int32_t>(d));
}

}  // namespace

PadDirectionPad::PadDirectionPad(PadButton flags) noexcept { Apply(flags); }

PadDirectionPad::PadDirectionPad(std::span<const PadButton> buttons) noexcept {
    for (PadButton button : buttons) {
        Apply(button);
    }
}

// Sets directions without releasing any, so the span constructor can call it once per button and
// gather the results. Other bits are ignored: 0x1001, DirectionUp with FaceA, sets Up alone.
void PadDirectionPad::Apply(PadButton flags) noexcept {
    if (HasAny(flags, PadButton::DirectionUp)) {
        Up = ButtonPressState::Pressed;
    }
    if (HasAny(flags, PadButton::DirectionDown)) {
        Down = ButtonPressState::Pressed;
    }
    if (HasAny(flags, PadButton::DirectionLeft)) {
        Left = ButtonPressState::Pressed;
    }
    if (HasAny(flags, PadButton::DirectionRight)) {
        Right = ButtonPressState::Pressed;
    }
}

bool PadDirectionPad::EqualsObject(const std::any& other) const noexcept {
    const auto* pad = std::any_cast<PadDirectionPad>(&other);
    return pad != nullptr && OperatorEqual(*this, *pad);
}

std::int32_t PadDirectionPad::GetHashCode() const noexcept {
    // Each direction has its own power of two, so the 16 pressed combinations get different sums:
    // Down with Up is 1 + 8 = 9.
    return PressedBit(Down, 1) + PressedBit(Left, 2) + PressedBit(Right, 4) + PressedBit(Up, 8);
}

std::string PadDirectionPad::ToString() const { return Digits(Left, Up, Right, Down); }

}  // namespace fw

/*
 * Combines sticks, triggers, buttons and direction pad into one gamepad state and answers
 * questions about it. The constructors taking raw values build the parts and delegate to the one
 * taking finished parts. Button queries go through VirtualButtons, which computes a single word
 * from three of the parts on every call, so changed fields take effect at once.
 */
#include "framework/host/PadState.h"

#include "framework/host/InputTextParts.h"
#include "framework/math/FloatHash.h"

namespace fw {

// Marks the state as connected; only the default constructor leaves that false, so a caller
// describing an empty slot must reset it.
PadState::PadState(const PadThumbSticks& thumbSticks, const PadTriggers& triggers, const PadButtonSet& buttons,
                   const PadDirectionPad& directionPad) noexcept
    : Connected(true), Buttons(buttons), DirectionPad(directionPad), ThumbSticks(thumbSticks), Triggers(triggers) {}

PadState::PadState(Vec2f leftStick, Vec2f rightStick, float leftTrigger, float rightTrigger,
                   PadButton buttons) noexcept
    : PadState(PadThumbSticks(leftStick, rightStick), PadTriggers(leftTrigger, rightTrigger), PadButtonSet(buttons),
               PadDirectionPad(buttons)) {}

PadState::PadState(Vec2f leftStick, Vec2f rightStick, float leftTrigger, float rightTrigger,
                   std::span<const PadButton> buttons) noexcept
    : PadState(PadThumbSticks(leftStick, rightStick), PadTriggers(leftTrigger, rightTrigger), PadButtonSet(buttons),
               PadDirectionPad(buttons)) {}

// The direction pad is merged in from its own fields, so a direction set only there still counts
// even when Buttons lacks its flag.
PadButton PadState::VirtualButtons() const noexcept {
    PadButton flags = Buttons.Bits | ThumbSticks.StickButtons;
    if (DirectionPad.Down == ButtonPressState::Pressed) {
        flags |= PadButton::DirectionDown;
    }
    if (DirectionPad.Up == ButtonPressState::Pressed) {
        flags |= PadButton::DirectionUp;
    }
    if (DirectionPad.Left == ButtonPressState::Pressed) {
        flags |= PadButton::DirectionLeft;
    }
    if (DirectionPad.Right == ButtonPressState::Pressed) {
        flags |= PadButton::DirectionRight;
    }
    return flags;
}

// Removes the held flags from the mask and checks that nothing remains. With only FaceA held, a
// mask of FaceA and FaceB leaves FaceB, so this is false and IsButtonUp is true.
bool PadState::IsButtonDown(PadButton mask) const noexcept { return (mask & ~VirtualButtons()) == PadButton::None; }

bool PadState::IsButtonUp(PadButton mask) const noexcept { return (mask & ~VirtualButtons()) != PadButton::None; }

bool PadState::OperatorEqual(const PadState& a, const PadState& b) noexcept {
    return a.Connected == b.Connected && a.SampleId == b.SampleId && a.Buttons == b.Buttons &&
           a.DirectionPad == b.DirectionPad && a.ThumbSticks == b.ThumbSticks && a.Triggers == b.Triggers;
}

bool PadState::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for an empty or differently typed value instead of
    // throwing, as noexcept requires.
    const auto* state = std::any_cast<PadState>(&other);
    return state != nullptr && OperatorEqual(*this, *state);
}

std::int32_t PadState::GetHashCode() const noexcept {
    // Connected is left out, so states differing only in it share a hash; equal states still hash
    // alike.
    std::int32_t h = SampleId;
    h = HashCombine397(h, Buttons.GetHashCode());
    h = HashCombine397(h, DirectionPad.GetHashCode());
    h = HashCombine397(h, ThumbSticks.GetHashCode());
    return HashCombine397(h, Triggers.GetHashCode());
}

std::string PadState::ToString() const {
    // A disconnected state prints this short form even if its other fields hold values.
    if (!Connected) {
        return "{Connected:False}";
    }
    return "{Connected:" + InputTextParts::Bool(Connected) + " SampleId:" + InputTextParts::Number(SampleId) +
           " Buttons:" + Buttons.ToString() + " DirectionPad:" + DirectionPad.ToString() +
           " ThumbSticks:" + ThumbSticks.ToString() + " Triggers:" + Triggers.ToString() + InputTextParts::Close;
}

}  // namespace fw

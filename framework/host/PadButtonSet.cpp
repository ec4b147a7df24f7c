/*
 * Builds a button set by joining flags into one word, and compares it and writes it out as text.
 */
#include "framework/host/PadButtonSet.h"

#include "framework/host/InputTextParts.h"

namespace fw {

PadButtonSet::PadButtonSet(std::span<const PadButton> buttons) noexcept {
    for (PadButton button : buttons) {
        // Bits starts as None, so an empty span leaves no button pressed, and a repeated button
        // changes nothing.
        Bits |= button;
    }
}

bool PadButtonSet::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for an empty any or another type, where the
    // reference form would throw.
    const auto* set = std::any_cast<PadButtonSet>(&other);
    return set != nullptr && OperatorEqual(*this, *set);
}

std::string PadButtonSet::ToString() const {
    // Writes the numeric value of the state, not its name.
    const auto digit = [](ButtonPressState state) { return std::to_string(static_cast<std::int32_t>(state)); };
    return "{Buttons:A:" + digit(FaceA()) + " B:" + digit(FaceB()) + " Options:" + digit(Options()) +
           " X:" + digit(FaceX()) + " Y:" + digit(FaceY()) + " Menu:" + digit(Menu()) +
           " ShoulderLeft:" + digit(ShoulderLeft()) + " Aux6:" + digit(Aux6()) +
           " ShoulderRight:" + digit(ShoulderRight()) + " Aux7:" + digit(Aux7()) + " Aux11:" + digit(Aux11()) +
           InputTextParts::Close;
}

}  // namespace fw

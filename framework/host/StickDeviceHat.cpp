/*
 * Supplies the comparison, hash and text of one hat, using two small helpers that turn a
 * direction's state into a bit or a digit.
 */
#include "framework/host/StickDeviceHat.h"

namespace fw {
namespace {

std::int32_t PressedBit(ButtonPressState state, std::int32_t bit) {
    return state == ButtonPressState::Pressed ? bit : 0;
}

std::string Digit(ButtonPressState state) { return std::to_string(static_cast<std::int32_t>(state)); }

}  // namespace

bool StickDeviceHat::EqualsObject(const std::any& other) const noexcept {
    const auto* hat = std::any_cast<StickDeviceHat>(&other);
    return hat != nullptr && OperatorEqual(*this, *hat);
}

// Each direction adds its own bit, so sums stay within 0 to 15 and never clash: Up and Left
// pressed give 4 + 8 = 12.
std::int32_t StickDeviceHat::GetHashCode() const noexcept {
    return PressedBit(Down, 1) + PressedBit(Right, 2) + PressedBit(Up, 4) + PressedBit(Left, 8);
}

std::string StickDeviceHat::ToString() const { return Digit(Left) + Digit(Up) + Digit(Right) + Digit(Down); }

}  // namespace fw

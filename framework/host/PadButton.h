/*
 * Defines the gamepad control flags and the operators that combine and test them, which a scoped
 * enum does not have by itself.
 */
#pragma once

#include <cstdint>

namespace fw {

// One bit per gamepad control. The stick-direction bits live in the thumbsticks' own word; the rest
// in the buttons word. Bits 10, 16 to 20 and 31 are unused.
enum class PadButton : std::uint32_t {
    None = 0,
    DirectionUp = 0x1,
    DirectionDown = 0x2,
    DirectionLeft = 0x4,
    DirectionRight = 0x8,
    Menu = 0x10,
    Options = 0x20,
    Aux6 = 0x40,
    Aux7 = 0x80,
    ShoulderLeft = 0x100,
    ShoulderRight = 0x200,
    Aux11 = 0x800,
    FaceA = 0x1000,
    FaceB = 0x2000,
    FaceX = 0x4000,
    FaceY = 0x8000,
    LeftStickLeft = 0x200000,
    TriggerRight = 0x400000,
    TriggerLeft = 0x800000,
    RightStickUp = 0x1000000,
    RightStickDown = 0x2000000,
    RightStickRight = 0x4000000,
    RightStickLeft = 0x8000000,
    LeftStickUp = 0x10000000,
    LeftStickDown = 0x20000000,
    LeftStickRight = 0x40000000,
};

constexpr PadButton operator|(PadButton a, PadButton b) noexcept {
    return static_cast<PadButton>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr PadButton operator&(PadButton a, PadButton b) noexcept {
    return static_cast<PadButton>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Flips the unused bits too, so the result serves as a mask for operator& and not as a set of
// controls.
constexpr PadButton operator~(PadButton a) noexcept { return static_cast<PadButton>(~static_cast<std::uint32_t>(a)); }
constexpr PadButton& operator|=(PadButton& a, PadButton b) noexcept { return a = a | b; }
// One shared bit is enough: flags 0x100 against the mask 0x300 is true. A mask of None gives
// false.
constexpr bool HasAny(PadButton flags, PadButton mask) noexcept { return (flags & mask) != PadButton::None; }

}  // namespace fw

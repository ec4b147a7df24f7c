/*
 * Stores a gamepad's buttons as one word and derives each button's state from it on request. The
 * constructors fill Bits, the named accessors read it through StateOf, and equality and the hash
 * use the whole word, so no second copy of a state can fall out of step.
 */
#pragma once

#include <any>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "framework/host/ButtonPressState.h"
#include "framework/host/PadButton.h"

namespace fw {

// The pressed buttons of a gamepad state as one flag word.
struct PadButtonSet {
    // May also hold bits that have no accessor here, such as DirectionUp. They still count in
    // equality and in the hash, so two sets with the same text can be unequal.
    PadButton Bits = PadButton::None;

    constexpr PadButtonSet() noexcept = default;
    constexpr explicit PadButtonSet(PadButton bits) noexcept : Bits(bits) {}
    explicit PadButtonSet(std::span<const PadButton> buttons) noexcept;
    // Lets a set be written as a braced list: FaceA and FaceB give 0x3000. The list's array is
    // read during construction and not kept.
    PadButtonSet(std::initializer_list<PadButton> buttons) noexcept
        : PadButtonSet(std::span<const PadButton>(buttons.begin(), buttons.size())) {}

    ButtonPressState FaceA() const noexcept { return StateOf(PadButton::FaceA); }
    ButtonPressState FaceB() const noexcept { return StateOf(PadButton::FaceB); }
    ButtonPressState Options() const noexcept { return StateOf(PadButton::Options); }
    ButtonPressState FaceX() const noexcept { return StateOf(PadButton::FaceX); }
    ButtonPressState FaceY() const noexcept { return StateOf(PadButton::FaceY); }
    ButtonPressState Menu() const noexcept { return StateOf(PadButton::Menu); }
    ButtonPressState ShoulderLeft() const noexcept { return StateOf(PadButton::ShoulderLeft); }
    ButtonPressState Aux6() const noexcept { return StateOf(PadButton::Aux6); }
    ButtonPressState ShoulderRight() const noexcept { return StateOf(PadButton::ShoulderRight); }
    ButtonPressState Aux7() const noexcept { return StateOf(PadButton::Aux7); }
    ButtonPressState Aux11() const noexcept { return StateOf(PadButton::Aux11); }

    static bool OperatorEqual(const PadButtonSet& a, const PadButtonSet& b) noexcept { return a.Bits == b.Bits; }
    static bool OperatorNotEqual(const PadButtonSet& a, const PadButtonSet& b) noexcept { return !OperatorEqual(a, b); }
    bool EqualsObject(const std::any& other) const noexcept;
    // The word itself is the hash, so equal sets have equal hashes and different words have
    // different ones.
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(Bits); }
    std::string ToString() const;

    friend bool operator==(const PadButtonSet& a, const PadButtonSet& b) noexcept { return OperatorEqual(a, b); }

private:
    // Expects a single flag; with several joined, one pressed button would be enough for Pressed.
    ButtonPressState StateOf(PadButton flag) const noexcept {
        return HasAny(Bits, flag) ? ButtonPressState::Pressed : ButtonPressState::Released;
    }
};

}  // namespace fw

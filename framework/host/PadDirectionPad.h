/*
 * Holds a state for each pad direction, built from the states themselves or from button flags. The
 * states are independent, so opposite directions can be pressed together.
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

// The four directions of a gamepad's pad.
struct PadDirectionPad {
    ButtonPressState Down = ButtonPressState::Released;
    ButtonPressState Left = ButtonPressState::Released;
    ButtonPressState Right = ButtonPressState::Released;
    ButtonPressState Up = ButtonPressState::Released;

    constexpr PadDirectionPad() noexcept = default;
    // The parameters run up, down, left, right, while the fields are declared down, left, right,
    // up. All four share one type, so swapped arguments would still compile.
    constexpr PadDirectionPad(ButtonPressState up, ButtonPressState down, ButtonPressState left,
                              ButtonPressState right) noexcept
        : Down(down), Left(left), Right(right), Up(up) {}
    // The direction flags of the word set their directions.
    explicit PadDirectionPad(PadButton flags) noexcept;
    explicit PadDirectionPad(std::span<const PadButton> buttons) noexcept;
    // Buttons other than the four directions may be in the list and have no effect.
    PadDirectionPad(std::initializer_list<PadButton> buttons) noexcept
        : PadDirectionPad(std::span<const PadButton>(buttons.begin(), buttons.size())) {}

    static bool OperatorEqual(const PadDirectionPad& a, const PadDirectionPad& b) noexcept {
        return a.Down == b.Down && a.Left == b.Left && a.Right == b.Right && a.Up == b.Up;
    }
    static bool OperatorNotEqual(const PadDirectionPad& a, const PadDirectionPad& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    // 1 down, 2 left, 4 right, 8 up.
    std::int32_t GetHashCode() const noexcept;
    // The digits of Left, Up, Right, Down.
    std::string ToString() const;

    friend bool operator==(const PadDirectionPad& a, const PadDirectionPad& b) noexcept { return OperatorEqual(a, b); }

private:
    // Adds to the current states, so a constructor must start from the released defaults.
    void Apply(PadButton flags) noexcept;
};

}  // namespace fw

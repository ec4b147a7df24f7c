#pragma once

#include <any>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "framework/host/PadButtonSet.h"
#include "framework/host/PadDirectionPad.h"
#include "framework/host/PadThumbSticks.h"
#include "framework/host/PadTriggers.h"

namespace fw {

// One reading of a gamepad slot, handed out by value.
struct PadState {
    bool Connected = false;
    std::int32_t SampleId = 0;
    PadButtonSet Buttons;
    PadDirectionPad DirectionPad;
    PadThumbSticks ThumbSticks;
    PadTriggers Triggers;

    // The all-zero state: not connected, nothing pressed.
    static const PadState Default;

    constexpr PadState() noexcept = default;
    PadState(const PadThumbSticks& thumbSticks, const PadTriggers& triggers, const PadButtonSet& buttons,
             const PadDirectionPad& directionPad) noexcept;
    // Sticks unshaped, triggers clamped, the direction pad from the word's direction flags.
    PadState(Vec2f leftStick, Vec2f rightStick, float leftTrigger, float rightTrigger, PadButton buttons) noexcept;
    PadState(Vec2f leftStick, Vec2f rightStick, float leftTrigger, float rightTrigger,
             std::span<const PadButton> buttons) noexcept;
    PadState(Vec2f leftStick, Vec2f rightStick, float leftTrigger, float rightTrigger,
             std::initializer_list<PadButton> buttons) noexcept
        : PadState(leftStick, rightStick, leftTrigger, rightTrigger,
                   std::span<const PadButton>(buttons.begin(), buttons.size())) {}

    // Buttons word, stick-direction word and the pressed directions of the pad.
    PadButton VirtualButtons() const noexcept;
    // True when every flag of the mask is down (an empty mask is down).
    bool IsButtonDown(PadButton mask) const noexcept;
    // True when some flag of the mask is up (an empty mask is not up).
    bool IsButtonUp(PadButton mask) const noexcept;

    static bool OperatorEqual(const PadState& a, const PadState& b) noexcept;
    static bool OperatorNotEqual(const PadState& a, const PadState& b) noexcept { return !OperatorEqual(a, b); }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const PadState& a, const PadState& b) noexcept { return OperatorEqual(a, b); }
};

inline constexpr PadState PadState::Default{};

}  // namespace fw

#pragma once

#include <cstdint>

namespace fw {
class BinaryReader;
class BinaryWriter;
struct PadState;
}  // namespace fw

namespace game {

// The pad button codes a pad binding holds; any other code is neither down nor up.
namespace PadCode {
inline constexpr std::int32_t A = 0;
inline constexpr std::int32_t B = 1;
inline constexpr std::int32_t X = 2;
inline constexpr std::int32_t Y = 3;
inline constexpr std::int32_t RightShoulder = 4;
inline constexpr std::int32_t LeftShoulder = 5;
inline constexpr std::int32_t RightTrigger = 6;
inline constexpr std::int32_t LeftTrigger = 7;
inline constexpr std::int32_t RightStickPress = 8;
inline constexpr std::int32_t LeftStickPress = 9;
inline constexpr std::int32_t DirectionUp = 10;
inline constexpr std::int32_t DirectionDown = 11;
inline constexpr std::int32_t DirectionLeft = 12;
inline constexpr std::int32_t DirectionRight = 13;
inline constexpr std::int32_t Start = 14;
inline constexpr std::int32_t Back = 15;
// What the touch controls map a touch button that has no action to.
inline constexpr std::int32_t None = 16;
}  // namespace PadCode

// A pad binding: a pad button code, with the little state that lets an analog trigger act as a
// button (a trigger counts as up while it is at or below the threshold or falling).
struct InputStateValue {
    static constexpr float TriggerThreshold = 0.2f;

    std::int32_t Code = 0;
    float LastTriggerValue = 0.0f;
    bool TriggerReleased = true;

    constexpr InputStateValue() noexcept = default;
    constexpr explicit InputStateValue(std::int32_t code) noexcept : Code(code) {}

    std::int32_t GetCode() const noexcept { return Code; }
    bool IsDown(const fw::PadState& state) const noexcept;
    // The negation of IsDown, except that a trigger code answers its released flag.
    bool IsUp(const fw::PadState& state) const noexcept;
    // For the two trigger codes: takes the trigger's value from the state.
    void RefreshTrigger(const fw::PadState& state) noexcept;
    bool HasCode(std::int32_t code) const noexcept { return Code == code; }
    friend bool operator==(const InputStateValue& value, std::int32_t code) noexcept { return value.HasCode(code); }

    // The code alone, as an int32.
    void Read(fw::BinaryReader& reader);
    void Write(fw::BinaryWriter& writer) const;

    // The button of the code in the state (the right trigger past its threshold for code 6, ...);
    // false for a code outside 0-15.
    static bool IsCodeDown(std::int32_t code, const fw::PadState& state) noexcept;
};

}  // namespace game

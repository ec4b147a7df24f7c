/*
 * Holds one keyboard or mouse binding, tests it against input snapshots and stores it as three
 * integers. Kind decides which of the other two fields counts, and the display text is derived
 * from that field, never saved. Key names come from the framework's member names, spaced and then
 * shortened by a replacement table; mouse names come from a fixed table indexed by button number.
 */
#include "game/services/InputBinding.h"

#include <array>
#include <string>
#include <utility>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "framework/host/KeyMaskSnapshot.h"
#include "framework/host/KeyboardKey.h"
#include "framework/host/PointerSnapshot.h"

namespace game {

namespace {

// Mouse button number -> bit of the pointer state's button byte.
constexpr std::array<std::uint8_t, InputBinding::MouseButtonCount> MouseButtonBits{
    fw::PointerSnapshot::Bit1, fw::PointerSnapshot::Bit3, fw::PointerSnapshot::Bit4, fw::PointerSnapshot::Bit5,
    fw::PointerSnapshot::Bit2};

// Indexed by the same button numbers as MouseButtonBits, so the two tables must keep the same
// order.
constexpr std::array<std::string_view, InputBinding::MouseButtonCount> MouseButtonNames{
    "Left Mouse", "Right Mouse", "Mouse 4", "Mouse 5", "Middle Mouse"};

// Applied in this order to a spaced member name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> KeyNameReplacements{{
    {"Oem ", ""},
    {"Num Pad", "Numpad "},
    {"Open Brackets", "["},
    {"Left Windows", "Super"},
    {"Right Windows", "Super"},
    {"Close Brackets", "]"},
    {"Semicolon", ";"},
    {"Question", "/"},
    {"Tilde", "`"},
    {"Escape", "Esc"},
}};

// The search resumes after the inserted text, so a replacement is never scanned again and the loop
// ends. The text searched for must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool ValidMouseButton(std::int32_t number) noexcept { return number >= 0 && number < InputBinding::MouseButtonCount; }

bool MouseBitSet(const fw::PointerSnapshot& pointer, std::int32_t number) noexcept {
    return (pointer.Buttons & MouseButtonBits[static_cast<std::size_t>(number)]) != 0;
}

std::string KeyDisplayName(std::int32_t keyCode) {
    if (keyCode == 0) {
        return {};
    }
    const std::optional<std::string_view> member = fw::KeyboardKeyName(keyCode);
    if (!member) {
        throw fw::ArgumentOutOfRangeError("key code " + std::to_string(keyCode) + " names no key");
    }
    return InputBinding::FormatKeyName(*member);
}

}  // namespace

InputBinding::InputBinding(std::int32_t keyCode) : KeyCode(keyCode), DisplayName(KeyDisplayName(keyCode)) {}

void InputBinding::InitMouseButton(std::int32_t number) {
    Kind = KindMouse;
    // The filler is also a real key code, the default of action 2, so KeyCode means nothing until
    // Kind has been checked.
    KeyCode = MouseKeyCode;
    MouseButton = number;
    DisplayName = std::string(MouseButtonName(number));
}

std::string_view InputBinding::MouseButtonName(std::int32_t number) noexcept {
    return ValidMouseButton(number) ? MouseButtonNames[static_cast<std::size_t>(number)] : std::string_view();
}

// Puts a space before each capital except the first, then applies the replacements in table order.
// "OemOpenBrackets" becomes "Oem Open Brackets", "Open Brackets" and finally "[". Digits get no
// space, so "NumPad1" becomes "Num Pad1" and then "Numpad 1".
std::string InputBinding::FormatKeyName(std::string_view memberName) {
    std::string result;
    for (const char c : memberName) {
        if (c >= 'A' && c <= 'Z' && !result.empty()) {
            result += ' ';
        }
        result += c;
    }
    for (const auto& [from, to] : KeyNameReplacements) {
        ReplaceAll(result, from, to);
    }
    return result;
}

bool InputBinding::IsDown(const fw::PointerSnapshot& pointer, const fw::KeyMaskSnapshot& keys) const noexcept {
    if (Kind == KindKey) {
        return keys.IsKeyDown(KeyCode);
    }
    return ValidMouseButton(MouseButton) && MouseBitSet(pointer, MouseButton);
}

// Not simply the opposite of IsDown: a mouse binding with a number outside 0 to 4 is neither down
// nor up, so it cannot produce a press or a release.
bool InputBinding::IsUp(const fw::PointerSnapshot& pointer, const fw::KeyMaskSnapshot& keys) const noexcept {
    if (Kind == KindKey) {
        return keys.IsKeyUp(KeyCode);
    }
    return ValidMouseButton(MouseButton) && !MouseBitSet(pointer, MouseButton);
}

bool InputBinding::Matches(const InputBinding& other) const noexcept {
    if (Kind == KindKey) {
        return other.Kind == KindKey && other.KeyCode == KeyCode;
    }
    return other.Kind == KindMouse && other.MouseButton == MouseButton;
}

// The three fields are overwritten before the name is looked up. If the lookup throws, the entry
// holds the new fields with its old name, so the caller should discard it.
void InputBinding::Read(fw::BinaryReader& reader) {
    Kind = reader.ReadInt32();
    KeyCode = reader.ReadInt32();
    MouseButton = reader.ReadInt32();
    if (Kind == KindMouse) {
        if (ValidMouseButton(MouseButton)) {
            DisplayName = std::string(MouseButtonName(MouseButton));
        }
    } else {
        DisplayName = KeyDisplayName(KeyCode);
    }
}

void InputBinding::Write(fw::BinaryWriter& writer) const {
    writer.WriteInt32(Kind);
    writer.WriteInt32(KeyCode);
    writer.WriteInt32(MouseButton);
}

}  // namespace game

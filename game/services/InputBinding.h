#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {
class BinaryReader;
class BinaryWriter;
struct KeyMaskSnapshot;
struct PointerSnapshot;
}  // namespace fw

namespace game {

// A keyboard-or-mouse binding: a key of the framework's key enumeration or one of five mouse
// buttons, with the text shown for it.
struct InputBinding {
    static constexpr std::int32_t KindKey = 0;
    static constexpr std::int32_t KindMouse = 1;
    // What the unused field of each kind holds.
    static constexpr std::int32_t MouseKeyCode = 65;
    static constexpr std::int32_t KeyMouseButton = 4;
    // Mouse buttons: 0 primary, 1 secondary, 2 first extra, 3 second extra, 4 middle.
    static constexpr std::int32_t MouseButtonCount = 5;

    // 0 key; 1 mouse; any other value tests as a mouse binding and is named as a key.
    std::int32_t Kind = KindKey;
    std::int32_t KeyCode = 0;
    std::int32_t MouseButton = KeyMouseButton;
    std::string DisplayName;

    InputBinding() = default;
    // A key binding named after the key (no name for code 0). Raises fw::ArgumentOutOfRangeError for
    // a code the key enumeration does not define.
    explicit InputBinding(std::int32_t keyCode);
    // Turns this into a binding of mouse button `number`; numbers above 4 keep an empty name.
    void InitMouseButton(std::int32_t number);
    static InputBinding Mouse(std::int32_t number) {
        InputBinding binding;
        binding.InitMouseButton(number);
        return binding;
    }

    // A key enumeration member name spaced between its words and made readable.
    static std::string FormatKeyName(std::string_view memberName);
    // The fixed name of mouse button 0-4; empty for any other number.
    static std::string_view MouseButtonName(std::int32_t number) noexcept;

    bool IsDown(const fw::PointerSnapshot& pointer, const fw::KeyMaskSnapshot& keys) const noexcept;
    bool IsUp(const fw::PointerSnapshot& pointer, const fw::KeyMaskSnapshot& keys) const noexcept;
    bool IsKey(std::int32_t keyCode) const noexcept { return Kind == KindKey && KeyCode == keyCode; }
    bool IsMouseButton(std::int32_t number) const noexcept { return Kind == KindMouse && MouseButton == number; }
    // Same key, or (for a non-key binding) a mouse binding of the same button.
    bool Matches(const InputBinding& other) const noexcept;

    // Kind, key code and mouse button as three int32; Read rebuilds the name (a key code the
    // enumeration does not define raises fw::ArgumentOutOfRangeError).
    void Read(fw::BinaryReader& reader);
    void Write(fw::BinaryWriter& writer) const;
};

}  // namespace game

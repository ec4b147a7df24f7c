#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/host/KeyboardKeyList.h"

namespace fw {

// The keyboard key enumeration: the codes the keyboard state tests and the game's key bindings
// store. Letters and digits are their ASCII codes.
enum class KeyboardKey : std::int32_t {
#define STONEWAKE_KEY_MEMBER(name, code) name = code,
    STONEWAKE_KEYBOARD_KEYS(STONEWAKE_KEY_MEMBER)
#undef STONEWAKE_KEY_MEMBER
};

// The member name of a code, or nothing for a code the enumeration does not define.
std::optional<std::string_view> KeyboardKeyName(std::int32_t code) noexcept;
inline bool IsDefinedKey(std::int32_t code) noexcept { return KeyboardKeyName(code).has_value(); }

}  // namespace fw

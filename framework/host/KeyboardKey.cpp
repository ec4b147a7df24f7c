/*
 * Builds a table of key names at compile time from the key list macro and looks codes up in it.
 */
#include "framework/host/KeyboardKey.h"

#include <array>

namespace fw {
namespace {

constexpr std::array<std::string_view, 256> BuildNames() {
    std::array<std::string_view, 256> names{};
// The # operator turns the member's identifier into its text. Codes absent from the list keep an
// empty name, which the lookup reads as undefined.
#define STONEWAKE_KEY_NAME(name, code) names[code] = #name;
    STONEWAKE_KEYBOARD_KEYS(STONEWAKE_KEY_NAME)
#undef STONEWAKE_KEY_NAME
    return names;
}

constexpr std::array<std::string_view, 256> Names = BuildNames();

}  // namespace

std::optional<std::string_view> KeyboardKeyName(std::int32_t code) noexcept {
    if (code < 0 || code > 255 || Names[static_cast<std::size_t>(code)].empty()) {
        return std::nullopt;
    }
    return Names[static_cast<std::size_t>(code)];
}

}  // namespace fw

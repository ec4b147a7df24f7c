#pragma once

#include "framework/host/EventArgs.h"

namespace fw {

// Arguments of the window's typed-text event: one character the user typed, as the keyboard layout
// and input method made it (a text of several characters arrives as one event per character).
struct TypedTextArgs : EventArgs {
    explicit TypedTextArgs(char32_t character) noexcept : Character(character) {}

    char32_t Character;
};

}  // namespace fw

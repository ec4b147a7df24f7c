#pragma once

#include <cstdint>

#include "framework/host/KeyboardKey.h"

namespace fw {

// Maps the desktop's physical key codes (SDL scancodes, a USB usage numbering) onto the keyboard key
// enumeration, by position: the key where a US layout has W is W whatever the layout prints on it,
// so movement bindings stay under the same fingers. Keys without a member map to None.
class ScancodeKeyMap {
public:
    static KeyboardKey FromSdlScancode(std::int32_t scancode) noexcept;
};

}  // namespace fw

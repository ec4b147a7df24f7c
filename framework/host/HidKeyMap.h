#pragma once

#include <cstdint>

#include "framework/host/KeyboardKey.h"

namespace fw {

// Maps physical keys, as USB HID keyboard usage numbers (see HidUsage), onto the keyboard key
// enumeration by position: the key where a US layout has W is W whatever the layout prints on it,
// so movement bindings stay under the same fingers. Keys without a member map to None.
class HidKeyMap {
public:
    static KeyboardKey KeyFromUsage(std::int32_t usage) noexcept;
};

}  // namespace fw

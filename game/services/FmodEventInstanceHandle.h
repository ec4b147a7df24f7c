#pragma once

#include <cstdint>

namespace game {

// A playing sound instance of the audio kit; the empty handle stands for none.
struct FmodEventInstanceHandle {
    std::uintptr_t Value = 0;

    bool IsValid() const noexcept { return Value != 0; }
    friend bool operator==(FmodEventInstanceHandle, FmodEventInstanceHandle) = default;
};

}  // namespace game

#pragma once

#include <cstdint>

namespace game {

// A signal point the game calls when a floor starts, when the title screen is entered and after a
// language change. No platform service listens to it on this platform, so it does nothing.
class PlatformHook {
public:
    static PlatformHook& Instance() {
        static PlatformHook instance;
        return instance;
    }

    void Signal(std::int32_t) noexcept {}
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "game/services/FmodEventInstanceHandle.h"

namespace game {

// How a screen around play starts and stops its sounds: through the sound manager, unless a test
// gives its own player (and stopper). Sounds asked for on a worker reach the sound manager, which
// runs them on the main thread.
class ScreenSounds {
public:
    using Player = std::function<FmodEventInstanceHandle(std::int32_t sound)>;
    using Stopper = std::function<void(FmodEventInstanceHandle instance)>;

    // Null restores the sound manager's.
    void Set(Player player, Stopper stopper = {}) {
        player_ = std::move(player);
        stopper_ = std::move(stopper);
    }

    FmodEventInstanceHandle Play(std::int32_t sound) const;
    // Stops the instance letting it fade out.
    void Stop(FmodEventInstanceHandle instance) const;

private:
    Player player_;
    Stopper stopper_;
};

}  // namespace game

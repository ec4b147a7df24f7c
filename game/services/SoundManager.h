#pragma once

#include <cstdint>

#include "game/services/FmodEventInstanceHandle.h"

namespace game {

// Placeholder until the sound manager and its audio kit land: nothing is heard. Banks count as loaded
// at once; a played music number (1-21) becomes the current music until it is stopped.
class SoundManager {
public:
    static constexpr std::int32_t LastMusicNumber = 21;

    static SoundManager& Instance() {
        static SoundManager instance;
        return instance;
    }

    void Initialize() { initialized_ = true; }
    void Shutdown() {
        initialized_ = false;
        currentMusic_ = {};
    }
    bool IsInitialized() const noexcept { return initialized_; }

    // Bank 0 goes on to bank 1 by itself; here both are loaded at once.
    void LoadBank(std::int32_t) {}
    bool IsLoadingBanks() const noexcept { return false; }
    void Update() {}

    FmodEventInstanceHandle Play(std::int32_t number) {
        const FmodEventInstanceHandle handle{static_cast<std::uintptr_t>(number > 0 ? number : 0)};
        if (number >= 1 && number <= LastMusicNumber) {
            currentMusic_ = handle;
        }
        return handle;
    }
    FmodEventInstanceHandle GetCurrentMusic() const noexcept { return currentMusic_; }
    void StopInstance(FmodEventInstanceHandle instance, bool) {
        if (instance.IsValid() && instance == currentMusic_) {
            currentMusic_ = {};
        }
    }

private:
    bool initialized_ = false;
    FmodEventInstanceHandle currentMusic_{};
};

}  // namespace game

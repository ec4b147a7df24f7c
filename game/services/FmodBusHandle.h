#pragma once

#include "game/services/FmodKitApi.h"

namespace game {

// A mixer bus of the kit; a plain value over the kit's pointer.
struct FmodBusHandle {
    AudioKitBus* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }
    // False for no handle, without asking the kit.
    bool IsValid() const { return HasHandle() && FmodKitApi::Valid(FmodKitApi::Get().FMOD_Studio_Bus_IsValid, handle); }

    FmodResult SetVolume(float volume) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_Bus_SetVolume, handle, volume);
    }

    friend bool operator==(const FmodBusHandle&, const FmodBusHandle&) = default;
};

}  // namespace game

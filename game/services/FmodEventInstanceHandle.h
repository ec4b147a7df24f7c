#pragma once

#include <cstdint>

#include "game/services/FmodByteString.h"
#include "game/services/FmodKitApi.h"

namespace game {

// A playing instance of an event; world objects keep the one SoundManager::Play returns. A plain
// value over the kit's pointer: the kit frees a released instance when it ends, and the handle
// then answers IsValid false.
struct FmodEventInstanceHandle {
    // The empty handle: no instance.
    static const FmodEventInstanceHandle Empty;

    AudioKitEventInstance* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }
    // False for no handle, without asking the kit.
    bool IsValid() const {
        return HasHandle() && FmodKitApi::Valid(FmodKitApi::Get().FMOD_Studio_EventInstance_IsValid, handle);
    }

    FmodResult SetPitch(float pitch) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_SetPitch, handle, pitch);
    }
    FmodResult SetPaused(bool paused) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_SetPaused, handle, paused ? 1 : 0);
    }
    FmodResult Start() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_Start, handle); }
    // 0 lets the event fade out, 1 stops it at once.
    FmodResult Stop(std::int32_t mode) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_Stop, handle, mode);
    }
    FmodResult Release() const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_Release, handle);
    }
    // The kit's ignore-seek-speed argument is always false.
    FmodResult SetParameterByName(const FmodByteString& name, float value) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventInstance_SetParameterByName, handle, name.Data(),
                                value, 0);
    }

    friend bool operator==(const FmodEventInstanceHandle&, const FmodEventInstanceHandle&) = default;
};

inline const FmodEventInstanceHandle FmodEventInstanceHandle::Empty{};

}  // namespace game

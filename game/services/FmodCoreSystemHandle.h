#pragma once

#include <cstdint>

#include "game/services/FmodKitApi.h"

namespace game {

// The kit's core system (the mixer under the studio system). A plain value: copying copies the
// kit's pointer and nothing here frees the object.
struct FmodCoreSystemHandle {
    AudioKitCoreSystem* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }

    FmodResult SetSoftwareFormat(std::int32_t sampleRate, std::int32_t speakerMode, std::int32_t rawSpeakers) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD5_System_SetSoftwareFormat, handle, sampleRate, speakerMode,
                                rawSpeakers);
    }
    FmodResult MixerSuspend() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD5_System_MixerSuspend, handle); }
    FmodResult MixerResume() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD5_System_MixerResume, handle); }

    friend bool operator==(const FmodCoreSystemHandle&, const FmodCoreSystemHandle&) = default;
};

}  // namespace game

#pragma once

#include <optional>
#include <string>

#include "game/services/FmodEventInstanceHandle.h"
#include "game/services/FmodKitApi.h"

namespace game {

// An authored event of a loaded bank; a plain value over the kit's pointer.
struct FmodEventDescriptionHandle {
    AudioKitEventDescription* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }
    // False for no handle, without asking the kit.
    bool IsValid() const {
        return HasHandle() && FmodKitApi::Valid(FmodKitApi::Get().FMOD_Studio_EventDescription_IsValid, handle);
    }

    // The event's path; path stays empty unless the result is 0. A path longer than the first
    // 256-byte buffer is fetched again with the size the kit reports.
    FmodResult GetPath(std::optional<std::string>& path) const;
    FmodResult CreateInstance(FmodEventInstanceHandle& instance) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_EventDescription_CreateInstance, handle,
                                &instance.handle);
    }

    friend bool operator==(const FmodEventDescriptionHandle&, const FmodEventDescriptionHandle&) = default;
};

}  // namespace game

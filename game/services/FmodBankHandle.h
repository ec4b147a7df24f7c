#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/services/FmodEventDescriptionHandle.h"
#include "game/services/FmodKitApi.h"

namespace game {

// A loaded bank of the kit; a plain value over the kit's pointer.
struct FmodBankHandle {
    AudioKitBank* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }
    // False for no handle, without asking the kit.
    bool IsValid() const {
        return HasHandle() && FmodKitApi::Valid(FmodKitApi::Get().FMOD_Studio_Bank_IsValid, handle);
    }

    FmodResult Unload() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_Bank_Unload, handle); }
    FmodResult LoadSampleData() const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_Bank_LoadSampleData, handle);
    }
    FmodResult GetLoadingState(std::int32_t& state) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_Bank_GetLoadingState, handle, &state);
    }
    FmodResult GetSampleLoadingState(std::int32_t& state) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_Bank_GetSampleLoadingState, handle, &state);
    }
    // The bank's events; events stays empty unless the result is 0. A bank without events gives an
    // empty list without asking for it; more events reported than counted are cut to the count.
    FmodResult GetEventList(std::optional<std::vector<FmodEventDescriptionHandle>>& events) const;

    friend bool operator==(const FmodBankHandle&, const FmodBankHandle&) = default;
};

}  // namespace game

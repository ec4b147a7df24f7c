#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/services/FmodBankHandle.h"
#include "game/services/FmodBusHandle.h"
#include "game/services/FmodByteString.h"
#include "game/services/FmodCoreSystemHandle.h"
#include "game/services/FmodEventDescriptionHandle.h"
#include "game/services/FmodKitApi.h"

namespace game {

// The kit's advanced-settings record as the kit publishes it: 32 bytes, the size first and the
// bank encryption key's text at byte 24.
using FmodStudioAdvancedSettings = AudioKitStudioAdvancedSettings;
static_assert(sizeof(FmodStudioAdvancedSettings) == 32 && offsetof(FmodStudioAdvancedSettings, encryptionKey) == 24);

// The kit's studio system; a plain value over the kit's pointer. Texts given as text are encoded
// with a pooled encoder for the call; byte strings pass unchanged.
struct FmodStudioSystemHandle {
    // The interface version the game was built against.
    static constexpr std::uint32_t HeaderVersion = 0x00020015u;

    AudioKitStudioSystem* handle = nullptr;

    bool HasHandle() const noexcept { return handle != nullptr; }
    void ClearHandle() noexcept { handle = nullptr; }
    // False for no handle, without asking the kit.
    bool IsValid() const {
        return HasHandle() && FmodKitApi::Valid(FmodKitApi::Get().FMOD_Studio_System_IsValid, handle);
    }

    static FmodResult Create(FmodStudioSystemHandle& system) {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_Create, &system.handle, HeaderVersion);
    }
    // Writes the record's size, then hands it to the kit.
    FmodResult SetAdvancedSettings(FmodStudioAdvancedSettings& settings) const;
    // The same with the key text in the record for the call only; the record is handed back as it
    // came.
    FmodResult SetAdvancedSettings(FmodStudioAdvancedSettings settings, std::optional<std::string_view> key) const;
    FmodResult GetAdvancedSettings(FmodStudioAdvancedSettings& settings) const;
    FmodResult Initialize(std::int32_t maxChannels, std::uint32_t studioFlags, std::uint32_t flags,
                          void* extraDriverData) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_Initialize, handle, maxChannels, studioFlags,
                                flags, extraDriverData);
    }
    FmodResult Release() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_Release, handle); }
    FmodResult Update() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_Update, handle); }
    FmodResult GetCoreSystem(FmodCoreSystemHandle& core) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_GetCoreSystem, handle, &core.handle);
    }
    FmodResult GetEvent(std::string_view path, FmodEventDescriptionHandle& description) const;
    FmodResult GetBus(const FmodByteString& path, FmodBusHandle& bus) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_GetBus, handle, path.Data(), &bus.handle);
    }
    FmodResult LoadBankFile(std::string_view path, std::uint32_t flags, FmodBankHandle& bank) const;
    FmodResult LoadBankFile(const FmodByteString& path, std::uint32_t flags, FmodBankHandle& bank) const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_LoadBankFile, handle, path.Data(), flags,
                                &bank.handle);
    }
    FmodResult UnloadAll() const { return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_UnloadAll, handle); }
    FmodResult FlushCommands() const {
        return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_FlushCommands, handle);
    }

    friend bool operator==(const FmodStudioSystemHandle&, const FmodStudioSystemHandle&) = default;
};

}  // namespace game

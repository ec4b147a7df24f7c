/*
 * Makes the studio system calls that need preparation: a settings record gets its size, and a text
 * is encoded into a pooled encoder's buffer. Each text call keeps its lease in a local variable,
 * so no other caller can take the buffer before the kit has returned, and the encoder goes back
 * even when encoding throws.
 */
#include "game/services/FmodStudioSystemHandle.h"

#include "game/services/FmodStringMarshal.h"

namespace game {

FmodResult FmodStudioSystemHandle::SetAdvancedSettings(FmodStudioAdvancedSettings& settings) const {
    settings.size = static_cast<std::int32_t>(sizeof(FmodStudioAdvancedSettings));
    return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_SetAdvancedSettings, handle, &settings);
}

FmodResult FmodStudioSystemHandle::SetAdvancedSettings(FmodStudioAdvancedSettings settings,
                                                       std::optional<std::string_view> key) const {
    FmodStringMarshal::Lease encoder;
    // The record is a copy, so the caller's own never holds the encoder's pointer. No key puts
    // null in the record.
    const char* const kept = settings.encryptionKey;
    settings.encryptionKey = encoder->PinnedFromString(key);
    // With one argument this is the overload above, which writes the size.
    const FmodResult result = SetAdvancedSettings(settings);
    settings.encryptionKey = kept;
    return result;
}

FmodResult FmodStudioSystemHandle::GetAdvancedSettings(FmodStudioAdvancedSettings& settings) const {
    // Written here too, so a caller need not set it in a record meant for output.
    settings.size = static_cast<std::int32_t>(sizeof(FmodStudioAdvancedSettings));
    return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_GetAdvancedSettings, handle, &settings);
}

FmodResult FmodStudioSystemHandle::GetEvent(std::string_view path, FmodEventDescriptionHandle& description) const {
    FmodStringMarshal::Lease encoder;
    return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_GetEvent, handle, encoder->BytesFromString(path),
                            &description.handle);
}

FmodResult FmodStudioSystemHandle::LoadBankFile(std::string_view path, std::uint32_t flags,
                                                FmodBankHandle& bank) const {
    // The path's bytes lie in the leased buffer and are good only until this returns.
    FmodStringMarshal::Lease encoder;
    return FmodKitApi::Call(FmodKitApi::Get().FMOD_Studio_System_LoadBankFile, handle, encoder->BytesFromString(path),
                            flags, &bank.handle);
}

}  // namespace game

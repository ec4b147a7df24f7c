/*
 * Looks up the optional EAX-RAM extension and uses it to set where buffers are stored. The
 * constructor gathers five constants and one function, and sets initialized_ only when all are
 * found; otherwise it returns early and SetBufferMode throws.
 */
#include "framework/audio/OpenAlXRamBinding.h"

#include "framework/audio/OpenAlApi.h"
#include "framework/base/Errors.h"

namespace fw {

OpenAlXRamBinding::OpenAlXRamBinding() {
    try {
        if (!OpenAlApi::IsExtensionPresent("EAX-RAM")) {
            return;
        }
        ramSize_ = OpenAlApi::GetEnumValue("AL_EAX_RAM_SIZE");
        ramFree_ = OpenAlApi::GetEnumValue("AL_EAX_RAM_FREE");
        storageAutomatic_ = OpenAlApi::GetEnumValue("AL_STORAGE_AUTOMATIC");
        storageHardware_ = OpenAlApi::GetEnumValue("AL_STORAGE_HARDWARE");
        storageAccessible_ = OpenAlApi::GetEnumValue("AL_STORAGE_ACCESSIBLE");
        // OpenAL answers 0 for a name it does not know, so a single 0 means the extension is
        // incomplete.
        if (ramSize_ == 0 || ramFree_ == 0 || storageAutomatic_ == 0 || storageHardware_ == 0 ||
            storageAccessible_ == 0) {
            return;
        }
        setBufferMode_ = reinterpret_cast<SetModeFn>(OpenAlApi::GetProcAddress("EAXSetBufferMode"));
        if (setBufferMode_ == nullptr) {
            return;
        }
    } catch (const Error&) {
        // A library without these names simply has no buffer-storage control.
        return;
    }
    initialized_ = true;
}

bool OpenAlXRamBinding::SetBufferMode(std::int32_t count, const std::int32_t& firstBuffer, std::int32_t storage) {
    if (!initialized_) {
        throw NotSupportedError("the buffer-storage extension is not available");
    }
    const std::int32_t mode = storage == 1 ? storageHardware_ : storage == 2 ? storageAccessible_ : storageAutomatic_;
    // The reference stands for the first of count ids lying side by side in memory; the native
    // call reads them all through its address.
    return setBufferMode_(count, reinterpret_cast<const unsigned*>(&firstBuffer), mode) != 0;
}

}  // namespace fw

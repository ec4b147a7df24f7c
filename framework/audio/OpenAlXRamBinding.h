#pragma once

#include <cstdint>

namespace fw {

// The optional buffer-storage extension (EAX-RAM): where the library keeps a buffer's samples.
// Uninitialised when the library does not offer the extension.
class OpenAlXRamBinding {
public:
    OpenAlXRamBinding();

    bool IsInitialized() const noexcept { return initialized_; }

    // storage: 0 automatic, 1 hardware, 2 accessible (any other kind counts as automatic).
    bool SetBufferMode(std::int32_t count, const std::int32_t& firstBuffer, std::int32_t storage);

private:
    using SetModeFn = char (*)(int, const unsigned*, int);

    SetModeFn setBufferMode_ = nullptr;
    std::int32_t ramSize_ = 0;
    std::int32_t ramFree_ = 0;
    std::int32_t storageAutomatic_ = 0;
    std::int32_t storageHardware_ = 0;
    std::int32_t storageAccessible_ = 0;
    bool initialized_ = false;
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <memory>

namespace fw {

// The adapter of the device's screen. This system has exactly one.
class DisplayAdapter {
public:
    // The first entry of the adapter list.
    static std::shared_ptr<DisplayAdapter> GetDefault();

    // True for profiles 0 and 1, or for any profile while the reference device is selected;
    // raises InvalidOperationError otherwise.
    bool SupportsProfile(std::int32_t profile) const;

    static std::int32_t ReferenceDeviceFlag();
    static void SetReferenceDeviceFlag(std::int32_t flag);
};

}  // namespace fw

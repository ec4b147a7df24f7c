#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "framework/resources/VertexAttributeInfo.h"

namespace fw {

// GL's attribute-array switches and the attribute pointers of the last draw from caller arrays.
//
// Both are the GL context's state, not a device's, and outlive any one device, so there is one
// record per process (Instance) that every device refers to. Remembering the pointers lets a draw
// from the same array with the same attribute set-up send none again; every other way of pointing
// attributes forgets them. GL calls come from the main thread; the record is locked so that any
// thread may read it.
class ClientArrayAttributes {
public:
    static ClientArrayAttributes& Instance();

    // Enables and disables GL attribute arrays to match the flags, one GL call per change.
    void SetEnabled(std::span<const bool> flags);
    void SetEnabled(std::span<const std::uint8_t> flags);
    // The arrays enabled in GL, in the order they were enabled.
    std::vector<std::int32_t> Enabled() const;
    // A new context starts with no arrays enabled and no pointers: forgets both, without GL calls.
    void ForgetContext();
    // Something other than a caller-array draw pointed the attributes.
    void ForgetPointers();

    // True when the last caller-array set-up sent the very pointers that info sends from base at stride.
    bool PointersInPlace(const VertexAttributeInfo& info, std::int32_t stride, const void* base) const;
    void RememberPointers(const VertexAttributeInfo& info, std::int32_t stride, const void* base);

private:
    template <typename Flag>
    void SetEnabledFrom(std::span<const Flag> flags);

    mutable std::mutex lock_;
    std::vector<std::int32_t> enabled_;
    // The attribute pointers of the last caller-array set-up, while nothing else has pointed them.
    bool pointersValid_ = false;
    const void* base_ = nullptr;
    std::int32_t stride_ = 0;
    std::vector<VertexAttributeElement> elements_;
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <functional>

#include "framework/base/Event.h"
#include "framework/graphics/OffscreenTargetAccess.h"

namespace fw {

class GfxResourceBase;

// What the 2-D and the cube target keep alike for the device: depth format, sample count, usage
// and the names of the renderbuffers made for them. Each target derives from it beside its
// texture type and answers the rest of OffscreenTargetAccess from that texture.
class OffscreenTargetStorage : public OffscreenTargetAccess {
public:
    std::int32_t GetDepthFormat() const noexcept { return depthFormat_; }
    std::int32_t GetMultisampleCount() const noexcept override { return multisampleCount_; }
    std::int32_t GetUsage() const noexcept override { return usage_; }
    static bool IsContentLost() noexcept { return false; }

    // Content-lost notification, raised with the target as sender. GL keeps a target's contents
    // here, so nothing raises it; callers that listen for it can still subscribe. The handler list
    // is swapped atomically, so any thread may add and remove.
    [[nodiscard]] Subscription AddContentLost(std::function<void(const void*)> handler) {
        return contentLost_.Subscribe(std::move(handler));
    }
    static void RemoveContentLost(Subscription& subscription) { subscription.Reset(); }
    bool HasContentLostHandlers() const { return !contentLost_.Empty(); }

    std::uint32_t GetColorBuffer() const noexcept override { return colorBuffer_; }
    void SetColorBuffer(std::uint32_t name) noexcept override { colorBuffer_ = name; }
    std::uint32_t GetDepthBuffer() const noexcept override { return depthBuffer_; }
    void SetDepthBuffer(std::uint32_t name) noexcept override { depthBuffer_ = name; }
    std::uint32_t GetStencilBuffer() const noexcept override { return stencilBuffer_; }
    void SetStencilBuffer(std::uint32_t name) noexcept override { stencilBuffer_ = name; }
    std::int32_t GetTargetDepthFormat() const noexcept override { return depthFormat_; }

protected:
    // The sample count comes already clamped to what the device offers.
    OffscreenTargetStorage(std::int32_t depthFormat, std::int32_t multisampleCount, std::int32_t usage) noexcept
        : depthFormat_(depthFormat), multisampleCount_(multisampleCount), usage_(usage) {}

    // After a device reset the names refer to nothing.
    void ForgetRenderbuffers() noexcept { colorBuffer_ = depthBuffer_ = stencilBuffer_ = 0; }
    // Unless owner, the target's texture, is disposed already: has its device (if any) drop the
    // renderbuffers and every framebuffer made for the target.
    void DeleteTargetObjects(const GfxResourceBase& owner);

private:
    std::int32_t depthFormat_ = 0;
    std::int32_t multisampleCount_ = 0;
    std::int32_t usage_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    std::uint32_t stencilBuffer_ = 0;
    Event<const void*> contentLost_;
};

}  // namespace fw

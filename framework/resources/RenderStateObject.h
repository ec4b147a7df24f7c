#pragma once

#include <memory>

#include "framework/resources/GfxResourceBase.h"

namespace fw {

// Base of the blend, depth-stencil, rasterizer and sampler settings. Such an object can be changed
// only while it is free: a shared preset never changes, and once bound to a device an object stays
// bound to that device (the device's change caching relies on bound state never changing under it).
//
// AttachDevice here hides the resource base's form on purpose: binding goes through the guard.
class RenderStateObject : public GfxResourceBase {
public:
    bool IsPreset() const noexcept { return preset_; }
    // True from the first AttachDevice until disposal, even when the device has gone meanwhile.
    bool IsBound() const noexcept { return bound_; }

    // Binds the object to the device. A preset cannot be bound; an object bound to another device
    // cannot move; the same device again changes nothing. Validation runs before anything changes.
    void AttachDevice(const std::shared_ptr<GfxDeviceLink>& device);

protected:
    RenderStateObject() = default;

    // Every setter runs this first: presets, bound and disposed objects refuse changes.
    void CheckMutable() const;
    // The last step of building a preset.
    void MarkPreset() noexcept { preset_ = true; }
    // Binding without the guard, for samplers that bind themselves lazily when first applied.
    void BindUnchecked(const std::shared_ptr<GfxDeviceLink>& device);

    void DisposeCore(bool disposing) override;

private:
    bool preset_ = false;
    bool bound_ = false;
    // Compared by control block, so a device that has gone still counts as the owner.
    std::weak_ptr<GfxDeviceLink> boundDevice_;
};

}  // namespace fw

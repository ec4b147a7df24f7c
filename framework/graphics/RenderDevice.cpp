#include "framework/graphics/RenderDevice.h"

#include <utility>

#include "framework/base/Errors.h"

namespace fw {

RenderDevice::RenderDevice(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile, bool halfPixelOffset,
                           std::shared_ptr<BackBufferSettings> settings)
    : profile_(profile), halfPixelOffset_(halfPixelOffset) {
    if (!adapter) {
        throw ArgumentNullError("adapter");
    }
    if (!settings) {
        throw ArgumentNullError("settings");
    }
    adapter->SupportsProfile(profile);
    adapter_ = std::move(adapter);
    settings_ = std::move(settings);
}

void RenderDevice::ApplyViewport() {}

void RenderDevice::Present() {
    if (renderTargetBound_) {
        throw InvalidOperationError("cannot present while a render target is bound");
    }
    drawCalls_ = 0;
    DrainGlDeletions();
}

void RenderDevice::DrainGlDeletions() {
    // The names queued during the previous frame are gone by now; the list being filled becomes next
    // frame's list to drain.
    std::lock_guard lock(deletionLock_);
    deletionsDraining_.clear();
    std::swap(deletionsDraining_, deletionsFilling_);
}

void RenderDevice::DisposeCore(bool) {
    std::lock_guard lock(deletionLock_);
    deletionsDraining_.clear();
    deletionsFilling_.clear();
}

}  // namespace fw

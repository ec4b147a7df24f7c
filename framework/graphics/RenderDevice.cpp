#include "framework/graphics/RenderDevice.h"

#include <algorithm>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/graphics/GfxResourceBase.h"

namespace fw {
namespace {

bool SameEntry(const std::weak_ptr<GfxResourceBase>& a, const std::weak_ptr<GfxResourceBase>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

RenderDevice::RenderDevice(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile, bool halfPixelOffset,
                           std::shared_ptr<BackBufferSettings> settings)
    : profile_(profile), halfPixelOffset_(halfPixelOffset) {
    if (!adapter) {
        throw ArgumentNullError("adapter");
    }
    if (!settings) {
        throw ArgumentNullError("settings");
    }
    DisplayAdapter::SupportsProfile(profile);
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

void RenderDevice::RegisterResource(const std::weak_ptr<GfxResourceBase>& reference) {
    std::lock_guard lock(resourceLock_);
    resources_.push_back(reference);
}

void RenderDevice::UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference) {
    std::lock_guard lock(resourceLock_);
    const auto found = std::find_if(resources_.begin(), resources_.end(),
                                    [&](const auto& entry) { return SameEntry(entry, reference); });
    if (found != resources_.end()) {
        resources_.erase(found);
    }
}

std::vector<std::shared_ptr<GfxResourceBase>> RenderDevice::LiveResources() const {
    std::vector<std::shared_ptr<GfxResourceBase>> live;
    for (const auto& entry : resources_) {
        if (auto resource = entry.lock()) {
            live.push_back(std::move(resource));
        }
    }
    return live;
}

std::size_t RenderDevice::RegisteredResourceCount() const {
    std::lock_guard lock(resourceLock_);
    return LiveResources().size();
}

bool RenderDevice::IsRegistered(const GfxResourceBase& resource) const {
    std::lock_guard lock(resourceLock_);
    const auto live = LiveResources();
    return std::any_of(live.begin(), live.end(), [&](const auto& entry) { return entry.get() == &resource; });
}

void RenderDevice::NotifyResetting() {
    std::lock_guard lock(resourceLock_);
    for (const auto& resource : LiveResources()) {
        resource->HandleDeviceReset();
    }
}

void RenderDevice::QueueTextureDeletion(std::uint32_t name) {
    constexpr std::uint64_t kTextureKind = 0;
    std::lock_guard lock(deletionLock_);
    deletionsFilling_.push_back(static_cast<std::uint64_t>(name) << 32 | kTextureKind);
}

std::vector<std::uint64_t> RenderDevice::QueuedDeletions() const {
    std::lock_guard lock(deletionLock_);
    return deletionsFilling_;
}

}  // namespace fw

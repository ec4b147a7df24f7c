#include "framework/graphics/RenderDevice.h"

#include <algorithm>

#include "framework/graphics/GfxResourceBase.h"

namespace fw {
namespace {

bool SameEntry(const std::weak_ptr<GfxResourceBase>& a, const std::weak_ptr<GfxResourceBase>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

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
    deletionsQueued_.push_back(static_cast<std::uint64_t>(name) << 32 | kTextureKind);
}

std::vector<std::uint64_t> RenderDevice::QueuedDeletions() const {
    std::lock_guard lock(deletionLock_);
    return deletionsQueued_;
}

}  // namespace fw

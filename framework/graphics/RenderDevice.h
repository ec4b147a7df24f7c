#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class GfxResourceBase;

// The graphics device, reduced for now to what resources need of it: the registry of live
// resources, which reset and dispose walk without keeping any resource alive. The device's state,
// GL set-up, drawing and lifecycle are added with the rest of the graphics layer.
class RenderDevice {
public:
    RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Both take the resource lock, which is re-entrant: disposing resources while holding it lets each
    // one unregister itself on the same thread.
    void RegisterResource(const std::weak_ptr<GfxResourceBase>& reference);
    void UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference);

    // Registered entries whose resource still lives.
    std::size_t RegisteredResourceCount() const;
    bool IsRegistered(const GfxResourceBase& resource) const;

    // Tells every live registered resource that the device is resetting (HandleDeviceReset).
    void NotifyResetting();

    // Deferred GL deletion: any thread may queue a name; the main thread deletes it later. An entry
    // is (name << 32) | kind, kind 0 being a texture.
    void QueueTextureDeletion(std::uint32_t name);
    // The entries queued and not yet taken for deletion, oldest first.
    std::vector<std::uint64_t> QueuedDeletions() const;

private:
    std::vector<std::shared_ptr<GfxResourceBase>> LiveResources() const;

    mutable std::recursive_mutex resourceLock_;
    std::vector<std::weak_ptr<GfxResourceBase>> resources_;

    mutable std::mutex deletionLock_;
    std::vector<std::uint64_t> deletionsQueued_;
};

}  // namespace fw

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class GfxResourceBase;

// The render device's list of the resources created on it and its deferred-deletion queue.
//
// The list holds weak references, so it reaches every live resource on reset and dispose without
// keeping any alive. Its lock is re-entrant: disposing the resources while holding it lets each one
// unregister itself on the same thread.
//
// Any thread may queue a GL name for deletion; the main thread deletes it one drain later (the
// device drains once per frame), so a name released during a frame is never deleted under a draw
// of that frame.
class GfxResourceRegistry {
public:
    void Register(const std::weak_ptr<GfxResourceBase>& reference);
    // Drops the entry of that resource; nothing happens for one not registered.
    void Unregister(const std::weak_ptr<GfxResourceBase>& reference);
    std::size_t LiveCount() const;
    // Entries, dead ones included.
    std::size_t EntryCount() const;
    bool Contains(const GfxResourceBase& resource) const;
    // Tells every live resource of a device reset, then drops the dead entries.
    void NotifyDeviceReset();
    // Disposes every live resource and empties the list. Hands back the references it took, so the
    // caller decides when the last of them go (after its own disposal steps).
    [[nodiscard]] std::vector<std::shared_ptr<GfxResourceBase>> DisposeAll();

    // Kinds as GlDeletionEntry numbers them.
    void QueueDeletion(std::uint32_t name, std::uint32_t kind);
    // Deletes the entries queued before the previous drain, then moves the entries queued since up
    // for the next one. Main thread.
    void Drain();
    // The entries queued and not yet taken for deletion, oldest first.
    std::vector<std::uint64_t> Queued() const;
    // The entries the next drain deletes.
    std::vector<std::uint64_t> Pending() const;

private:
    // Callers hold resourcesLock_.
    std::vector<std::shared_ptr<GfxResourceBase>> Live() const;

    mutable std::recursive_mutex resourcesLock_;
    std::vector<std::weak_ptr<GfxResourceBase>> resources_;

    mutable std::mutex deletionLock_;
    std::vector<std::uint64_t> toRun_;
    std::vector<std::uint64_t> queued_;
};

}  // namespace fw

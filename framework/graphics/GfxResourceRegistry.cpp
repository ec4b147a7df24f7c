/*
 * Tracks graphics resources through weak references and defers the deletion of GL objects.
 * Resource entries and queued deletions have separate locks, so queueing a deletion does not wait
 * for a device reset or a disposal pass. Deletions move from queued_ to toRun_ and are run by a
 * later Drain.
 */
#include "framework/graphics/GfxResourceRegistry.h"

#include <algorithm>
#include <utility>

#include "framework/gl/GlDeletionEntry.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {
namespace {

bool SameEntry(const std::weak_ptr<GfxResourceBase>& a, const std::weak_ptr<GfxResourceBase>& b) {
    // Compares ownership instead of locking, so an entry still matches after its resource has
    // expired, as when it unregisters during destruction.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void GfxResourceRegistry::Register(const std::weak_ptr<GfxResourceBase>& reference) {
    std::lock_guard lock(resourcesLock_);
    resources_.push_back(reference);
}

void GfxResourceRegistry::Unregister(const std::weak_ptr<GfxResourceBase>& reference) {
    std::lock_guard lock(resourcesLock_);
    const auto found = std::find_if(resources_.begin(), resources_.end(),
                                    [&](const auto& entry) { return SameEntry(entry, reference); });
    if (found != resources_.end()) {
        resources_.erase(found);
    }
}

// Takes no lock itself, so callers must hold resourcesLock_. The strong references returned keep
// each resource alive while the caller works through them.
std::vector<std::shared_ptr<GfxResourceBase>> GfxResourceRegistry::Live() const {
    std::vector<std::shared_ptr<GfxResourceBase>> live;
    for (const auto& entry : resources_) {
        if (auto resource = entry.lock()) {
            live.push_back(std::move(resource));
        }
    }
    return live;
}

std::size_t GfxResourceRegistry::LiveCount() const {
    std::lock_guard lock(resourcesLock_);
    return Live().size();
}

std::size_t GfxResourceRegistry::EntryCount() const {
    std::lock_guard lock(resourcesLock_);
    return resources_.size();
}

bool GfxResourceRegistry::Contains(const GfxResourceBase& resource) const {
    std::lock_guard lock(resourcesLock_);
    const auto live = Live();
    return std::any_of(live.begin(), live.end(), [&](const auto& entry) { return entry.get() == &resource; });
}

void GfxResourceRegistry::NotifyDeviceReset() {
    std::lock_guard lock(resourcesLock_);
    // The loop runs over a snapshot, so a change to resources_ during a handler does not disturb
    // the iteration.
    for (const auto& resource : Live()) {
        resource->HandleDeviceReset();
    }
    std::erase_if(resources_, [](const auto& entry) { return entry.expired(); });
}

std::vector<std::shared_ptr<GfxResourceBase>> GfxResourceRegistry::DisposeAll() {
    std::lock_guard lock(resourcesLock_);
    std::vector<std::shared_ptr<GfxResourceBase>> live = Live();
    // Each resource unregisters itself while being disposed; the lock is re-entrant.
    for (const auto& resource : live) {
        resource->Dispose();
    }
    resources_.clear();
    return live;
}

void GfxResourceRegistry::QueueDeletion(std::uint32_t name, std::uint32_t kind) {
    std::lock_guard lock(deletionLock_);
    queued_.push_back(GlDeletionEntry::Make(name, kind).Value());
}

// Runs the previous batch first, then takes the queued one, so a deletion waits for two calls: an
// entry queued before the first Drain is moved by it and run by the second.
void GfxResourceRegistry::Drain() {
    // No lock while deleting: only the main thread touches the list being run.
    for (const std::uint64_t entry : toRun_) {
        GlDeletionEntry(entry).Run();
    }
    toRun_.clear();
    std::lock_guard lock(deletionLock_);
    // toRun_ is empty here, so the swap leaves queued_ empty, and both vectors keep their storage
    // for reuse.
    std::swap(toRun_, queued_);
}

std::vector<std::uint64_t> GfxResourceRegistry::Queued() const {
    std::lock_guard lock(deletionLock_);
    return queued_;
}

std::vector<std::uint64_t> GfxResourceRegistry::Pending() const {
    std::lock_guard lock(deletionLock_);
    return toRun_;
}

}  // namespace fw

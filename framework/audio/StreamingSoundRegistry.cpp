/*
 * Holds one process-wide list of weak references to streaming instances; UpdateAll walks it, drops
 * the entries whose instance has died and has each live, undisposed one refill its queue.
 */
#include "framework/audio/StreamingSoundRegistry.h"

#include <vector>

#include "framework/audio/StreamingSoundInstance.h"

namespace fw {
namespace {

// Used from the thread that drives the game loop only.
std::vector<std::weak_ptr<StreamingSoundInstance>>& Entries() {
    // Allocated once and never freed, so the list still exists while other static objects are
    // being destroyed.
    static auto* entries = new std::vector<std::weak_ptr<StreamingSoundInstance>>;
    return *entries;
}

}  // namespace

void StreamingSoundRegistry::Add(const std::shared_ptr<StreamingSoundInstance>& instance) {
    Entries().push_back(instance);
}

void StreamingSoundRegistry::Remove(const StreamingSoundInstance& instance) {
    auto& entries = Entries();
    // Takes out one entry, the newest match; an instance added twice stays listed once.
    for (std::size_t i = entries.size(); i-- > 0;) {
        const auto target = entries[i].lock();
        if (target.get() == &instance) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void StreamingSoundRegistry::UpdateAll() {
    auto& entries = Entries();
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (i >= entries.size()) {
            continue;  // a handler removed entries behind the walk
        }
        // The strong reference keeps the instance alive through UpdateQueue, even if a handler
        // drops the last other owner.
        const std::shared_ptr<StreamingSoundInstance> target = entries[i].lock();
        if (!target) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (target->IsDisposed()) {
            continue;
        }
        target->UpdateQueue();
    }
}

std::size_t StreamingSoundRegistry::Count() { return Entries().size(); }

void StreamingSoundRegistry::Clear() { Entries().clear(); }

}  // namespace fw

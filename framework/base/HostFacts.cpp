/*
 * Keeps one process-wide source of host facts behind a mutex and answers each query by calling
 * through it.
 */
#include "framework/base/HostFacts.h"

#include <mutex>
#include <utility>

namespace fw {
namespace {

struct SourceSlot {
    std::mutex lock;
    HostFacts::Source source;
};

SourceSlot& Slot() {
    static SourceSlot slot;
    return slot;
}

// Returns a copy so that the lock is released before a callback runs; a callback can then reach
// SetSource without deadlocking on the mutex.
HostFacts::Source CurrentSource() {
    SourceSlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    return slot.source;
}

}  // namespace

HostFacts HostFacts::Current() {
    const Source source = CurrentSource();
    return source.Read ? source.Read() : HostFacts{};
}

void HostFacts::SetStatusBarHidden(bool hidden) {
    const Source source = CurrentSource();
    if (source.SetStatusBarHidden) {
        source.SetStatusBarHidden(hidden);
    }
}

void HostFacts::SetSource(Source source) {
    SourceSlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    slot.source = std::move(source);
}

}  // namespace fw

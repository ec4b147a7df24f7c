/*
 * Keeps an ordered list of shared components and reports changes through two events. Add and
 * Insert meet in InsertAt, Remove and RemoveAt in RemoveAtIndex, so checks and events sit in one
 * place for each direction. Single changes are made first and announced afterwards, while Clear
 * announces the removals first. A null entry is accepted, but adding or removing it singly raises
 * no event.
 */
#include "framework/host/HostComponentList.h"

#include <algorithm>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/host/EventRaiser.h"

namespace fw {

void HostComponentList::CheckIndex(std::int32_t index, std::size_t limit) const {
    // The limit itself is allowed: insertion passes the size, since adding at the end is valid,
    // and removal passes the last index.
    if (index < 0 || static_cast<std::size_t>(index) > limit) {
        throw ArgumentOutOfRangeError("index");
    }
}

const HostComponentList::Item& HostComponentList::At(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        throw ArgumentOutOfRangeError("index");
    }
    return items_[static_cast<std::size_t>(index)];
}

void HostComponentList::Set(std::int32_t, Item) {
    throw NotSupportedError("components cannot be replaced in place");
}

void HostComponentList::Add(Item component) { InsertAt(Count(), std::move(component)); }

void HostComponentList::Insert(std::int32_t index, Item component) { InsertAt(index, std::move(component)); }

bool HostComponentList::Remove(const Item& component) {
    const std::int32_t index = IndexOf(component);
    if (index < 0) {
        return false;
    }
    RemoveAtIndex(index);
    return true;
}

void HostComponentList::RemoveAt(std::int32_t index) { RemoveAtIndex(index); }

void HostComponentList::Clear() { RemoveAll(); }

std::int32_t HostComponentList::IndexOf(const Item& component) const {
    // Compares the pointers, not what they point to; null finds a stored null.
    const auto found = std::find(items_.begin(), items_.end(), component);
    return found == items_.end() ? -1 : static_cast<std::int32_t>(found - items_.begin());
}

void HostComponentList::CopyTo(std::vector<Item>& destination, std::int32_t start) const {
    if (start < 0 || static_cast<std::size_t>(start) > destination.size() ||
        destination.size() - static_cast<std::size_t>(start) < items_.size()) {
        throw ArgumentError("the destination is too short");
    }
    std::copy(items_.begin(), items_.end(), destination.begin() + start);
}

void HostComponentList::InsertAt(std::int32_t index, Item component) {
    CheckIndex(index, items_.size());
    if (Contains(component)) {
        throw ArgumentError("a component can be added only once");
    }
    items_.insert(items_.begin() + index, component);
    if (component) {
        RaiseComponentAdded(component);
    }
}

void HostComponentList::RemoveAtIndex(std::int32_t index) {
    CheckIndex(index, items_.empty() ? 0 : items_.size() - 1);
    // On an empty list the call above lets index 0 through, because size() - 1 would wrap; it is
    // rejected here.
    if (items_.empty()) {
        throw ArgumentOutOfRangeError("index");
    }
    // Taken out first so the component outlives the erase and can go into the event.
    Item component = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    if (component) {
        RaiseComponentRemoved(component);
    }
}

void HostComponentList::RemoveAll() {
    // Every removal is reported before the collection empties, so handlers still see the whole list.
    for (std::size_t index = 0; index < items_.size(); ++index) {
        // A copy holds the component even if a handler changes the list.
        const Item component = items_[index];
        RaiseComponentRemoved(component);
    }
    items_.clear();
}

void HostComponentList::RaiseComponentAdded(const Item& component) {
    EventRaiser::Raise(this, componentAdded_, ComponentEventArgs{component});
}

void HostComponentList::RaiseComponentRemoved(const Item& component) {
    EventRaiser::Raise(this, componentRemoved_, ComponentEventArgs{component});
}

}  // namespace fw

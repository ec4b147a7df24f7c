/*
 * Declares an ordered, observable list of components held by shared ownership. Changes to the
 * entries go through its methods, since iteration and At give only const access. Components are
 * identified by pointer, and the same one cannot be in the list twice.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/host/ComponentEventArgs.h"
#include "framework/host/EventArgs.h"

namespace fw {

// The game's components in the order they were added, with events for every addition and removal.
class HostComponentList {
public:
    using Item = std::shared_ptr<InitializableComponent>;

    HostComponentList() = default;
    HostComponentList(const HostComponentList&) = delete;
    HostComponentList& operator=(const HostComponentList&) = delete;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    // The reference points into the list, so a later insertion or removal can invalidate it.
    const Item& At(std::int32_t index) const;
    // Replacing an element is not supported.
    void Set(std::int32_t index, Item component);

    void Add(Item component);
    // An index equal to Count() appends; beyond that it throws.
    void Insert(std::int32_t index, Item component);
    bool Remove(const Item& component);
    void RemoveAt(std::int32_t index);
    void Clear();
    bool Contains(const Item& component) const { return IndexOf(component) >= 0; }
    std::int32_t IndexOf(const Item& component) const;
    // Overwrites existing elements from start onward; the destination is not enlarged and must
    // have room.
    void CopyTo(std::vector<Item>& destination, std::int32_t start) const;

    // Changing the list during a loop can invalidate these iterators.
    std::vector<Item>::const_iterator begin() const noexcept { return items_.begin(); }
    std::vector<Item>::const_iterator end() const noexcept { return items_.end(); }

    HostEvent<ComponentEventArgs>& ComponentAdded() noexcept { return componentAdded_; }
    HostEvent<ComponentEventArgs>& ComponentRemoved() noexcept { return componentRemoved_; }

private:
    void InsertAt(std::int32_t index, Item component);
    void RemoveAtIndex(std::int32_t index);
    void RemoveAll();
    void RaiseComponentAdded(const Item& component);
    void RaiseComponentRemoved(const Item& component);
    void CheckIndex(std::int32_t index, std::size_t limit) const;

    std::vector<Item> items_;
    HostEvent<ComponentEventArgs> componentAdded_;
    HostEvent<ComponentEventArgs> componentRemoved_;
};

}  // namespace fw

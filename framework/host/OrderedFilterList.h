/*
 * Keeps shared items sorted in items_ and passes those that meet the filter to an action through
 * VisitFiltered. Add, Remove and an item's order event write to the two journals and set rebuild_;
 * the next VisitFiltered applies removals, merges additions and refilters into cache_ before it
 * calls the action. A filter event just sets rebuild_. Clear does not wait for a pass: it empties
 * items_ and both journals at once.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/Event.h"
#include "framework/host/ComponentJournalEntry.h"

namespace fw {

// Items kept sorted by an order key, with a cached sub-list of the items that pass a filter. Changes
// are journalled and merged at the start of the next pass, so a pass in which nothing changed neither
// sorts nor allocates, and a change made during a pass takes effect from the next one.
template <typename T>
class OrderedFilterList {
public:
    using Item = std::shared_ptr<T>;
    using Handler = std::function<void()>;
    using Filter = std::function<bool(const T&)>;
    using Order = std::function<std::int32_t(const T&, const T&)>;
    // Subscribes a handler to one of the item's change events; the subscription ends when the token goes.
    using Watch = std::function<Subscription(T&, Handler)>;

    OrderedFilterList(Filter filter, Watch watchFilter, Order order, Watch watchOrder)
        : filter_(std::move(filter)), watchFilter_(std::move(watchFilter)), order_(std::move(order)),
          watchOrder_(std::move(watchOrder)) {}
    // The watch handlers capture this, so a copied list would hold subscriptions that call back
    // into the original.
    OrderedFilterList(const OrderedFilterList&) = delete;
    OrderedFilterList& operator=(const OrderedFilterList&) = delete;

    // The item must not be null, because the next pass dereferences it. The journal's size becomes
    // the entry's number, used to break ties.
    void Add(Item item) {
        addJournal_.emplace_back(JournalCount(), std::move(item));
        rebuild_ = true;
    }

    // An item still in the add journal is just dropped from it. That also covers an item whose
    // order changed, since its old index is already in removeJournal_. Otherwise the index is
    // journalled and the item stays in items_ until the next pass.
    bool Remove(const Item& item) {
        const auto pending = std::find_if(addJournal_.begin(), addJournal_.end(), [&](const Journal& entry) {
            return entry.Equals(Journal::SearchKey(item));
        });
        if (pending != addJournal_.end()) {
            addJournal_.erase(pending);
            return true;
        }
        const std::int32_t index = IndexOfMerged(item.get());
        // An item already journalled for removal is gone as far as callers can tell.
        if (index < 0 || std::find(removeJournal_.begin(), removeJournal_.end(), index) != removeJournal_.end()) {
            return false;
        }
        UnwatchItem(items_[static_cast<std::size_t>(index)]);
        removeJournal_.push_back(index);
        rebuild_ = true;
        return true;
    }

    void Clear() {
        for (auto& entry : items_) {
            UnwatchItem(entry);
        }
        addJournal_.clear();
        removeJournal_.clear();
        items_.clear();
        rebuild_ = true;
    }

    // Looks at merged items alone: a pending addition is not found yet, and a pending removal
    // still is. Count, CopyTo and Items take the same view.
    bool Contains(const Item& item) const { return IndexOfMerged(item.get()) >= 0; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    bool IsReadOnly() const { return false; }

    void CopyTo(std::vector<Item>& destination, std::int32_t start) const {
        // Start is checked against the size first, so that the unsigned subtraction cannot wrap.
        // With 5 slots, start 3 and 3 items, 2 slots remain and the call throws.
        if (start < 0 || static_cast<std::size_t>(start) > destination.size() ||
            destination.size() - static_cast<std::size_t>(start) < items_.size()) {
            throw ArgumentError("the destination is too short");
        }
        std::size_t at = static_cast<std::size_t>(start);
        for (const auto& entry : items_) {
            destination[at++] = entry.item;
        }
    }

    // The merged items in order.
    std::vector<Item> Items() const {
        std::vector<Item> result;
        result.reserve(items_.size());
        for (const auto& entry : items_) {
            result.push_back(entry.item);
        }
        return result;
    }

    template <typename UserData>
    void VisitFiltered(void (*action)(T&, UserData&), UserData& userData) {
        if (rebuild_) {
            // Removals go first because their indexes refer to items_ as it stood before any
            // insertion.
            ApplyPendingRemovals();
            MergePendingAdditions();
            cache_.clear();
            for (const auto& entry : items_) {
                if (filter_(*entry.item)) {
                    cache_.push_back(entry.item);
                }
            }
            rebuild_ = false;
        }
        // Goes by index and reads the size again each turn, as a nested pass may rebuild cache_,
        // which would invalidate iterators.
        for (std::size_t index = 0; index < cache_.size(); ++index) {
            // Held for the call, so that a nested pass that clears the cache cannot free the item under it.
            const Item current = cache_[index];
            action(*current, userData);
        }
        // A change made during the pass leaves the cache stale. Clearing it lets go of its
        // references now; the next pass refills it.
        if (rebuild_) {
            cache_.clear();
        }
    }

    bool NeedsRebuild() const noexcept { return rebuild_; }

private:
    using Journal = ComponentJournalEntry<Item>;

    struct Entry {
        Item item;
        Subscription filterWatch;
        Subscription orderWatch;
    };

    std::int32_t JournalCount() const { return static_cast<std::int32_t>(addJournal_.size()); }

    std::int32_t IndexOfMerged(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].item.get() == item) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }

    // Equal order keys fall back on the journal number, so entry 0 precedes entry 1.
    std::int32_t CompareJournalEntries(const Journal& a, const Journal& b) const {
        const std::int32_t r = order_(*a.Item, *b.Item);
        if (r != 0) {
            return r;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a.Order) - static_cast<std::uint32_t>(b.Order));
    }

    void ApplyPendingRemovals() {
        if (removeJournal_.empty()) {
            return;
        }
        // Highest index first, so that an erase does not shift those still to go: for 1 and 3,
        // position 3 goes, then 1.
        std::sort(removeJournal_.begin(), removeJournal_.end(), std::greater<>());
        for (const std::int32_t index : removeJournal_) {
            if (index >= 0 && static_cast<std::size_t>(index) < items_.size()) {
                items_.erase(items_.begin() + index);
            }
        }
        removeJournal_.clear();
    }

    // Sorts the additions, then merges them in one walk over items_. Inserting needs a strictly
    // smaller key, so an added item lands after merged items with the same key: keys 10 and 20
    // with additions 10 and 15 become 10, new 10, 15, 20.
    void MergePendingAdditions() {
        if (addJournal_.empty()) {
            return;
        }
        std::sort(addJournal_.begin(), addJournal_.end(),
                  [this](const Journal& a, const Journal& b) { return CompareJournalEntries(a, b) < 0; });
        std::size_t j = 0;
        std::size_t i = 0;
        while (i < items_.size() && j < addJournal_.size()) {
            const Item& x = addJournal_[j].Item;
            if (order_(*x, *items_[i].item) < 0) {
                items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), Entry{x, {}, {}});
                WatchItem(items_[i]);
                ++j;
            }
            ++i;
        }
        for (; j < addJournal_.size(); ++j) {
            items_.push_back(Entry{addJournal_[j].Item, {}, {}});
            WatchItem(items_.back());
        }
        addJournal_.clear();
    }

    void WatchItem(Entry& entry) {
        T* raw = entry.item.get();
        entry.filterWatch = watchFilter_(*raw, [this] { OnFilterChanged(); });
        // Captures the item's pointer and not its index, since later merges and removals shift
        // positions.
        entry.orderWatch = watchOrder_(*raw, [this, raw] { OnOrderChanged(raw); });
    }

    static void UnwatchItem(Entry& entry) {
        entry.filterWatch.Reset();
        entry.orderWatch.Reset();
    }

    void OnFilterChanged() { rebuild_ = true; }

    // Moves an item by journalling the removal of its old position and an addition of the same
    // item. Both watches are dropped until the merge subscribes again, so a further order event
    // does not journal it twice. Missed filter events cost nothing, as the coming pass filters
    // every item anyway.
    void OnOrderChanged(T* item) {
        const std::int32_t index = IndexOfMerged(item);
        if (index < 0) {
            return;
        }
        Entry& entry = items_[static_cast<std::size_t>(index)];
        addJournal_.emplace_back(JournalCount(), entry.item);
        removeJournal_.push_back(index);
        UnwatchItem(entry);
        rebuild_ = true;
    }

    Filter filter_;
    Watch watchFilter_;
    Order order_;
    Watch watchOrder_;
    std::vector<Entry> items_;
    std::vector<Journal> addJournal_;
    std::vector<std::int32_t> removeJournal_;
    std::vector<Item> cache_;
    bool rebuild_ = true;
};

}  // namespace fw

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/ArrayArg.h"

namespace fw {

// A list that keeps the items it has handed out. Reset only sets the active count back to zero:
// the items stay in the store and later additions overwrite them slot by slot, or TakeRecycled
// hands them back for reuse, so a list refilled after each reset stops growing (and allocating)
// once it has reached its largest size.
//
// Slots at or above Count() are recycled: the indexer and enumeration do not see them, while
// Contains, IndexOf and CopyTo do.
//
// The list is its own enumerator (no enumerator object is allocated), so only one enumeration can
// run at a time; GetEnumerator restarts the shared cursor. Not thread-safe.
template <class T>
class RecyclingList {
public:
    RecyclingList() = default;

    // Overwrites the first recycled slot, or appends when there is none.
    void Add(const T& item) {
        CheckRoomForOneMore();
        if (Stored() > count_) {
            store_[Slot(count_)] = item;
        } else {
            store_.push_back(item);
        }
        ++count_;
    }

    // Hands back the first recycled item and makes it active again; the empty item (T{}) when no
    // recycled slot is left, in which case nothing changes.
    T TakeRecycled() {
        if (count_ >= Stored()) {
            return T{};
        }
        return store_[Slot(count_++)];
    }

    // Only active items are reachable: an index below 0 or not below Count() raises
    // IndexOutOfRangeError, even where the store still holds a recycled item.
    const T& GetItem(std::int32_t index) const {
        CheckActiveIndex(index);
        return store_[Slot(index)];
    }

    void SetItem(std::int32_t index, const T& item) {
        CheckActiveIndex(index);
        store_[Slot(index)] = item;
    }

    std::int32_t Count() const noexcept { return count_; }

    bool IsReadOnly() const noexcept { return false; }

    // Keeps every item for reuse.
    void Reset() noexcept { count_ = 0; }

    // Drops every item.
    void Clear() noexcept {
        count_ = 0;
        store_.clear();
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // First position in the whole store, recycled slots included, or -1.
    std::int32_t IndexOf(const T& item) const {
        for (std::size_t i = 0; i < store_.size(); ++i) {
            if (store_[i] == item) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }

    // Copies the whole store, recycled slots included, from arrayIndex on. A missing array raises
    // ArgumentNullError, a negative index ArgumentOutOfRangeError, too little room ArgumentError;
    // nothing is written when a check fails.
    void CopyTo(ArrayArg<T> destination, std::int32_t arrayIndex) const {
        if (!destination) {
            throw ArgumentNullError("destination array is missing");
        }
        if (arrayIndex < 0) {
            throw ArgumentOutOfRangeError("arrayIndex " + std::to_string(arrayIndex) + " is negative");
        }
        const std::size_t start = static_cast<std::size_t>(arrayIndex);
        if (destination->size() < start || destination->size() - start < store_.size()) {
            throw ArgumentError("destination array has too little room from arrayIndex on");
        }
        for (std::size_t i = 0; i < store_.size(); ++i) {
            (*destination)[start + i] = store_[i];
        }
    }

    // Removing single items is not offered: it would break the slot order that reuse relies on.
    [[noreturn]] void Remove(const T&) { throw NotSupportedError("RecyclingList does not remove single items"); }

    // Restarts the shared cursor before the first item.
    RecyclingList& GetEnumerator() noexcept {
        cursor_ = -1;
        return *this;
    }

    bool MoveNext() noexcept {
        if (cursor_ < std::numeric_limits<std::int32_t>::max()) {
            ++cursor_;
        }
        return cursor_ < count_;
    }

    // The item under the cursor. Before the first MoveNext, or on a position the store does not
    // hold, it raises InvalidOperationError.
    const T& Current() const {
        if (cursor_ < 0 || static_cast<std::size_t>(cursor_) >= store_.size()) {
            throw InvalidOperationError("the enumeration is not on an item");
        }
        return store_[Slot(cursor_)];
    }

    // Ends an enumeration; nothing to release.
    void Dispose() noexcept {}

private:
    static std::size_t Slot(std::int32_t index) noexcept { return static_cast<std::size_t>(index); }

    std::int32_t Stored() const noexcept { return static_cast<std::int32_t>(store_.size()); }

    void CheckActiveIndex(std::int32_t index) const {
        if (index < 0 || index >= count_) {
            throw IndexOutOfRangeError("index " + std::to_string(index) + " is outside 0.." +
                                       std::to_string(count_) + " (exclusive)");
        }
    }

    void CheckRoomForOneMore() const {
        if (count_ == std::numeric_limits<std::int32_t>::max()) {
            throw InvalidOperationError("RecyclingList cannot hold more items");
        }
    }

    std::vector<T> store_;
    std::int32_t count_ = 0;
    std::int32_t cursor_ = 0;
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/Errors.h"

namespace fw {

// A read-only view over a list of model items (bones, meshes, parts) that someone else owns and may
// keep changing: the view shares the list, so copies of a view and the owner all see one list.
template <class T>
class SceneItemList {
public:
    using Item = std::shared_ptr<T>;
    using Items = std::shared_ptr<const std::vector<Item>>;

    // An empty view over a list of its own.
    SceneItemList() : items_(std::make_shared<const std::vector<Item>>()) {}
    // ArgumentNullError without a list.
    explicit SceneItemList(Items items) : items_(std::move(items)) {
        if (!items_) {
            throw ArgumentNullError("a model item view needs a list");
        }
    }
    // A view over a list of its own holding these items.
    explicit SceneItemList(std::vector<Item> items)
        : items_(std::make_shared<const std::vector<Item>>(std::move(items))) {}

    const Items& ItemArray() const noexcept { return items_; }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_->size()); }
    // IndexOutOfRangeError outside 0..Count-1.
    const Item& At(std::int32_t index) const {
        if (index < 0 || index >= Count()) {
            throw IndexOutOfRangeError("model item index " + std::to_string(index) + " outside the list");
        }
        return (*items_)[static_cast<std::size_t>(index)];
    }

    auto begin() const noexcept { return items_->begin(); }
    auto end() const noexcept { return items_->end(); }

protected:
    // The first item named exactly so (ordinal, case-sensitive), or none; empty entries are passed
    // over. ArgumentNullError for an empty name, which no lookup can mean.
    Item FindByName(std::string_view name) const {
        if (name.empty()) {
            throw ArgumentNullError("a model item lookup needs a name");
        }
        for (const Item& item : *items_) {
            if (item && item->GetName() == name) {
                return item;
            }
        }
        return nullptr;
    }

private:
    Items items_;
};

// Walks a model item view: MoveNext first, then Current. Holds the view's list, so it stays valid
// whatever happens to the view it came from.
template <class T>
class SceneItemEnumerator {
public:
    explicit SceneItemEnumerator(const SceneItemList<T>& list) noexcept : items_(list.ItemArray()) {}

    bool MoveNext() noexcept {
        if (position_ < static_cast<std::int64_t>(items_->size())) {
            ++position_;
        }
        return position_ < static_cast<std::int64_t>(items_->size());
    }
    // IndexOutOfRangeError before the first MoveNext and after the last item.
    const std::shared_ptr<T>& Current() const {
        if (position_ < 0 || position_ >= static_cast<std::int64_t>(items_->size())) {
            throw IndexOutOfRangeError("the walk over the model items is not on an item");
        }
        return (*items_)[static_cast<std::size_t>(position_)];
    }
    void Reset() noexcept { position_ = -1; }
    void Dispose() noexcept {}

private:
    typename SceneItemList<T>::Items items_;
    std::int64_t position_ = -1;
};

}  // namespace fw

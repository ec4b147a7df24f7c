/*
 * Wraps a vector as an array whose elements can be changed but whose methods never add or remove
 * any. Code that holds an ArrayBase sees rank and lengths; code that knows T reaches the elements
 * through indexes, which are checked on each use, or through iterators, which are not.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ArrayBase.h"

namespace fw {

// A one-dimensional array of content: its length is fixed once made, so reading into an existing
// array overwrites elements from index 0 and never resizes it.
template <typename T>
class AssetArray final : public ArrayBase {
public:
    AssetArray() = default;
    // The elements are value-initialized, so numbers start at 0 and shared pointers at null.
    explicit AssetArray(std::size_t length) : elements_(length) {}
    explicit AssetArray(std::vector<T> elements) noexcept : elements_(std::move(elements)) {}

    std::int32_t Rank() const noexcept override { return 1; }
    std::int32_t Length(std::int32_t dimension) const override {
        if (dimension != 0) {
            throw IndexOutOfRangeError("dimension " + std::to_string(dimension) + " of a one-dimensional array");
        }
        return static_cast<std::int32_t>(elements_.size());
    }
    std::size_t TotalCount() const noexcept override { return elements_.size(); }

    std::size_t size() const noexcept { return elements_.size(); }
    bool empty() const noexcept { return elements_.empty(); }
    auto begin() noexcept { return elements_.begin(); }
    auto end() noexcept { return elements_.end(); }
    auto begin() const noexcept { return elements_.begin(); }
    auto end() const noexcept { return elements_.end(); }

    // Checked element access: an index at or past the length raises IndexOutOfRangeError.
    T& At(std::size_t index) {
        CheckIndex(index);
        return elements_[index];
    }
    const T& At(std::size_t index) const {
        CheckIndex(index);
        return elements_[index];
    }
    // Unlike the vector's own operator, this one is checked and throws, because it goes through
    // At.
    T& operator[](std::size_t index) { return At(index); }
    const T& operator[](std::size_t index) const { return At(index); }

    const std::vector<T>& Elements() const noexcept { return elements_; }

private:
    void CheckIndex(std::size_t index) const {
        // The index is unsigned, so one comparison is enough: -1 converts to the largest size_t
        // and is rejected too. In an empty array every index fails.
        if (index >= elements_.size()) {
            throw IndexOutOfRangeError("index " + std::to_string(index) + " of an array of " +
                                       std::to_string(elements_.size()));
        }
    }

    std::vector<T> elements_;
};

}  // namespace fw

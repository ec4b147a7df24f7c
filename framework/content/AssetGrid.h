#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ArrayBase.h"

namespace fw {

// An array of two or more dimensions, its elements stored with the last index varying fastest.
// The rank and the lengths are fixed once made.
template <typename T>
class AssetGrid final : public ArrayBase {
public:
    // Lengths must be at least two and none negative (ArgumentError otherwise); the caller bounds
    // their product.
    explicit AssetGrid(std::vector<std::int32_t> lengths) : lengths_(std::move(lengths)) {
        if (lengths_.size() < 2) {
            throw ArgumentError("a grid has at least two dimensions");
        }
        std::size_t total = 1;
        for (const std::int32_t length : lengths_) {
            if (length < 0) {
                throw ArgumentError("negative grid dimension length " + std::to_string(length));
            }
            total *= static_cast<std::size_t>(length);
        }
        elements_.resize(total);
    }

    std::int32_t Rank() const noexcept override { return static_cast<std::int32_t>(lengths_.size()); }
    std::int32_t Length(std::int32_t dimension) const override {
        if (dimension < 0 || static_cast<std::size_t>(dimension) >= lengths_.size()) {
            throw IndexOutOfRangeError("dimension " + std::to_string(dimension) + " of a grid of rank " +
                                       std::to_string(lengths_.size()));
        }
        return lengths_[static_cast<std::size_t>(dimension)];
    }
    std::size_t TotalCount() const noexcept override { return elements_.size(); }

    // Checked access by one index per dimension; a wrong count of indices or an index outside its
    // dimension raises IndexOutOfRangeError.
    T& At(std::span<const std::int32_t> indices) { return elements_[Offset(indices)]; }
    const T& At(std::span<const std::int32_t> indices) const { return elements_[Offset(indices)]; }
    T& At(std::initializer_list<std::int32_t> indices) {
        return At(std::span<const std::int32_t>(indices.begin(), indices.size()));
    }
    const T& At(std::initializer_list<std::int32_t> indices) const {
        return At(std::span<const std::int32_t>(indices.begin(), indices.size()));
    }

private:
    std::size_t Offset(std::span<const std::int32_t> indices) const {
        if (indices.size() != lengths_.size()) {
            throw IndexOutOfRangeError("a grid of rank " + std::to_string(lengths_.size()) + " takes as many indices");
        }
        std::size_t offset = 0;
        for (std::size_t d = 0; d < lengths_.size(); ++d) {
            if (indices[d] < 0 || indices[d] >= lengths_[d]) {
                throw IndexOutOfRangeError("grid index " + std::to_string(indices[d]) + " in dimension " +
                                           std::to_string(d) + " of length " + std::to_string(lengths_[d]));
            }
            offset = offset * static_cast<std::size_t>(lengths_[d]) + static_cast<std::size_t>(indices[d]);
        }
        return offset;
    }

    std::vector<std::int32_t> lengths_;
    std::vector<T> elements_;
};

}  // namespace fw

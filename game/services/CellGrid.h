#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"

namespace game {

// A value per room cell of a floor: Width cells along the first index (i), Height along the second
// (j). Copied by value; every access is bounds-checked.
template <typename T>
class CellGrid {
public:
    CellGrid() = default;
    CellGrid(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
        if (width < 0 || height < 0) {
            throw fw::ArgumentOutOfRangeError("cell grid of " + std::to_string(width) + " x " + std::to_string(height));
        }
        cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    // Takes cells already laid out i fastest; their count must be width x height.
    CellGrid(std::int32_t width, std::int32_t height, std::vector<T> cells)
        : width_(width), height_(height), cells_(std::move(cells)) {
        if (width < 0 || height < 0 ||
            cells_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            throw fw::ArgumentError("cell grid of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " given " + std::to_string(cells_.size()) + " cells");
        }
    }

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }

    decltype(auto) At(std::int32_t i, std::int32_t j) { return cells_[Index(i, j)]; }
    decltype(auto) At(std::int32_t i, std::int32_t j) const { return cells_[Index(i, j)]; }

    bool operator==(const CellGrid&) const = default;

private:
    std::size_t Index(std::int32_t i, std::int32_t j) const {
        if (i < 0 || i >= width_ || j < 0 || j >= height_) {
            throw fw::IndexOutOfRangeError("cell (" + std::to_string(i) + ", " + std::to_string(j) + ") of a " +
                                           std::to_string(width_) + " x " + std::to_string(height_) + " grid");
        }
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(i);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<T> cells_;
};

}  // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "framework/base/Errors.h"

namespace game {

// A ring of ten short-lived animations that belong to the player (shockwaves, slashes). All ten are
// made with the ring; adding to a full ring reuses the oldest. Live element i (0 <= i < Count) is
// slot (start + i) mod 10.
template <typename T>
class CompanionRing {
public:
    static constexpr std::int32_t Capacity = 10;

    // The slot for a new element, to be initialised by the caller; counted as live already.
    T& Add() noexcept {
        T& slot = slots_[static_cast<std::size_t>((start_ + count_) % Capacity)];
        if (count_ < Capacity) {
            ++count_;
        } else {
            start_ = (start_ + 1) % Capacity;
        }
        return slot;
    }

    // Runs ended(element) on every live element; an element that has ended trades places with the
    // last live one, which is examined next in its place (the order is not kept).
    template <typename Ended>
    void Update(Ended&& ended) {
        std::int32_t i = 0;
        while (i < count_) {
            T& element = slots_[static_cast<std::size_t>((start_ + i) % Capacity)];
            if (!ended(element)) {
                ++i;
                continue;
            }
            --count_;
            std::swap(element, slots_[static_cast<std::size_t>((start_ + count_) % Capacity)]);
        }
    }

    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::int32_t i = 0; i < count_; ++i) {
            visit(slots_[static_cast<std::size_t>((start_ + i) % Capacity)]);
        }
    }

    std::int32_t Count() const noexcept { return count_; }
    void Clear() noexcept { count_ = 0; }
    // Live element i, oldest first while nothing has ended; IndexOutOfRangeError outside 0..Count - 1.
    const T& At(std::int32_t i) const {
        if (i < 0 || i >= count_) {
            throw fw::IndexOutOfRangeError("live companion index out of range");
        }
        return slots_[static_cast<std::size_t>((start_ + i) % Capacity)];
    }

private:
    std::array<T, Capacity> slots_{};
    std::int32_t count_ = 0;
    std::int32_t start_ = 0;
};

}  // namespace game

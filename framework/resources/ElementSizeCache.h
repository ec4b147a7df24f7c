#pragma once

#include <cstdint>
#include <type_traits>

namespace fw {

// The byte size of one element of a caller's array, as transfers and draws count it.
template <typename T>
struct ElementSizeCache {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values are handed to GL");
    static_assert(sizeof(T) <= 0x7FFFFFFF);
    static constexpr std::int32_t Get() noexcept { return static_cast<std::int32_t>(sizeof(T)); }
};

}  // namespace fw

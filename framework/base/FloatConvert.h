#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace fw {

// The one float-to-integer conversion of the code base. Truncates toward zero; NaN gives 0 and
// values outside the target's range (infinities included) saturate to its minimum or maximum, so
// the conversion is defined for every input.
template <std::integral Int, std::floating_point Float>
constexpr Int TruncateTo(Float value) noexcept {
    if (std::isnan(value)) {
        return 0;
    }
    // The limits as exact powers of two: min is exactly representable, max + 1 is.
    constexpr long double lowest = static_cast<long double>(std::numeric_limits<Int>::min());
    constexpr long double aboveMax = static_cast<long double>(std::numeric_limits<Int>::max()) + 1.0L;
    const long double wide = static_cast<long double>(value);
    if (wide <= lowest) {
        return std::numeric_limits<Int>::min();
    }
    if (wide >= aboveMax) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(wide);
}

template <std::floating_point Float>
constexpr std::int32_t TruncateToInt32(Float value) noexcept {
    return TruncateTo<std::int32_t>(value);
}

// Rounds half to even (the current rounding mode is never changed), then converts like TruncateTo.
template <std::integral Int, std::floating_point Float>
Int RoundTo(Float value) noexcept {
    return TruncateTo<Int>(std::nearbyint(value));
}

}  // namespace fw

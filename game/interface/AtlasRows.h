#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game::atlas {

// N rectangles of one size, entry k at (x + k dx, y + k dy): the way the interface's art lays out
// its frame strips and digit rows.
template <std::size_t N>
constexpr std::array<fw::IntRect, N> Row(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                         std::int32_t dx, std::int32_t dy) {
    std::array<fw::IntRect, N> rects{};
    for (std::size_t k = 0; k < N; ++k) {
        const auto step = static_cast<std::int32_t>(k);
        rects[k] = fw::IntRect(x + step * dx, y + step * dy, w, h);
    }
    return rects;
}

// A digit row of the art: ten digits of one width side by side, then two extra glyphs.
constexpr std::array<fw::IntRect, 12> DigitRow(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                               std::int32_t step, const fw::IntRect& extraA,
                                               const fw::IntRect& extraB) {
    std::array<fw::IntRect, 12> rects{};
    const std::array<fw::IntRect, 10> digits = Row<10>(x, y, w, h, step, 0);
    for (std::size_t k = 0; k < 10; ++k) {
        rects[k] = digits[k];
    }
    rects[10] = extraA;
    rects[11] = extraB;
    return rects;
}

// An opaque colour.
constexpr fw::PackedColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return fw::PackedColor::FromRgbaBytes(r, g, b, 255);
}

}  // namespace game::atlas

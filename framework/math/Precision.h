#pragma once

namespace fw::precision {

// The math types' precision rules in two words: float operands widen exactly to double, and a
// longer formula is rounded to float once, when it is stored.
constexpr double Wide(float value) noexcept { return static_cast<double>(value); }
constexpr float Narrow(double value) noexcept { return static_cast<float>(value); }

}  // namespace fw::precision

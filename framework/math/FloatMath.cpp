/*
 * Wraps the standard math functions for 32-bit floats. Powers, trigonometry and Round go through
 * double and are narrowed once at the end, while Sqrt, Ceiling and Floor call the float overloads
 * directly.
 */
#include "framework/math/FloatMath.h"

#include <cmath>

namespace fw {

float FloatMath::Sqrt(float x) noexcept { return std::sqrt(x); }

// A negative base with a finite, non-integral exponent gives NaN.
float FloatMath::Pow(float base, float exponent) noexcept {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

float FloatMath::Sin(float radians) noexcept { return static_cast<float>(std::sin(static_cast<double>(radians))); }

float FloatMath::Cos(float radians) noexcept { return static_cast<float>(std::cos(static_cast<double>(radians))); }

float FloatMath::Tan(float radians) noexcept { return static_cast<float>(std::tan(static_cast<double>(radians))); }

// Inputs outside -1..1 give NaN, here and in Acos, so a cosine that rounding pushed just past 1
// must be clamped by the caller.
float FloatMath::Asin(float x) noexcept { return static_cast<float>(std::asin(static_cast<double>(x))); }

float FloatMath::Acos(float x) noexcept { return static_cast<float>(std::acos(static_cast<double>(x))); }

float FloatMath::Atan(float x) noexcept { return static_cast<float>(std::atan(static_cast<double>(x))); }

// nearbyint rounds in the default mode (to nearest, halves to even); the mode is never changed.
float FloatMath::Round(float x) noexcept { return static_cast<float>(std::nearbyint(static_cast<double>(x))); }

float FloatMath::Ceiling(float x) noexcept { return std::ceil(x); }

float FloatMath::Floor(float x) noexcept { return std::floor(x); }

}  // namespace fw

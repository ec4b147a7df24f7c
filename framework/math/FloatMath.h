#pragma once

namespace fw {

// Elementary functions on 32-bit floats. Most of them widen to double, call the double-precision
// library function and round the result back once, so that results do not depend on the quality of
// a platform's single-precision routines.
class FloatMath {
public:
    FloatMath() = delete;

    // Correctly rounded single-precision square root.
    static float Sqrt(float x) noexcept;
    static float Pow(float base, float exponent) noexcept;
    static float Sin(float radians) noexcept;
    static float Cos(float radians) noexcept;
    static float Tan(float radians) noexcept;
    static float Asin(float x) noexcept;
    static float Acos(float x) noexcept;
    static float Atan(float x) noexcept;
    // Nearest integral value, halves to even.
    static float Round(float x) noexcept;
    static float Ceiling(float x) noexcept;
    static float Floor(float x) noexcept;
};

}  // namespace fw

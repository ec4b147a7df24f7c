#pragma once

#include <cstdint>

namespace fw {

// Scalar interpolation, clamping and angle helpers. The interpolations widen their float arguments
// to double, evaluate the whole formula there and round once; the float vectors apply these same
// functions per component, so they are the reference for them.
class ScalarMath {
public:
    ScalarMath() = delete;

    static constexpr float Pi = 3.14159274101257324f;
    static constexpr float MinusPi = -Pi;
    static constexpr float TwoPi = 6.28318548202514648f;
    static constexpr float MinusTwoPi = -TwoPi;

    static float Barycentric(float p1, float p2, float p3, float amount1, float amount2) noexcept;
    static float CatmullRom(float p1, float p2, float p3, float p4, float amount) noexcept;
    // The minimum is applied last, so it wins when min > max; a NaN value stays NaN.
    static float Clamp(float value, float min, float max) noexcept;
    static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) noexcept;
    static float AbsDifference(float a, float b) noexcept;
    static float Hermite(float p1, float tangent1, float p2, float tangent2, float amount) noexcept;
    static float Lerp(float p1, float p2, float amount) noexcept;
    static float LerpWeighted(float p1, float p2, float amount) noexcept;
    // The second argument wins on a NaN first argument.
    static float Max(float a, float b) noexcept;
    static std::int32_t Max(std::int32_t a, std::int32_t b) noexcept;
    static float Min(float a, float b) noexcept;
    static std::int32_t Min(std::int32_t a, std::int32_t b) noexcept;
    static float SmoothStep(float p1, float p2, float amount) noexcept;
    static float RadiansToDegrees(float radians) noexcept;
    static float DegreesToRadians(float degrees) noexcept;
    // Brings an angle into (-pi, pi].
    static float WrapAngle(float angle) noexcept;
    static bool IsPowerOfTwo(std::int32_t value) noexcept;
};

}  // namespace fw

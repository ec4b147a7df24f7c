/*
 * Evaluates scalar formulas for interpolation, limits and angles as stateless functions, so calls
 * may come in any order. Hermite and SmoothStep share one cubic, HermiteCore, and settle amounts 0
 * and 1 before calling it. The direction of each comparison decides what NaN gives, and the
 * grouping of each sum decides how the result rounds.
 */
#include "framework/math/ScalarMath.h"

#include <cmath>

namespace fw {

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;

// Hermite step 2 and 3 in double; the callers have already handled amounts 0 and 1.
float HermiteCore(double p1, double t1, double p2, double t2, double s) noexcept {
    const double s2 = s * s;
    const double s3 = s2 * s;
    // Coefficients of s3 and s2. With p1 = 0, p2 = 10 and no tangents they are -20 and 30, so s =
    // 0.5 gives -2.5 + 7.5 = 5.
    const double a = ((2.0 * p1 - 2.0 * p2) + t2) + t1;
    const double b = ((3.0 * p2 - 3.0 * p1) - 2.0 * t1) - t2;
    return static_cast<float>((t1 * s + (a * s3 + b * s2)) + p1);
}

}  // namespace

float ScalarMath::Barycentric(float p1, float p2, float p3, float amount1, float amount2) noexcept {
    const double a = p1;
    return static_cast<float>((a + (static_cast<double>(p2) - a) * amount1) + (static_cast<double>(p3) - a) * amount2);
}

// Runs from p2 at amount 0 to p3 at amount 1. For 0, 10, 20, 40 at amount 1, a, b and c are 40,
// -10 and 10, and half their sum is 20.
float ScalarMath::CatmullRom(float p1, float p2, float p3, float p4, float amount) noexcept {
    const double d1 = p1;
    const double d2 = p2;
    const double d3 = p3;
    const double d4 = p4;
    const double s = amount;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double a = 2.0 * d2 + (d3 - d1) * s;
    const double b = ((2.0 * d1 - 5.0 * d2) + 4.0 * d3) - d4;
    const double c = ((3.0 * d2 - d1) - 3.0 * d3) + d4;
    return static_cast<float>(0.5 * ((a + b * s2) + c * s3));
}

float ScalarMath::Clamp(float value, float min, float max) noexcept {
    float r = value > max ? max : value;
    return r < min ? min : r;
}

std::int32_t ScalarMath::Clamp(std::int32_t value, std::int32_t min, std::int32_t max) noexcept {
    std::int32_t r = value > max ? max : value;
    return r < min ? min : r;
}

float ScalarMath::AbsDifference(float a, float b) noexcept { return std::fabs(a - b); }

float ScalarMath::Hermite(float p1, float tangent1, float p2, float tangent2, float amount) noexcept {
    // Returning the end value directly also keeps an infinite tangent from turning it into NaN
    // through 0 times infinity.
    if (amount == 0.0f) {
        return p1;
    }
    if (amount == 1.0f) {
        return p2;
    }
    return HermiteCore(p1, tangent1, p2, tangent2, amount);
}

float ScalarMath::Lerp(float p1, float p2, float amount) noexcept {
    const double a = p1;
    return static_cast<float>(a + (static_cast<double>(p2) - a) * amount);
}

// At amount 1 the first product is 0 for a finite p1, so p2 comes back exactly even when p1 is far
// larger.
float ScalarMath::LerpWeighted(float p1, float p2, float amount) noexcept {
    const double s = amount;
    return static_cast<float>((1.0 - s) * p1 + static_cast<double>(p2) * s);
}

float ScalarMath::Max(float a, float b) noexcept { return a > b ? a : b; }

std::int32_t ScalarMath::Max(std::int32_t a, std::int32_t b) noexcept { return a > b ? a : b; }

float ScalarMath::Min(float a, float b) noexcept { return a < b ? a : b; }

std::int32_t ScalarMath::Min(std::int32_t a, std::int32_t b) noexcept { return a < b ? a : b; }

float ScalarMath::SmoothStep(float p1, float p2, float amount) noexcept {
    // A NaN amount is kept as it is and makes the result NaN.
    float s = amount;
    // NaN < 1 is false, so without this test NaN would become 1 and yield p2.
    if (!std::isnan(s)) {
        s = s < 1.0f ? s : 1.0f;
        s = s > 0.0f ? s : 0.0f;
    }
    if (s == 0.0f) {
        return p1;
    }
    if (s == 1.0f) {
        return p2;
    }
    return HermiteCore(p1, 0.0, p2, 0.0, s);
}

float ScalarMath::RadiansToDegrees(float radians) noexcept {
    return static_cast<float>(static_cast<double>(radians) * DegreesPerRadian);
}

float ScalarMath::DegreesToRadians(float degrees) noexcept {
    return static_cast<float>(static_cast<double>(degrees) * RadiansPerDegree);
}

float ScalarMath::WrapAngle(float angle) noexcept {
    if (angle > MinusPi && angle <= Pi) {
        return angle;
    }
    // fmod truncates the quotient, so the remainder keeps the angle's sign; it is exact in double.
    const float r = static_cast<float>(std::fmod(static_cast<double>(angle), static_cast<double>(TwoPi)));
    // -Pi itself lands here and becomes Pi, since only the upper end belongs to the range. An
    // angle of 4.712 takes the next branch and becomes about -1.571.
    if (r <= MinusPi) {
        return r + TwoPi;
    }
    if (r > Pi) {
        return r + MinusTwoPi;
    }
    return r;
}

bool ScalarMath::IsPowerOfTwo(std::int32_t value) noexcept {
    // Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 is 8.
    // Testing value > 0 first rejects 0 and keeps the subtraction from overflowing.
    return value > 0 && (value & (value - 1)) == 0;
}

}  // namespace fw

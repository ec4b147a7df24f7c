#pragma once

#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

// The few vector and matrix formulas that 3D placement needs, with the math types' rounding:
// products summed in double and rounded once to float, reciprocals in single precision.
class ListenerSpace {
public:
    static Vec3f Subtract(const Vec3f& a, const Vec3f& b) noexcept;
    static Vec3f Add(const Vec3f& a, const Vec3f& b) noexcept;
    static Vec3f Cross(const Vec3f& a, const Vec3f& b) noexcept;
    static Vec3f Normalize(const Vec3f& v) noexcept;
    // Orientation at position with the given forward and up: rows right, up, -forward, position.
    static Matrix4 WorldTransform(const Vec3f& position, const Vec3f& forward, const Vec3f& up) noexcept;
    static Matrix4 Transpose(const Matrix4& m) noexcept;
    // The position as a row vector times the matrix, translation included.
    static Vec3f Transform(const Vec3f& v, const Matrix4& m) noexcept;
};

}  // namespace fw

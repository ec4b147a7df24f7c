/*
 * Builds the orientation matrix of a point in space and carries vectors through it, treating
 * vectors as rows multiplied from the left. WorldTransform rests on Cross and Normalize, Transpose
 * turns its rows into columns, and Transform applies either result. The functions keep no state
 * and check no input, so degenerate vectors come out as NaN.
 */
#include "framework/audio/ListenerSpace.h"

#include <cmath>

namespace fw {

Vec3f ListenerSpace::Subtract(const Vec3f& a, const Vec3f& b) noexcept { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

Vec3f ListenerSpace::Add(const Vec3f& a, const Vec3f& b) noexcept { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }

// The lambda computes p*q - r*s in double and rounds once. The middle component is the negated X/Z
// determinant, so the X axis crossed with the Y axis gives +Z.
Vec3f ListenerSpace::Cross(const Vec3f& a, const Vec3f& b) noexcept {
    const auto d = [](float p, float q, float r, float s) {
        return static_cast<float>(static_cast<double>(p) * q - static_cast<double>(r) * s);
    };
    return {d(a.Y, b.Z, a.Z, b.Y), -d(a.X, b.Z, a.Z, b.X), d(a.X, b.Y, a.Y, b.X)};
}

// The vector must not be zero: its reciprocal would be infinite, and 0 times infinity makes each
// component NaN.
Vec3f ListenerSpace::Normalize(const Vec3f& v) noexcept {
    const double squared =
        (static_cast<double>(v.X) * v.X + static_cast<double>(v.Y) * v.Y) + static_cast<double>(v.Z) * v.Z;
    const float length = std::sqrt(static_cast<float>(squared));
    const float reciprocal = 1.0f / length;
    return {v.X * reciprocal, v.Y * reciprocal, v.Z * reciprocal};
}

// The up vector need not be perpendicular to forward, because the second cross product rebuilds it
// at a right angle. It must not be parallel to forward, since xRaw would then be zero and
// normalise to NaN. Forward (0,0,-1) with up (0,1,0) gives right (1,0,0), up (0,1,0) and third row
// (0,0,1), an unrotated frame.
Matrix4 ListenerSpace::WorldTransform(const Vec3f& position, const Vec3f& forward, const Vec3f& up) noexcept {
    const Vec3f z = Normalize(forward);
    const Vec3f xRaw = Cross(forward, up);
    const Vec3f yRaw = Cross(xRaw, forward);
    const Vec3f x = Normalize(xRaw);
    const Vec3f y = Normalize(yRaw);
    Matrix4 m;
    m.M11 = x.X, m.M12 = x.Y, m.M13 = x.Z;
    m.M21 = y.X, m.M22 = y.Y, m.M23 = y.Z;
    m.M31 = -z.X, m.M32 = -z.Y, m.M33 = -z.Z;
    m.M41 = position.X, m.M42 = position.Y, m.M43 = position.Z;
    m.M44 = 1.0f;
    return m;
}

// For a pure rotation this is also the inverse. The position row of a WorldTransform ends up in
// the fourth column, which Transform does not read.
Matrix4 ListenerSpace::Transpose(const Matrix4& m) noexcept {
    Matrix4 t;
    t.M11 = m.M11, t.M12 = m.M21, t.M13 = m.M31, t.M14 = m.M41;
    t.M21 = m.M12, t.M22 = m.M22, t.M23 = m.M32, t.M24 = m.M42;
    t.M31 = m.M13, t.M32 = m.M23, t.M33 = m.M33, t.M34 = m.M43;
    t.M41 = m.M14, t.M42 = m.M24, t.M43 = m.M34, t.M44 = m.M44;
    return t;
}

// Each result component is the dot product with one column plus that column's translation, so
// (1,2,3) in an unrotated frame at (10,0,0) becomes (11,2,3).
Vec3f ListenerSpace::Transform(const Vec3f& v, const Matrix4& m) noexcept {
    const auto row = [&](float c1, float c2, float c3, float c4) {
        return static_cast<float>(((static_cast<double>(v.X) * c1 + static_cast<double>(v.Y) * c2) +
                                   static_cast<double>(v.Z) * c3) + c4);
    };
    return {row(m.M11, m.M21, m.M31, m.M41), row(m.M12, m.M22, m.M32, m.M42), row(m.M13, m.M23, m.M33, m.M43)};
}

}  // namespace fw

#pragma once

#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>

namespace fw::testing {

inline std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

inline float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace fw::testing

#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"

namespace fw::testing {

// Built field by field so that the tests depend on nothing but the matrix layout.
inline Matrix4 MakeMatrix(const float (&e)[16]) {
    Matrix4 m;
    m.M11 = e[0], m.M12 = e[1], m.M13 = e[2], m.M14 = e[3];
    m.M21 = e[4], m.M22 = e[5], m.M23 = e[6], m.M24 = e[7];
    m.M31 = e[8], m.M32 = e[9], m.M33 = e[10], m.M34 = e[11];
    m.M41 = e[12], m.M42 = e[13], m.M43 = e[14], m.M44 = e[15];
    return m;
}

inline Matrix4 TranslationMatrix(float x, float y, float z) {
    return MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

// Random-looking entries, so that every product and sum in a transform matters.
inline Matrix4 MixedMatrix() {
    return MakeMatrix({0.1568254679441452f, 1.7476965188980103f, -6.306793212890625f, 0.23817278444766998f,
                       2.597654342651367f, 5.859537601470947f, -8.117530822753906f, -3.9319746494293213f,
                       -8.186589241027832f, 6.192890644073486f, 3.868769645690918f, -9.162393569946289f,
                       9.643868446350098f, 9.29515552520752f, 3.0784506797790527f, 2.3112540245056152f});
}

inline QuaternionValue MakeQuaternion(float x, float y, float z, float w) {
    QuaternionValue q;
    q.X = x;
    q.Y = y;
    q.Z = z;
    q.W = w;
    return q;
}

inline QuaternionValue MixedQuaternion() {
    return MakeQuaternion(-0.6850118041038513f, -0.9699985384941101f, 0.05676253139972687f, -0.8808977603912354f);
}

// Bitwise equality of every component, so that NaN results compare and -0 differs from 0.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace fw::testing

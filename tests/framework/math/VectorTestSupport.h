#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"

namespace fw::testing {

inline std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();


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


// A two-operand operation in its value form and its by-reference form. Unary operations ignore the
// second operand; extra operands are bound in the lambdas.
template <class V>
struct BothForms {
    const char* name;
    std::function<V(V, V)> value;
    std::function<void(const V&, const V&, V&)> ref;
};

// The operations every float vector offers under the same names.
template <class V>
std::vector<BothForms<V>> CommonForms(V c, V d) {
    return {
        {"Add", V::Add, V::AddRef},
        {"Subtract", V::Subtract, V::SubtractRef},
        {"Multiply", V::Multiply, V::MultiplyRef},
        {"Divide", V::Divide, V::DivideRef},
        {"Max", V::Max, V::MaxRef},
        {"Min", V::Min, V::MinRef},
        {"MultiplyScalar", [](V x, V y) { return V::MultiplyScalar(x, y.X); },
         [](const V& x, const V& y, V& r) { V::MultiplyScalarRef(x, y.X, r); }},
        {"DivideScalar", [](V x, V y) { return V::DivideScalar(x, y.Y); },
         [](const V& x, const V& y, V& r) { V::DivideScalarRef(x, y.Y, r); }},
        {"Negate", [](V x, V) { return V::Negate(x); }, [](const V& x, const V&, V& r) { V::NegateRef(x, r); }},
        {"Ceiling", [](V x, V) { return V::Ceiling(x); }, [](const V& x, const V&, V& r) { V::CeilingRef(x, r); }},
        {"Floor", [](V x, V) { return V::Floor(x); }, [](const V& x, const V&, V& r) { V::FloorRef(x, r); }},
        {"Round", [](V x, V) { return V::Round(x); }, [](const V& x, const V&, V& r) { V::RoundRef(x, r); }},
        {"Normalize", [](V x, V) { return V::Normalized(x); },
         [](const V& x, const V&, V& r) { V::NormalizeRef(x, r); }},
        {"Lerp", [](V x, V y) { return V::Lerp(x, y, 0.3f); },
         [](const V& x, const V& y, V& r) { V::LerpRef(x, y, 0.3f, r); }},
        {"LerpWeighted", [](V x, V y) { return V::LerpWeighted(x, y, 0.3f); },
         [](const V& x, const V& y, V& r) { V::LerpWeightedRef(x, y, 0.3f, r); }},
        {"SmoothStep", [](V x, V y) { return V::SmoothStep(x, y, 0.3f); },
         [](const V& x, const V& y, V& r) { V::SmoothStepRef(x, y, 0.3f, r); }},
        {"Barycentric", [c](V x, V y) { return V::Barycentric(x, y, c, 0.3f, 0.6f); },
         [c](const V& x, const V& y, V& r) { V::BarycentricRef(x, y, c, 0.3f, 0.6f, r); }},
        {"CatmullRom", [c, d](V x, V y) { return V::CatmullRom(x, y, c, d, 0.3f); },
         [c, d](const V& x, const V& y, V& r) { V::CatmullRomRef(x, y, c, d, 0.3f, r); }},
        {"Hermite", [c, d](V x, V y) { return V::Hermite(x, c, y, d, 0.3f); },
         [c, d](const V& x, const V& y, V& r) { V::HermiteRef(x, c, y, d, 0.3f, r); }},
        {"Clamp", [c](V x, V y) { return V::Clamp(x, y, c); },
         [c](const V& x, const V& y, V& r) { V::ClampRef(x, y, c, r); }},
    };
}

// The by-reference form gives the value form's bits with a separate output and with the output
// being each operand in turn.
template <class V>
void ExpectByReferenceMatchesValue(const std::vector<BothForms<V>>& forms, V a, V b) {
    for (const BothForms<V>& op : forms) {
        const V expected = op.value(a, b);
        V separate{};
        op.ref(a, b, separate);
        EXPECT_TRUE(SameBits(separate, expected)) << op.name;
        V first = a;
        op.ref(first, b, first);
        EXPECT_TRUE(SameBits(first, expected)) << op.name << " with the output as first operand";
        V second = b;
        op.ref(a, second, second);
        EXPECT_TRUE(SameBits(second, expected)) << op.name << " with the output as second operand";
    }
}

// The float-valued operations with a float output.
template <class V>
void ExpectFloatByReferenceMatchesValue(V a, V b) {
    float out = 0;
    V::DotRef(a, b, out);
    EXPECT_EQ(Bits(out), Bits(V::Dot(a, b)));
    V::DistanceRef(a, b, out);
    EXPECT_EQ(Bits(out), Bits(V::Distance(a, b)));
    V::DistanceSquaredRef(a, b, out);
    EXPECT_EQ(Bits(out), Bits(V::DistanceSquared(a, b)));
}

// Value forms paired with their by-reference forms, for the types with their own bitwise check.
template <class V>
using BinaryFormPairs =
    std::vector<std::pair<std::function<V(const V&, const V&)>, std::function<void(const V&, const V&, V&)>>>;
template <class V>
using UnaryFormPairs = std::vector<std::pair<std::function<V(const V&)>, std::function<void(const V&, V&)>>>;

// Each by-reference form gives its value form's result with a separate output and with the output
// being each of the inputs in turn.
template <class V, class ExpectSame>
void ExpectByReferenceMatchesValueAliased(const BinaryFormPairs<V>& binaries, const UnaryFormPairs<V>& unaries,
                                          const V& a, const V& b, ExpectSame expectSame) {
    for (std::size_t i = 0; i < binaries.size(); ++i) {
        SCOPED_TRACE("binary " + std::to_string(i));
        const V expected = binaries[i].first(a, b);
        V separate;
        binaries[i].second(a, b, separate);
        expectSame(separate, expected);
        V first = a;
        binaries[i].second(first, b, first);
        expectSame(first, expected);
        V second = b;
        binaries[i].second(a, second, second);
        expectSame(second, expected);
    }
    for (std::size_t i = 0; i < unaries.size(); ++i) {
        SCOPED_TRACE("unary " + std::to_string(i));
        const V expected = unaries[i].first(a);
        V aliased = a;
        unaries[i].second(aliased, aliased);
        expectSame(aliased, expected);
    }
}

}  // namespace fw::testing

#include "framework/resources/ViewportValue.h"

#include <array>
#include <charconv>

namespace fw {
namespace {

// The matrix operations below follow the math library's precision rules (sums of products in
// double, rounded once; minors and cofactors of the inverse rounded as formed), so that projection
// results agree to the bit with the library's own multiply, invert and transform.
using Rows = std::array<std::array<double, 4>, 4>;

Rows ToRows(const Matrix4& m) {
    return Rows{{{m.M11, m.M12, m.M13, m.M14},
                 {m.M21, m.M22, m.M23, m.M24},
                 {m.M31, m.M32, m.M33, m.M34},
                 {m.M41, m.M42, m.M43, m.M44}}};
}

Matrix4 FromRows(const std::array<std::array<float, 4>, 4>& r) {
    return Matrix4{r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3],
                   r[2][0], r[2][1], r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3]};
}

Matrix4 Multiply(const Matrix4& left, const Matrix4& right) {
    const Rows a = ToRows(left);
    const Rows b = ToRows(right);
    std::array<std::array<float, 4>, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            r[i][j] = static_cast<float>(((a[i][0] * b[0][j] + a[i][1] * b[1][j]) + a[i][2] * b[2][j]) +
                                         a[i][3] * b[3][j]);
        }
    }
    return FromRows(r);
}

// Minors of two rows for the column pairs (1,2), (1,3), (1,4), (2,3), (2,4), (3,4), each rounded.
struct Minors {
    double m12, m13, m14, m23, m24, m34;
};

Minors RowMinors(const std::array<double, 4>& r, const std::array<double, 4>& s) {
    const auto minor = [&](std::size_t j, std::size_t k) {
        return static_cast<double>(static_cast<float>(r[j] * s[k] - r[k] * s[j]));
    };
    return Minors{minor(0, 1), minor(0, 2), minor(0, 3), minor(1, 2), minor(1, 3), minor(2, 3)};
}

// The four three-term cofactor sums of one row against a set of minors, each rounded.
std::array<float, 4> CofactorSums(const std::array<double, 4>& row, const Minors& n) {
    return {static_cast<float>((row[1] * n.m34 - row[2] * n.m24) + row[3] * n.m23),
            static_cast<float>((row[0] * n.m34 - row[2] * n.m14) + row[3] * n.m13),
            static_cast<float>((row[0] * n.m24 - row[1] * n.m14) + row[3] * n.m12),
            static_cast<float>((row[0] * n.m23 - row[1] * n.m13) + row[2] * n.m12)};
}

Matrix4 Invert(const Matrix4& matrix) {
    const Rows m = ToRows(matrix);
    const Minors rows34 = RowMinors(m[2], m[3]);
    const Minors rows24 = RowMinors(m[1], m[3]);
    const Minors rows23 = RowMinors(m[1], m[2]);
    const std::array<float, 4> c = CofactorSums(m[1], rows34);
    const double det = ((m[0][0] * c[0] - m[0][1] * c[1]) + m[0][2] * c[2]) - m[0][3] * c[3];
    const auto inv = static_cast<float>(1.0 / det);
    const std::array<float, 4> col2 = CofactorSums(m[0], rows34);
    const std::array<float, 4> col3 = CofactorSums(m[0], rows24);
    const std::array<float, 4> col4 = CofactorSums(m[0], rows23);
    std::array<std::array<float, 4>, 4> r{};
    const std::array<const std::array<float, 4>*, 4> columns{&c, &col2, &col3, &col4};
    for (std::size_t col = 0; col < 4; ++col) {
        for (std::size_t row = 0; row < 4; ++row) {
            const float cofactor = (*columns[col])[row];
            r[row][col] = ((row + col) % 2 == 0 ? cofactor : -cofactor) * inv;
        }
    }
    return FromRows(r);
}

Vec3f Transform(const Vec3f& v, const Matrix4& m) {
    const double x = v.X;
    const double y = v.Y;
    const double z = v.Z;
    return Vec3f{static_cast<float>(((x * m.M11 + y * m.M21) + z * m.M31) + m.M41),
                 static_cast<float>(((x * m.M12 + y * m.M22) + z * m.M32) + m.M42),
                 static_cast<float>(((x * m.M13 + y * m.M23) + z * m.M33) + m.M43)};
}

float WComponent(const Vec3f& v, const Matrix4& m) {
    return static_cast<float>(((static_cast<double>(v.X) * m.M14 + static_cast<double>(v.Y) * m.M24) +
                               static_cast<double>(v.Z) * m.M34) +
                              m.M44);
}

Vec3f DivideUnlessOne(Vec3f v, float w) {
    if (!ViewportValue::WithinEpsilon(w, 1.0f)) {
        v.X = v.X / w;
        v.Y = v.Y / w;
        v.Z = v.Z / w;
    }
    return v;
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

float ViewportValue::GetAspectRatio() const noexcept {
    if (width_ == 0 || height_ == 0) {
        return 0.0f;
    }
    return static_cast<float>(width_) / static_cast<float>(height_);
}

void ViewportValue::SetBounds(const IntRect& bounds) noexcept {
    x_ = bounds.X;
    y_ = bounds.Y;
    width_ = bounds.Width;
    height_ = bounds.Height;
}

bool ViewportValue::WithinEpsilon(float a, float b) noexcept {
    const float d = a - b;
    constexpr double kEpsilon = 1.401298464324817e-45;
    return static_cast<double>(d) >= -kEpsilon && static_cast<double>(d) <= kEpsilon;
}

Vec3f ViewportValue::Project(const Vec3f& source, const Matrix4& projection, const Matrix4& view,
                             const Matrix4& world) const {
    const Matrix4 m = Multiply(Multiply(world, view), projection);
    const Vec3f v = DivideUnlessOne(Transform(source, m), WComponent(source, m));
    return Vec3f{static_cast<float>((static_cast<double>(v.X) + 1.0) * 0.5 * width_ + x_),
                 static_cast<float>((1.0 - static_cast<double>(v.Y)) * 0.5 * height_ + y_),
                 static_cast<float>(static_cast<double>(v.Z) * (static_cast<double>(maxDepth_) - minDepth_) +
                                    minDepth_)};
}

Vec3f ViewportValue::Unproject(const Vec3f& source, const Matrix4& projection, const Matrix4& view,
                               const Matrix4& world) const {
    const Matrix4 m = Invert(Multiply(Multiply(world, view), projection));
    const Vec3f s{
        static_cast<float>(((static_cast<double>(source.X) - x_) / width_) * 2.0 - 1.0),
        static_cast<float>(-(((static_cast<double>(source.Y) - y_) / height_) * 2.0 - 1.0)),
        static_cast<float>((static_cast<double>(source.Z) - minDepth_) /
                           (static_cast<double>(maxDepth_) - minDepth_))};
    return DivideUnlessOne(Transform(s, m), WComponent(s, m));
}

std::string ViewportValue::ToText() const {
    return "{X:" + std::to_string(x_) + " Y:" + std::to_string(y_) + " Width:" + std::to_string(width_) +
           " Height:" + std::to_string(height_) + " MinDepth:" + FloatText(minDepth_) +
           " MaxDepth:" + FloatText(maxDepth_) + "}";
}

}  // namespace fw

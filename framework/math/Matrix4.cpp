/*
 * Implements arithmetic, inversion, decomposition and text for a 4x4 float matrix stored by rows,
 * with translation in the fourth row. Value-returning functions and their Ref forms share one
 * calculation, and inputs are copied or fully read before the result is written, so an output
 * matrix may also be an input. Products, determinants and inverses work in double and round to
 * float at set points; those points are part of the result, and moving one can change the last
 * bits. Determinants and the inverse are built from shared 2x2 minors and three-term cofactor
 * sums.
 */
#include "framework/math/Matrix4.h"

#include <charconv>
#include <cmath>

#include "framework/base/Errors.h"
#include "framework/math/FloatHash.h"
#include "framework/math/FloatText.h"
#include "framework/math/Precision.h"

namespace fw {

namespace {

using precision::Wide;
using precision::Narrow;

// The six 2x2 minors of two rows, column pairs (1,2), (1,3), (1,4), (2,3), (2,4), (3,4), in double.
struct WideMinors {
    double c12, c13, c14, c23, c24, c34;
};

// The product of two floats fits exactly in a double, so only the subtraction can round. Each
// field cij is ri * sj - rj * si, which makes the order of the two rows matter: swapping them
// flips every sign.
WideMinors MinorsOf(float r1, float r2, float r3, float r4, float s1, float s2, float s3, float s4) noexcept {
    const double a1 = Wide(r1), a2 = Wide(r2), a3 = Wide(r3), a4 = Wide(r4);
    const double b1 = Wide(s1), b2 = Wide(s2), b3 = Wide(s3), b4 = Wide(s4);
    return WideMinors{a1 * b2 - a2 * b1, a1 * b3 - a3 * b1, a1 * b4 - a4 * b1,
                      a2 * b3 - a3 * b2, a2 * b4 - a4 * b2, a3 * b4 - a4 * b3};
}

// The same minors, each rounded to float and widened again for later use.
WideMinors RoundedMinorsOf(float r1, float r2, float r3, float r4, float s1, float s2, float s3, float s4) noexcept {
    // Determinant and InvertRef use these rounded minors while DeterminantWithMinors uses the
    // unrounded ones, so their determinants can differ in the last bits.
    const WideMinors m = MinorsOf(r1, r2, r3, r4, s1, s2, s3, s4);
    return WideMinors{Wide(Narrow(m.c12)), Wide(Narrow(m.c13)), Wide(Narrow(m.c14)),
                      Wide(Narrow(m.c23)), Wide(Narrow(m.c24)), Wide(Narrow(m.c34))};
}

// The four three-term cofactor sums of one row of multipliers against a set of minors.
struct CofactorSums {
    double s1, s2, s3, s4;
};

// Each sum sk leaves out column k and is the 3x3 determinant of the multiplier row above the two
// rows of the minors. The alternating sign for the position in the 4x4 matrix is not included;
// callers apply it.
CofactorSums CofactorSumsOf(float x1, float x2, float x3, float x4, const WideMinors& m) noexcept {
    const double a1 = Wide(x1), a2 = Wide(x2), a3 = Wide(x3), a4 = Wide(x4);
    return CofactorSums{(a2 * m.c34 - a3 * m.c24) + a4 * m.c23, (a1 * m.c34 - a3 * m.c14) + a4 * m.c13,
                        (a1 * m.c24 - a2 * m.c14) + a4 * m.c12, (a1 * m.c23 - a2 * m.c13) + a3 * m.c12};
}

// A table of member addresses avoids relying on how the fields are laid out in memory. The index
// is not checked here, so it must already have passed CheckedIndex.
float* ElementPointer(Matrix4& m, std::uint32_t index) noexcept {
    float* const elements[16] = {&m.M11, &m.M12, &m.M13, &m.M14, &m.M21, &m.M22, &m.M23, &m.M24,
                                 &m.M31, &m.M32, &m.M33, &m.M34, &m.M41, &m.M42, &m.M43, &m.M44};
    return elements[index];
}

std::uint32_t CheckedIndex(std::int32_t index) {
    // Compared unsigned, so negative indexes fail as well.
    const auto unsignedIndex = static_cast<std::uint32_t>(index);
    // An index of -1 becomes 4294967295, so this one comparison covers both ends of the range.
    if (unsignedIndex > 15u) {
        throw ArgumentOutOfRangeError("matrix element index must be between 0 and 15");
    }
    return unsignedIndex;
}

std::int32_t CombinedIndex(std::int32_t row, std::int32_t column) noexcept {
    // Wrapping arithmetic; the combined index is checked by the element access.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(row) * 4u + static_cast<std::uint32_t>(column));
}

// Applies the operation to matching elements in the row order the constructor expects. It is
// noexcept, so an operation that throws would end the program. Callers with one operand pass the
// same matrix twice and ignore the second value.
template <typename Operation>
Matrix4 ElementWise(const Matrix4& a, const Matrix4& b, Operation operation) noexcept {
    return Matrix4(operation(a.M11, b.M11), operation(a.M12, b.M12), operation(a.M13, b.M13), operation(a.M14, b.M14),
                   operation(a.M21, b.M21), operation(a.M22, b.M22), operation(a.M23, b.M23), operation(a.M24, b.M24),
                   operation(a.M31, b.M31), operation(a.M32, b.M32), operation(a.M33, b.M33), operation(a.M34, b.M34),
                   operation(a.M41, b.M41), operation(a.M42, b.M42), operation(a.M43, b.M43), operation(a.M44, b.M44));
}

Matrix4 Scaled(const Matrix4& a, float factor) noexcept {
    return ElementWise(a, a, [factor](float x, float) { return x * factor; });
}

// The first three elements of a row; the value is copied first, so it may be read from the matrix.
void SetRowXYZ(float& first, float& second, float& third, const Vec3f& value) noexcept {
    const Vec3f v = value;
    first = v.X;
    second = v.Y;
    third = v.Z;
}

}  // namespace

float Matrix4::GetElement(std::int32_t index) const { return ToFloatArray()[CheckedIndex(index)]; }

void Matrix4::SetElement(std::int32_t index, float value) { *ElementPointer(*this, CheckedIndex(index)) = value; }

// Only the combined index is range-checked, not the row and column on their own: row 0 with column
// 5 gives index 5, which is M22, while row 4 with column 0 gives 16 and raises the error.
float Matrix4::GetElementAt(std::int32_t row, std::int32_t column) const {
    return GetElement(CombinedIndex(row, column));
}

void Matrix4::SetElementAt(std::int32_t row, std::int32_t column, float value) {
    SetElement(CombinedIndex(row, column), value);
}

// Row-major order, so the element at zero-based row r and column c is at r * 4 + c. Indexed
// access, multiplication, equality, hashing and text all rely on this order.
std::array<float, 16> Matrix4::ToFloatArray() const noexcept {
    return {M11, M12, M13, M14, M21, M22, M23, M24, M31, M32, M33, M34, M41, M42, M43, M44};
}

Vec3f Matrix4::Right() const noexcept { return Vec3f{M11, M12, M13}; }
// The direction and translation setters write three elements and leave the fourth of the row as it
// was. The vector is stored as given, without normalising it.
void Matrix4::SetRight(const Vec3f& value) noexcept { SetRowXYZ(M11, M12, M13, value); }
// Opposite directions have no storage of their own: they are the negated row, and their setters
// negate again before storing, so setting Left also changes Right.
Vec3f Matrix4::Left() const noexcept { return Vec3f::Negate(Right()); }
void Matrix4::SetLeft(const Vec3f& value) noexcept { SetRight(Vec3f::Negate(value)); }

Vec3f Matrix4::Up() const noexcept { return Vec3f{M21, M22, M23}; }
void Matrix4::SetUp(const Vec3f& value) noexcept { SetRowXYZ(M21, M22, M23, value); }
Vec3f Matrix4::Down() const noexcept { return Vec3f::Negate(Up()); }
void Matrix4::SetDown(const Vec3f& value) noexcept { SetUp(Vec3f::Negate(value)); }

Vec3f Matrix4::Backward() const noexcept { return Vec3f{M31, M32, M33}; }
void Matrix4::SetBackward(const Vec3f& value) noexcept { SetRowXYZ(M31, M32, M33, value); }
// The third row holds the backward direction, so the identity matrix has Forward (0, 0, -1).
Vec3f Matrix4::Forward() const noexcept { return Vec3f::Negate(Backward()); }
void Matrix4::SetForward(const Vec3f& value) noexcept { SetBackward(Vec3f::Negate(value)); }

Vec3f Matrix4::Translation() const noexcept { return Vec3f{M41, M42, M43}; }
void Matrix4::SetTranslation(const Vec3f& value) noexcept { SetRowXYZ(M41, M42, M43, value); }

Matrix4 Matrix4::Add(Matrix4 a, Matrix4 b) noexcept {
    return ElementWise(a, b, [](float x, float y) { return x + y; });
}
void Matrix4::AddRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept { result = Add(a, b); }

Matrix4 Matrix4::Subtract(Matrix4 a, Matrix4 b) noexcept {
    return ElementWise(a, b, [](float x, float y) { return x - y; });
}
void Matrix4::SubtractRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept { result = Subtract(a, b); }

Matrix4 Matrix4::Negate(Matrix4 a) noexcept {
    return ElementWise(a, a, [](float x, float) { return -x; });
}
void Matrix4::NegateRef(const Matrix4& a, Matrix4& result) noexcept { result = Negate(a); }

// Divides element by element and is not a multiplication by the inverse. A zero divisor follows
// float rules, giving an infinity, or NaN for 0 / 0.
Matrix4 Matrix4::Divide(Matrix4 a, Matrix4 b) noexcept {
    return ElementWise(a, b, [](float x, float y) { return x / y; });
}
void Matrix4::DivideRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept { result = Divide(a, b); }

// One reciprocal is computed and multiplied in, so results can differ in the last bit from
// dividing each element. A divisor of 0 makes the factor infinite, which turns zero elements into
// NaN.
Matrix4 Matrix4::DivideScalar(Matrix4 a, float divisor) noexcept { return Scaled(a, 1.0f / divisor); }
void Matrix4::DivideScalarRef(const Matrix4& a, float divisor, Matrix4& result) noexcept {
    result = DivideScalar(a, divisor);
}

Matrix4 Matrix4::MultiplyScalar(Matrix4 a, float factor) noexcept { return Scaled(a, factor); }
void Matrix4::MultiplyScalarRef(const Matrix4& a, float factor, Matrix4& result) noexcept {
    result = Scaled(a, factor);
}

Matrix4 Matrix4::Lerp(Matrix4 a, Matrix4 b, float amount) noexcept {
    const double t = Wide(amount);
    return ElementWise(a, b, [t](float x, float y) { return Narrow(Wide(x) + (Wide(y) - Wide(x)) * t); });
}
void Matrix4::LerpRef(const Matrix4& a, const Matrix4& b, float amount, Matrix4& result) noexcept {
    result = Lerp(a, b, amount);
}

// With translation in the fourth row, points are row vectors multiplied from the left, so the
// product applies a first and then b. Swapping the operands generally gives a different transform.
Matrix4 Matrix4::Multiply(Matrix4 a, Matrix4 b) noexcept {
    Matrix4 result;
    MultiplyRef(a, b, result);
    return result;
}

void Matrix4::MultiplyRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept {
    // Both operands are copied out first, because the result may be the same object as either of
    // them.
    const std::array<float, 16> x = a.ToFloatArray();
    const std::array<float, 16> y = b.ToFloatArray();
    std::array<float, 16> product{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            // Row i of x meets column j of y, whose elements lie four apart. For i = 1 and j = 2,
            // x[4] to x[7] pair with y[2], y[6], y[10] and y[14], and the sum becomes M23. The
            // four products are added in double and rounded once.
            product[i * 4 + j] = Narrow(((Wide(x[i * 4]) * Wide(y[j]) + Wide(x[i * 4 + 1]) * Wide(y[4 + j])) +
                                         Wide(x[i * 4 + 2]) * Wide(y[8 + j])) +
                                        Wide(x[i * 4 + 3]) * Wide(y[12 + j]));
        }
    }
    const auto& p = product;
    result =
        Matrix4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
}

// The argument is a copy, so TransposeRef can write over its own input. Translation moves from the
// fourth row to the fourth column.
Matrix4 Matrix4::Transpose(Matrix4 m) noexcept {
    return Matrix4(m.M11, m.M21, m.M31, m.M41, m.M12, m.M22, m.M32, m.M42, m.M13, m.M23, m.M33, m.M43, m.M14, m.M24,
                   m.M34, m.M44);
}
void Matrix4::TransposeRef(const Matrix4& matrix, Matrix4& result) noexcept { result = Transpose(matrix); }

// Expands along the first row: each element times the cofactor sum from row 2 and the minors of
// rows 3 and 4, with signs alternating from plus. For the identity only c34 and s1 matter, both 1,
// giving 1.
float Matrix4::Determinant() const noexcept {
    const WideMinors m = RoundedMinorsOf(M31, M32, M33, M34, M41, M42, M43, M44);
    const CofactorSums c = CofactorSumsOf(M21, M22, M23, M24, m);
    return Narrow(((Wide(M11) * c.s1 - Wide(M12) * c.s2) + Wide(M13) * c.s3) - Wide(M14) * c.s4);
}

void Matrix4::DeterminantWithMinors(const Matrix4& matrix, float& determinant, float& a12, float& a13, float& a14,
                                    float& a23, float& a24, float& a34, float& b12, float& b13, float& b14, float& b23,
                                    float& b24, float& b34) noexcept {
    const Matrix4& m = matrix;
    const WideMinors a = MinorsOf(m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24);
    const WideMinors b = MinorsOf(m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44);
    // Expands over pairs of rows: each minor of rows 1 and 2 is multiplied by the minor of rows 3
    // and 4 on the other two columns. The sign is plus when the two column numbers add up to an
    // odd number, as for (1,4), and minus when even, as for (2,4). The determinant uses the
    // unrounded minors; only the values handed out are narrowed.
    determinant =
        Narrow(((((a.c12 * b.c34 - a.c13 * b.c24) + a.c14 * b.c23) + a.c23 * b.c14) - a.c24 * b.c13) + a.c34 * b.c12);
    a12 = Narrow(a.c12);
    a13 = Narrow(a.c13);
    a14 = Narrow(a.c14);
    a23 = Narrow(a.c23);
    a24 = Narrow(a.c24);
    a34 = Narrow(a.c34);
    b12 = Narrow(b.c12);
    b13 = Narrow(b.c13);
    b14 = Narrow(b.c14);
    b23 = Narrow(b.c23);
    b24 = Narrow(b.c24);
    b34 = Narrow(b.c34);
}

Matrix4 Matrix4::Invert(Matrix4 matrix) noexcept {
    Matrix4 result;
    InvertRef(matrix, result);
    return result;
}

void Matrix4::InvertRef(const Matrix4& matrix, Matrix4& result) noexcept {
    // The copy keeps the input intact if the caller passes the same matrix for the result.
    const Matrix4 m = matrix;
    // Each set of minors is named after the two source rows it comes from. Rows 3 and 4 serve two
    // columns of the inverse, so three sets are enough for all sixteen cofactors.
    const WideMinors rows34 = RoundedMinorsOf(m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44);
    const WideMinors rows24 = RoundedMinorsOf(m.M21, m.M22, m.M23, m.M24, m.M41, m.M42, m.M43, m.M44);
    const WideMinors rows23 = RoundedMinorsOf(m.M21, m.M22, m.M23, m.M24, m.M31, m.M32, m.M33, m.M34);

    const auto rounded = [](const CofactorSums& s) {
        return std::array<float, 4>{Narrow(s.s1), Narrow(s.s2), Narrow(s.s3), Narrow(s.s4)};
    };
    // Column k of the inverse is made of the cofactors of source row k, so this one leaves out row
    // 1 and combines row 2 with rows 3 and 4. The other columns leave out rows 2, 3 and 4 in turn.
    const std::array<float, 4> column1 = rounded(CofactorSumsOf(m.M21, m.M22, m.M23, m.M24, rows34));
    // Reuses the first column's cofactors after they were rounded to float, whereas Determinant
    // keeps them in double, so the two can differ slightly.
    const double det =
        ((Wide(m.M11) * Wide(column1[0]) - Wide(m.M12) * Wide(column1[1])) + Wide(m.M13) * Wide(column1[2])) -
        Wide(m.M14) * Wide(column1[3]);
    // No test for a singular matrix: its inverse comes out infinite or NaN.
    const float inv = Narrow(1.0 / det);
    const std::array<float, 4> column2 = rounded(CofactorSumsOf(m.M11, m.M12, m.M13, m.M14, rows34));
    const std::array<float, 4> column3 = rounded(CofactorSumsOf(m.M11, m.M12, m.M13, m.M14, rows24));
    const std::array<float, 4> column4 = rounded(CofactorSumsOf(m.M11, m.M12, m.M13, m.M14, rows23));

    // Checkerboard signs: the cofactor of column i, row k is negated when i + k is odd.
    const auto plus = [inv](float cofactor) { return cofactor * inv; };
    const auto minus = [inv](float cofactor) { return -cofactor * inv; };
    // Arguments run along the rows of the inverse, so each group of four takes the same entry from
    // all four columns. For a diagonal of 2, 4, 5 and 1, column1[0] is 20 and the determinant is
    // 40, so M11 becomes 20 * 0.025 = 0.5.
    result = Matrix4(plus(column1[0]), minus(column2[0]), plus(column3[0]), minus(column4[0]), minus(column1[1]),
                     plus(column2[1]), minus(column3[1]), plus(column4[1]), plus(column1[2]), minus(column2[2]),
                     plus(column3[2]), minus(column4[2]), minus(column1[3]), plus(column2[3]), minus(column3[3]),
                     plus(column4[3]));
}

// Splits the matrix into row lengths, a rotation and the fourth row's translation; the fourth
// column is not read. The rotation is meaningful only if the first three rows are perpendicular,
// since they are scaled to unit length but not straightened.
bool Matrix4::Decompose(Vec3f& scale, QuaternionValue& rotation, Vec3f& translation) const noexcept {
    const Matrix4 m = *this;
    translation = Vec3f{m.M41, m.M42, m.M43};

    // A mirroring matrix has a negative 3x3 determinant; one negative scale component (X) keeps the
    // remaining rotation proper. Reading the sign off the rows themselves misses mirrors whose rows
    // hold a zero, which is every affine matrix.
    const double det3 = Wide(m.M11) * (Wide(m.M22) * Wide(m.M33) - Wide(m.M23) * Wide(m.M32)) -
                        Wide(m.M12) * (Wide(m.M21) * Wide(m.M33) - Wide(m.M23) * Wide(m.M31)) +
                        Wide(m.M13) * (Wide(m.M21) * Wide(m.M32) - Wide(m.M22) * Wide(m.M31));
    // The mirror is put on X whichever axis caused it. A diagonal of 2, -3 and 4 has determinant
    // -24 and yields scale (-2, 3, 4) with a half turn about Z, which together rebuild the same
    // matrix.
    const float signX = Narrow(det3) < 0.0f ? -1.0f : 1.0f;

    const auto rowLength = [](float a, float b, float c) { return std::sqrt(Vec3f::Dot(Vec3f{a, b, c}, Vec3f{a, b, c})); };
    const Vec3f s{signX * rowLength(m.M11, m.M12, m.M13), rowLength(m.M21, m.M22, m.M23),
                  rowLength(m.M31, m.M32, m.M33)};
    scale = s;
    // A zero length would make the divisions below produce NaN. The caller then gets false and an
    // identity rotation, but scale and translation already hold the measured values.
    if (s.X == 0.0f || s.Y == 0.0f || s.Z == 0.0f) {
        rotation = QuaternionValue::Identity();
        return false;
    }
    // Dividing the first row by the signed length also flips it for a mirrored matrix, which
    // brings the determinant back to positive before the conversion to a quaternion.
    const Matrix4 pure(m.M11 / s.X, m.M12 / s.X, m.M13 / s.X, 0.0f, m.M21 / s.Y, m.M22 / s.Y, m.M23 / s.Y, 0.0f,
                       m.M31 / s.Z, m.M32 / s.Z, m.M33 / s.Z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    QuaternionValue::FromRotationMatrixRef(pure, rotation);
    return true;
}

// Comparison is exact with no tolerance: 0 equals -0, and a matrix holding a NaN is not equal even
// to itself.
bool Matrix4::Equals(const Matrix4& other) const noexcept {
    const std::array<float, 16> a = ToFloatArray();
    const std::array<float, 16> b = other.ToFloatArray();
    bool equal = true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        equal = equal && a[i] == b[i];
    }
    return equal;
}

bool Matrix4::EqualsObject(const std::any& other) const noexcept {
    // An empty value or one of another type gives a null pointer here rather than an exception, so
    // the result is false.
    const auto* matrix = std::any_cast<Matrix4>(&other);
    return matrix != nullptr && Equals(*matrix);
}

std::int32_t Matrix4::GetHashCode() const noexcept {
    std::int32_t hash = 0;
    for (const float element : ToFloatArray()) {
        hash = HashAdd(hash, HashFloat(element));
    }
    return hash;
}

std::string Matrix4::ToString() const {
    // The labels carry the opening brace and the separating spaces, so the loop needs no special
    // case for the first element. Their order must match ToFloatArray.
    static constexpr const char* labels[16] = {"{M11:", " M12:", " M13:", " M14:", " M21:", " M22:", " M23:", " M24:",
                                               " M31:", " M32:", " M33:", " M34:", " M41:", " M42:", " M43:", " M44:"};
    const std::array<float, 16> elements = ToFloatArray();
    std::string text;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        text += labels[i];
        text += FloatText(elements[i]);
    }
    text += "}";
    return text;
}

std::string Matrix4::DebugText() const {
    // An exact identity prints as a fixed text; a matrix even slightly off prints its numbers.
    if (*this == Identity()) {
        return std::string(IdentityDebugText);
    }
    const std::array<float, 16> elements = ToFloatArray();
    std::string text;
    for (std::size_t row = 0; row < 4; ++row) {
        text += "( ";
        for (std::size_t column = 0; column < 4; ++column) {
            if (column > 0) {
                text += " ";
            }
            text += FloatText(elements[row * 4 + column]);
        }
        // Two spaces separate the rows, and the last row has none after it, so the text ends with
        // the bracket.
        text += row < 3 ? " )  " : " )";
    }
    return text;
}

Matrix4 operator+(const Matrix4& a, const Matrix4& b) noexcept { return Matrix4::Add(a, b); }
Matrix4 operator-(const Matrix4& a, const Matrix4& b) noexcept { return Matrix4::Subtract(a, b); }
Matrix4 operator-(const Matrix4& a) noexcept { return Matrix4::Negate(a); }
// Between two matrices this is the row-by-column product, while the division operator below works
// element by element, so a * b / b does not in general give a back.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) noexcept { return Matrix4::Multiply(a, b); }
Matrix4 operator*(const Matrix4& a, float factor) noexcept { return Matrix4::MultiplyScalar(a, factor); }
Matrix4 operator/(const Matrix4& a, const Matrix4& b) noexcept { return Matrix4::Divide(a, b); }
Matrix4 operator/(const Matrix4& a, float divisor) noexcept { return Matrix4::DivideScalar(a, divisor); }
bool operator==(const Matrix4& a, const Matrix4& b) noexcept { return a.Equals(b); }
bool operator!=(const Matrix4& a, const Matrix4& b) noexcept { return !a.Equals(b); }

}  // namespace fw

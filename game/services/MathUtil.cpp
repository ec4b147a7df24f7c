/*
 * Implements bit scans, bit counts, clamps, trigonometric wrappers, a quadratic solver and two
 * integer classifications without any mutable state. The highest-bit functions fill all bits below
 * the top one and look the result up by a multiply and shift. Their tables are built at compile
 * time with the same multipliers and shifts, so a constant or shift changed in one place has to
 * change in the other.
 */
#include "game/services/MathUtil.h"

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

constexpr std::uint32_t DeBruijn32 = 0x07C4ACDDu;
constexpr std::uint64_t DeBruijn64 = 0x6C04F118E9966F6Bull;

constexpr std::array<std::int32_t, 32> MakeBitPositionTable32() {
    std::array<std::int32_t, 32> table{};
    for (std::uint32_t k = 0; k < 32; ++k) {
        // Entry k belongs to the value with bits 0 to k set. For k = 31 the shift would be by 32,
        // which is undefined for a 32-bit value, so that mask is written out.
        const std::uint32_t smeared = k == 31 ? 0xFFFFFFFFu : (std::uint32_t{1} << (k + 1)) - 1;
        table[(smeared * DeBruijn32) >> 27] = static_cast<std::int32_t>(k);
    }
    return table;
}

// Stores the number of low bits set, 0 to 64, instead of an index, so zero gets an entry of its
// own. Those 65 cases use part of the 128 slots; the rest stay 0.
constexpr std::array<std::int32_t, 128> MakeBitCountTable64() {
    std::array<std::int32_t, 128> table{};
    for (std::uint32_t k = 0; k <= 64; ++k) {
        const std::uint64_t smeared = k == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1;
        table[(smeared * DeBruijn64) >> 57] = static_cast<std::int32_t>(k);
    }
    return table;
}

constexpr std::array<std::int32_t, 32> BitPosition32 = MakeBitPositionTable32();
constexpr std::array<std::int32_t, 128> BitCount64 = MakeBitCountTable64();

constexpr float TwoPi = 6.2831855f;

}  // namespace

// For 40 (binary 101000) the shifts give 63, whose entry is 5. Zero and 1 both land in slot 0, so
// callers that must tell them apart have to test for zero first.
std::int32_t MathUtil::HighestBitIndex32(std::uint32_t v) noexcept {
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return BitPosition32[(v * DeBruijn32) >> 27];
}

// Adds neighbouring bits into 2-bit, then 4-bit, then 8-bit counts; the multiplication sums the
// bytes into the top one. For 0xFF the steps give 0xAA, 0x44 and 8.
std::int32_t MathUtil::PopCount32(std::uint32_t v) noexcept {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return static_cast<std::int32_t>((v * 0x01010101u) >> 24);
}

std::int32_t MathUtil::HighestBitIndex64(std::uint64_t v) noexcept {
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    v |= v >> 32;
    // The table holds a count, so the index is one less: 40 fills to 63, count 6, index 5, and
    // zero gives -1.
    return BitCount64[(v * DeBruijn64) >> 57] - 1;
}

std::int32_t MathUtil::PopCount64(std::uint64_t v) noexcept {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::int32_t>((v * 0x0101010101010101ull) >> 56);
}

bool MathUtil::SolveQuadratic(float a, float b, float c, float& r1, float& r2) noexcept {
    // Computed in double and rounded to float before the sign test, so the rounded value decides
    // whether there are roots.
    const auto d = static_cast<float>(static_cast<double>(b) * b + (-4.0 * a) * c);
    if (d < 0.0f) {
        r1 = 0.0f;
        r2 = 0.0f;
        return false;
    }
    const float s = std::sqrt(d);
    const auto k = static_cast<float>(1.0 / (2.0 * a));
    // For a = 1, b = -3, c = 2 the discriminant is 1, giving r1 = 2 and r2 = 1. With a negative a,
    // k is negative and r1 is the smaller root.
    r1 = (s - b) * k;
    r2 = (-b - s) * k;
    return true;
}

float MathUtil::ClampFloat(float v, float min, float max) noexcept {
    if (v > max) {
        v = max;
    }
    // NaN fails every comparison, so the negated test catches it; v < min would let it through.
    if (!(v >= min)) {
        v = min;
    }
    return v;
}

std::int32_t MathUtil::ClampInt(std::int32_t v, std::int32_t min, std::int32_t max) noexcept {
    if (v > max) {
        v = max;
    }
    if (v < min) {
        v = min;
    }
    return v;
}

float MathUtil::Cos(float angle) noexcept { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float MathUtil::Sin(float angle) noexcept { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float MathUtil::Tan(float angle) noexcept { return static_cast<float>(std::tan(static_cast<double>(angle))); }
float MathUtil::Atan2(float y, float x) noexcept {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float MathUtil::Acos(float v) noexcept { return static_cast<float>(std::acos(static_cast<double>(v))); }
float MathUtil::Sqrt(float v) noexcept { return std::sqrt(v); }

std::int32_t MathUtil::AngleToSector(std::int32_t n, float x, float y) noexcept {
    float angle = Atan2(y, x);
    const std::int32_t count = n > 1 ? n : 1;
    const float width = TwoPi / static_cast<float>(count);
    // Atan2 gives -pi to pi; this shifts it to above 0 and up to 2 pi, so +x itself becomes a full
    // turn.
    if (!(angle > 0.0f)) {
        angle += TwoPi;
    }
    // Half a width centres the sectors on their directions. With n = 4, +x gives 4.5 widths,
    // truncated to 4 and wrapped to 0, while +y gives 1.5 and sector 1.
    const float t = angle + width * 0.5f;
    // A NaN direction has no sector; answer the first instead of converting NaN to an integer.
    const double quotient = std::trunc(static_cast<double>(t) / static_cast<double>(width));
    if (!std::isfinite(quotient)) {
        return 0;
    }
    const auto sector = static_cast<std::int64_t>(quotient) % count;
    return static_cast<std::int32_t>(sector < 0 ? sector + count : sector);
}

std::int32_t MathUtil::HighestDifferingDigit(std::int32_t a, std::int32_t b) noexcept {
    // Magnitudes in 64 bits, so the most negative value has one.
    std::int64_t x = std::llabs(static_cast<std::int64_t>(a));
    std::int64_t y = std::llabs(static_cast<std::int64_t>(b));
    std::int64_t divisor = 1000000000;
    // Each pass compares one digit, then strips it from both numbers. For 1234 and 1254 the
    // thousands and hundreds agree and the tens differ, so the answer is 2. After the loop only
    // the units are left.
    for (std::int32_t position = 10; position >= 2; --position) {
        if (x / divisor != y / divisor) {
            return position;
        }
        x %= divisor;
        y %= divisor;
        divisor /= 10;
    }
    return x != y ? 1 : 0;
}

const std::array<std::int32_t, 32>& MathUtil::BitPositionTable32() noexcept { return BitPosition32; }
const std::array<std::int32_t, 128>& MathUtil::BitCountTable64() noexcept { return BitCount64; }

}  // namespace game

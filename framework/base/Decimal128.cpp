/*
 * Implements construction, conversion and comparison of decimals held as a 96-bit integer and a
 * power-of-ten scale. Text output and equality copy the three words into a Magnitude and work on
 * that copy with 32-bit steps carried in 64 bits, so the decimal itself is never changed.
 */
#include "framework/base/Decimal128.h"

#include <algorithm>
#include <cmath>

#include "framework/base/Errors.h"

namespace fw {

namespace {

// The 96-bit magnitude as three words, most significant last, worked on by small divisions.
struct Magnitude {
    // Least significant word first, so carries run upward through the array and divisions run
    // downward.
    std::uint32_t words[3];

    bool IsZero() const noexcept { return words[0] == 0 && words[1] == 0 && words[2] == 0; }

    // Divides in place and answers the remainder.
    std::uint32_t DivideBy(std::uint32_t divisor) noexcept {
        // Long division from the top word down. The remainder stays below the divisor, so each
        // quotient fits in 32 bits: for words {0, 1, 0} divided by 10, the middle word leaves 1,
        // and the low word then gives 429496729 with remainder 6. The divisor must not be zero.
        std::uint64_t remainder = 0;
        for (int i = 2; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | words[i];
            words[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }
};

// Compares a * 10^shift with b for magnitudes that fit in 96 bits after scaling; false when the
// scaled value would overflow, which then cannot equal b.
bool ScaledEquals(Magnitude a, std::uint32_t shift, const Magnitude& b) noexcept {
    for (std::uint32_t i = 0; i < shift; ++i) {
        std::uint64_t carry = 0;
        for (std::uint32_t& word : a.words) {
            const std::uint64_t product = static_cast<std::uint64_t>(word) * 10u + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        // A carry out of the top word means the product needs more than 96 bits, and further
        // multiplying could only enlarge it.
        if (carry != 0) {
            return false;
        }
    }
    return std::equal(std::begin(a.words), std::end(a.words), std::begin(b.words));
}

}  // namespace

Decimal128::Decimal128(std::uint32_t low, std::uint32_t middle, std::uint32_t high, bool negative, std::uint32_t scale)
    : low_(low), middle_(middle), high_(high) {
    if (scale > MaxScale) {
        throw ArgumentOutOfRangeError("scale: a decimal has at most 28 decimal places");
    }
    flags_ = (scale << 16) | (negative ? 0x80000000u : 0u);
}

Decimal128 Decimal128::FromBits(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags) {
    const std::uint32_t scale = (flags >> 16) & 0xFFu;
    // The mask covers bits 0-15 and 24-30, which must all be clear.
    if ((flags & 0x7F00FFFFu) != 0 || scale > MaxScale) {
        throw ArgumentError("invalid decimal flags word");
    }
    return Decimal128(low, middle, high, (flags & 0x80000000u) != 0, scale);
}

double Decimal128::ToDouble() const noexcept {
    const double magnitude = static_cast<double>(high_) * 18446744073709551616.0 +
                             static_cast<double>((static_cast<std::uint64_t>(middle_) << 32) | low_);
    const double value = magnitude / std::pow(10.0, static_cast<double>(Scale()));
    return IsNegative() ? -value : value;
}

std::string Decimal128::ToString() const {
    Magnitude m{{low_, middle_, high_}};
    std::string digits;
    while (!m.IsZero()) {
        digits.push_back(static_cast<char>('0' + m.DivideBy(10)));
    }
    const std::size_t scale = Scale();
    // Digits are stored lowest first, and padding guarantees one digit before the point: 5 with
    // scale 3 becomes four digits and prints as 0.005. Zero, which yields no digits above, gets
    // its "0" here too.
    while (digits.size() <= scale) {
        digits.push_back('0');
    }
    std::string text = IsNegative() ? "-" : "";
    for (std::size_t i = digits.size(); i-- > 0;) {
        text.push_back(digits[i]);
        if (i == scale && scale != 0) {
            text.push_back('.');
        }
    }
    return text;
}

bool operator==(const Decimal128& a, const Decimal128& b) noexcept {
    // Zeros are settled before the sign test, which would otherwise tell 0 from -0.
    if (a.IsZero() || b.IsZero()) {
        return a.IsZero() && b.IsZero();
    }
    if (a.IsNegative() != b.IsNegative()) {
        return false;
    }
    const Magnitude ma{{a.low_, a.middle_, a.high_}};
    const Magnitude mb{{b.low_, b.middle_, b.high_}};
    // The operand with fewer decimal places is scaled up to match the other: for 1.5 and 1.50, 15
    // is multiplied by 10 once and compared with 150. Scaling up loses no digits, as dividing
    // could.
    return a.Scale() <= b.Scale() ? ScaledEquals(ma, b.Scale() - a.Scale(), mb)
                                  : ScaledEquals(mb, a.Scale() - b.Scale(), ma);
}

}  // namespace fw

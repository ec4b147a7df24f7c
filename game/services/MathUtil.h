#pragma once

#include <array>
#include <cstdint>

namespace game {

// Small numeric helpers shared by the game: bit index and count on the flag sets, clamps,
// single-precision wrappers of the double-precision trigonometric functions, a quadratic solver,
// the sector of a direction and the highest differing decimal digit of two counters. Pure
// functions; the two lookup tables are constant data.
class MathUtil {
public:
    MathUtil() = delete;

    // Index of the highest set bit; 0 for 0 and 1.
    static std::int32_t HighestBitIndex32(std::uint32_t v) noexcept;
    static std::int32_t PopCount32(std::uint32_t v) noexcept;
    // Index of the highest set bit; -1 for 0.
    static std::int32_t HighestBitIndex64(std::uint64_t v) noexcept;
    static std::int32_t PopCount64(std::uint64_t v) noexcept;

    // The real roots of a x^2 + b x + c = 0: true with both roots, false with both outputs 0. No
    // special case for a = 0 (the roots come out infinite or not-a-number).
    static bool SolveQuadratic(float a, float b, float c, float& r1, float& r2) noexcept;

    // min wins when min > max; a NaN value becomes min.
    static float ClampFloat(float v, float min, float max) noexcept;
    // min wins when min > max.
    static std::int32_t ClampInt(std::int32_t v, std::int32_t min, std::int32_t max) noexcept;

    static float Cos(float angle) noexcept;
    static float Sin(float angle) noexcept;
    static float Tan(float angle) noexcept;
    static float Atan2(float y, float x) noexcept;
    static float Acos(float v) noexcept;
    static float Sqrt(float v) noexcept;

    // Sector 0..n-1 of the direction (x, y); sector 0 is centred on +x, numbers grow with the
    // angle. n below 2 gives one sector.
    static std::int32_t AngleToSector(std::int32_t n, float x, float y) noexcept;

    // 0..10: position of the most significant decimal digit in which |a| and |b| differ, 0 when
    // equal. The most negative value counts as its magnitude 2147483648.
    static std::int32_t HighestDifferingDigit(std::int32_t a, std::int32_t b) noexcept;

    // a + b in 32-bit two's complement, wrapping instead of overflowing (counters and totals that
    // hostile saved values could push past the range).
    static constexpr std::int32_t WrappingAdd(std::int32_t a, std::int64_t b) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

    static const std::array<std::int32_t, 32>& BitPositionTable32() noexcept;
    static const std::array<std::int32_t, 128>& BitCountTable64() noexcept;
};

}  // namespace game

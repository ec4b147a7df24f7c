/*
 * Holds the counts of one frame as a plain value that can be added, subtracted and compared. Add
 * and Subtract both go through Combine, which passes each pair of counters to Wrap with a sign
 * that selects the operation.
 */
#pragma once

#include <cstdint>

namespace fw {

// What the device did during one frame; the device zeroes it at every present.
struct FrameGfxCounters {
    std::int64_t Clears = 0;
    std::int64_t Draws = 0;
    std::int64_t PixelShaderSwitches = 0;
    std::int64_t Primitives = 0;
    std::int64_t Sprites = 0;
    std::int64_t TargetSwitches = 0;
    std::int64_t TextureBinds = 0;
    std::int64_t VertexShaderSwitches = 0;

    // Counter by counter, wrapping like the 64-bit counters of a long session would.
    static FrameGfxCounters Add(const FrameGfxCounters& a, const FrameGfxCounters& b) noexcept {
        return Combine(a, b, 1);
    }
    static FrameGfxCounters Subtract(const FrameGfxCounters& a, const FrameGfxCounters& b) noexcept {
        return Combine(a, b, -1);
    }

    friend bool operator==(const FrameGfxCounters&, const FrameGfxCounters&) = default;

private:
    // The arithmetic runs on unsigned values because signed overflow is undefined in C++, while
    // unsigned wraps modulo 2^64. The largest int64 plus 1 therefore becomes the smallest, and 3
    // minus 5 still comes back as -2.
    static std::int64_t Wrap(std::int64_t a, std::int64_t b, int sign) noexcept {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        return static_cast<std::int64_t>(sign > 0 ? ua + ub : ua - ub);
    }
    // A new counter needs its own line here, or it stays 0 in every sum and difference, although
    // the defaulted comparison includes it by itself.
    static FrameGfxCounters Combine(const FrameGfxCounters& a, const FrameGfxCounters& b, int sign) noexcept {
        FrameGfxCounters r;
        r.Clears = Wrap(a.Clears, b.Clears, sign);
        r.Draws = Wrap(a.Draws, b.Draws, sign);
        r.PixelShaderSwitches = Wrap(a.PixelShaderSwitches, b.PixelShaderSwitches, sign);
        r.Primitives = Wrap(a.Primitives, b.Primitives, sign);
        r.Sprites = Wrap(a.Sprites, b.Sprites, sign);
        r.TargetSwitches = Wrap(a.TargetSwitches, b.TargetSwitches, sign);
        r.TextureBinds = Wrap(a.TextureBinds, b.TextureBinds, sign);
        r.VertexShaderSwitches = Wrap(a.VertexShaderSwitches, b.VertexShaderSwitches, sign);
        return r;
    }
};

}  // namespace fw

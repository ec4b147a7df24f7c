#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "game/data/WeaponTemplate.h"

// The cycle length is a float sum of up to 2^31 passes over the groups' delays. Done one addition at
// a time, a large repeat count in a data file would hold the load for seconds or more, so runs of
// passes are added at once where that provably gives the same float:
//
// While every partial sum stays inside one stretch of floats with one spacing u (one power of two of
// one sign, or the evenly spaced floats around zero), adding a delay rounds the sum to a multiple of u,
// and the result depends only on the sum's parity in units of u (a tie rounds to the even multiple).
// So when two passes move the sum by an even number of u, the next two passes start with the same
// parity, round every delay the same way and move it by the same amount: the sum advances in equal
// steps until a partial sum would leave the stretch, and that many double passes are added at once.
// Outside those conditions passes are summed one addition at a time.

namespace game {

namespace {

// Passes left before runs are looked for; a cycle of the usual few passes is always summed plainly.
constexpr std::int64_t FastForwardFrom = 16;

bool SameSum(float a, float b) noexcept {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

void AddPass(std::span<const WeaponShotGroup> groups, float& sum) noexcept {
    for (const WeaponShotGroup& group : groups) {
        sum += group.Delay;
    }
}

// The evenly spaced stretch of floats around a sum, shrunk by one step at each end so that an exact
// sum rounding into it lay inside the stretch before rounding. In units of the spacing u, whose
// multiples up to 2^25 are exact in double.
struct Stretch {
    double u;
    std::int64_t lo;
    std::int64_t hi;
};

std::optional<Stretch> StretchOf(float sum) noexcept {
    if (!std::isfinite(sum)) {
        return std::nullopt;
    }
    int exponent = 0;
    std::frexp(static_cast<double>(sum), &exponent);
    // The subnormals and the lowest normal power of two share the spacing 2^-149, across zero.
    if (sum == 0.0f || exponent <= -125) {
        constexpr std::int64_t edge = std::int64_t{1} << 24;
        return Stretch{std::ldexp(1.0, -149), -edge + 1, edge - 1};
    }
    // [2^(e-1), 2^e) holds the multiples 2^23 .. 2^24 - 1 of u = 2^(e-24).
    const std::int64_t low = std::int64_t{1} << 23;
    const std::int64_t high = std::int64_t{1} << 24;
    if (sum > 0.0f) {
        return Stretch{std::ldexp(1.0, exponent - 24), low + 1, high - 1};
    }
    return Stretch{std::ldexp(1.0, exponent - 24), -high + 1, -low - 1};
}

// Index of a float known to be a multiple of u.
std::int64_t Steps(float value, double u) noexcept { return static_cast<std::int64_t>(static_cast<double>(value) / u); }

// Sums two passes one addition at a time and, when they qualify, the further double passes that repeat
// them. Returns the passes added (at most remaining, which is at least 2).
std::int64_t AddPassesFastForward(std::span<const WeaponShotGroup> groups, float& sum, std::int64_t remaining) noexcept {
    const std::optional<Stretch> stretch = StretchOf(sum);
    bool inside = stretch.has_value();
    // Bounds compared in double first, so that only sums inside are turned into indexes.
    const auto check = [&](float value) {
        if (inside) {
            const double v = value;
            inside = v >= static_cast<double>(stretch->lo) * stretch->u && v <= static_cast<double>(stretch->hi) * stretch->u;
        }
    };
    const float start = sum;
    check(start);
    // Partial sums of the two passes, as their lowest and highest index.
    std::int64_t lowest = inside ? Steps(start, stretch->u) : 0;
    std::int64_t highest = lowest;
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        for (const WeaponShotGroup& group : groups) {
            sum += group.Delay;
            check(sum);
            if (inside) {
                const std::int64_t k = Steps(sum, stretch->u);
                lowest = std::min(lowest, k);
                highest = std::max(highest, k);
            }
        }
    }
    if (!inside) {
        return 2;
    }
    const std::int64_t step = Steps(sum, stretch->u) - Steps(start, stretch->u);
    if (step == 0 || step % 2 != 0) {
        return 2;
    }
    // Each further double pass moves every partial sum by step; the extreme one must stay inside.
    const std::int64_t room = step > 0 ? (stretch->hi - highest) / step : (lowest - stretch->lo) / -step;
    const std::int64_t doubles = std::min(room, (remaining - 2) / 2);
    if (doubles <= 0) {
        return 2;
    }
    sum = static_cast<float>(static_cast<double>(sum) + static_cast<double>(doubles * step) * stretch->u);
    return 2 + 2 * doubles;
}

}  // namespace

float WeaponTemplate::CycleDelaySum(std::span<const WeaponShotGroup> groups, std::int32_t repeatCount) {
    float sum = 0.0f;
    if (repeatCount < 1) {
        return sum;
    }
    if (!groups.empty()) {
        AddPass(groups.subspan(1), sum);
    }
    std::int64_t remaining = repeatCount - 1;
    while (remaining > 0) {
        const float before = sum;
        if (remaining >= FastForwardFrom) {
            remaining -= AddPassesFastForward(groups, sum, remaining);
        } else {
            AddPass(groups, sum);
            --remaining;
        }
        // Passes that leave the sum as it was leave it so for good: each pass depends on the sum alone,
        // and never cycles back to it (a pass is monotonic in the sum, so one that moved the sum up
        // or down cannot be undone by the next).
        if (SameSum(sum, before)) {
            break;
        }
    }
    return sum;
}

}  // namespace game

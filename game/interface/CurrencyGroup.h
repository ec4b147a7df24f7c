#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"

namespace game {

// The HUD's currency counters and banking popup: the small digit rows, the sparkles and the
// per-digit roll of the two counters.
struct CurrencyGroup {
    CurrencyGroup();

    // Three rows of ten digits and two signs.
    std::array<std::array<fw::IntRect, 12>, 3> SmallDigitRects{};
    std::array<std::array<fw::IntRect, 12>, 3> AltSmallDigitRects{};
    std::array<std::array<fw::IntRect, 5>, 2> CurrencySparkleRects{};
    std::array<std::array<fw::IntRect, 5>, 2> AltCurrencySparkleRects{};
    std::array<std::array<std::int32_t, 5>, 2> CurrencyDigitFrames{};
    std::array<std::array<float, 5>, 2> CurrencyDigitTimers{};
    std::array<std::int32_t, 2> CurrencyBumpDigit{};
    fw::IntRect AltCurrencyIconRect;
};

}  // namespace game

#include "game/services/TimeParts.h"

#include <cmath>

#include "framework/base/FloatConvert.h"

namespace game {

TimeParts::TimeParts(float seconds) noexcept {
    const double wide = seconds;
    Minutes = fw::TruncateToInt32(wide / 60.0);
    // The remainder within the minute is kept in single precision, as the displays show it.
    const float withinMinute = static_cast<float>(std::fmod(wide, 60.0));
    Seconds = fw::TruncateToInt32(withinMinute);
    Milliseconds = fw::TruncateToInt32(std::fmod(static_cast<double>(withinMinute), 1.0) * 1000.0);
}

std::int32_t TimeParts::TotalMilliseconds() const noexcept {
    const std::uint32_t total = static_cast<std::uint32_t>(Milliseconds) + 1000u * static_cast<std::uint32_t>(Seconds) +
                                60000u * static_cast<std::uint32_t>(Minutes);
    return static_cast<std::int32_t>(total);
}

}  // namespace game

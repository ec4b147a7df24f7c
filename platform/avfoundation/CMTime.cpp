#include "platform/avfoundation/CMTime.h"

#include <cmath>
#include <limits>

namespace platform {

CMTime CMTime::MakeWithSeconds(double seconds, std::int32_t timescale) noexcept {
    const double scaled = std::nearbyint(seconds * timescale);
    // Out-of-range and NaN times clamp to the ends of the range rather than wrapping.
    if (!(scaled > static_cast<double>(std::numeric_limits<std::int64_t>::min()))) {
        return {scaled != scaled ? 0 : std::numeric_limits<std::int64_t>::min(), timescale};
    }
    if (scaled >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return {std::numeric_limits<std::int64_t>::max(), timescale};
    }
    return {static_cast<std::int64_t>(scaled), timescale};
}

}  // namespace platform

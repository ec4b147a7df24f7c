#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/world/InteractiveObject.h"

namespace game {

std::int32_t InteractiveObject::Price() const {
    return ConstantTables::Instance().LookupItemValue(kind, priceMode == HealthPrice, rerollCount);
}

std::int32_t InteractiveObject::Funds() const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // Widened: a carried debt and the banked currency may sum past either limit.
    const std::int64_t funds = priceMode == HealthPrice
                                   ? std::int64_t{profile.Health} - 1
                                   : std::int64_t{profile.BonusCurrency} + std::int64_t{profile.Currency};
    constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(funds, Lowest, Highest));
}

std::int32_t InteractiveObject::PriceDigits(std::int32_t price) noexcept {
    // Counted on the integer: a zeroed or negative price still shows one digit.
    std::int32_t digits = 1;
    for (std::int64_t rest = price < 0 ? -std::int64_t{price} : price; rest >= 10; rest /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace game

/*
 * Holds the run's health, guard, currencies, floor position and stat levels to their ranges, and
 * derives the combat factors from them. The setters do more than store: gains feed the run and
 * lifetime tallies, currency can heal, and reaching certain values unlocks achievements, so a
 * direct write to a field skips those effects. The factors are worked out at each call from stat
 * levels, health, currencies and held run flags, so nothing has to be refreshed when one of these
 * changes.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "game/services/AchievementTracker.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t HealStep = 1000;
constexpr std::int32_t HealSound = 179;
constexpr std::int32_t MaxHealthAchievement = 12;
constexpr std::int32_t FloorCycleLength = 10;
constexpr std::int32_t FloorCap = 25;
constexpr std::int32_t LongFloorCap = 30;

std::int32_t CapCurrency(std::int32_t v) noexcept { return std::min(v, PlayerProfile::CurrencyLimit); }

// A gain (never a loss) adds to the run's and the lifetime's total.
void CountGain(std::int32_t old, std::int32_t v, std::int32_t& runTotal, std::uint32_t& lifetimeTotal) noexcept {
    // Taken in 64 bits, since the difference of two 32-bit values can overflow. The callers must
    // count before they store, or the old value is lost.
    const std::int64_t gain = std::int64_t{v} - old;
    if (gain > 0) {
        runTotal = MathUtil::WrappingAdd(runTotal, gain);
        lifetimeTotal += static_cast<std::uint32_t>(gain);
    }
}

// The floor position as a reward multiplier: floor number + cycle / 10.
std::int32_t ScaleByFloor(std::int32_t value, std::int32_t floorNumber, std::int32_t floorCycle) noexcept {
    // Zero and negative amounts pass through unscaled.
    if (value < 1) {
        return value;
    }
    // Floor 2 with cycle 5 gives 2.5, so 1000 becomes 2500; fractions of the result are cut off.
    const auto multiplier = static_cast<float>(static_cast<double>(floorCycle) * static_cast<double>(0.1f) +
                                               static_cast<double>(floorNumber));
    return fw::TruncateToInt32(static_cast<float>(value) * multiplier);
}

// The terms the attack and shot factors share, added in their place of the sum (single precision,
// so the order of the additions matters): a twentieth per missing health point under run flag 17,
// and a half at full health (flag 29) and at the last point (flag 30).
void AddMissingHealthTerm(const PlayerProfile& profile, float& factor) noexcept {
    if (profile.IsRunFlagHeld(17)) {
        // With 7 health at most and 3 left, four points are missing and the factor gains 0.2.
        factor += 0.05f * static_cast<float>(std::int64_t{profile.MaxHealth} - profile.Health);
    }
}

void AddHealthEdgeTerms(const PlayerProfile& profile, float& factor) noexcept {
    if (profile.IsRunFlagHeld(29) && profile.Health == profile.MaxHealth) {
        factor += 0.5f;
    }
    // Not an alternative to the test above: with a maximum of 1 and both flags held, both halves
    // are added.
    if (profile.IsRunFlagHeld(30) && profile.Health == 1) {
        factor += 0.5f;
    }
}

}  // namespace

// Zero is applied last, so health cannot end up negative whatever MaxHealth holds.
void PlayerProfile::SetHealth(std::int32_t v) noexcept { Health = std::max(std::min(v, MaxHealth), 0); }

// Sets only an upper bound and leaves Health alone; a caller that lowers the maximum has to bring
// Health down itself, as LowerMaxHealth does. The achievement is unlocked on crossing the limit,
// not on later calls made at the limit.
void PlayerProfile::SetMaxHealth(std::int32_t v) {
    const std::int32_t old = MaxHealth;
    MaxHealth = std::min(v, MaxHealthLimit);
    if (v >= MaxHealthLimit && old < MaxHealthLimit) {
        AchievementTracker::Instance().Unlock(MaxHealthAchievement);
    }
}

void PlayerProfile::SetGuardPoints(std::int32_t v) noexcept { GuardPoints = std::max(std::min(v, GuardCapacity), 0); }

void PlayerProfile::SetBonusCurrency(std::int32_t v) noexcept {
    CountGain(BonusCurrency, v, RunTally1, StatTotal1);
    BonusCurrency = CapCurrency(v);
}

void PlayerProfile::SetCurrency(std::int32_t v) {
    // Under run flag 40 the currency gained heals: a point per 1000, at most one per gain.
    if (IsRunFlagHeld(40) && v > Currency) {
        // The remainder is kept for the next gain: 700 stored and 600 gained heal one point and
        // leave 300. A gain of 2500 from zero heals one point and leaves 1500, so the next gain
        // heals again. The old Currency is needed here, hence the store at the end.
        HealProgress = MathUtil::WrappingAdd(HealProgress, std::int64_t{v} - Currency);
        if (HealProgress >= HealStep) {
            HealProgress -= HealStep;
            Health = std::min(std::max(MathUtil::WrappingAdd(Health, 1), 0), MaxHealth);
            SoundManager::Instance().Play(HealSound);
        }
    }
    Currency = CapCurrency(v);
}

void PlayerProfile::SetUpgradePoints(std::int32_t v) noexcept {
    CountGain(UpgradePoints, v, RunTally2, StatTotal2);
    UpgradePoints = CapCurrency(v);
}

void PlayerProfile::SetUpgradeCurrency(std::int32_t v) noexcept { UpgradeCurrency = CapCurrency(v); }

// The position is ten times FloorNumber plus FloorCycle. From floor 1, a value of 12 carries to
// floor 2, cycle 2. From floor 2, a value of 10 would reach 30, so it is held at floor 2, cycle 5,
// or under run flag 6 at floor 3, cycle 0. A value below ten is stored as it is, with no cap or
// achievement check.
void PlayerProfile::SetFloorCycle(std::int32_t v) {
    const std::int32_t oldNumber = FloorNumber;
    FloorCycle = v;
    if (v < FloorCycleLength) {
        return;
    }
    // One carry per call, held at the cap.
    const std::int64_t number = std::int64_t{FloorNumber} + 1;
    const std::int32_t cycle = v - FloorCycleLength;
    const std::int32_t cap = GetFloorCap();
    if (number * FloorCycleLength + cycle >= cap) {
        FloorNumber = cap / FloorCycleLength;
        FloorCycle = cap % FloorCycleLength;
    } else {
        FloorNumber = static_cast<std::int32_t>(number);
        FloorCycle = cycle;
    }

    AchievementTracker& achievements = AchievementTracker::Instance();
    if (oldNumber < 2 && FloorNumber >= 2) {
        achievements.Unlock(16);
        // A single call can pass both marks: from floor 1 under run flag 6, a value of 20 reaches
        // 30 and lands on floor 3.
        if (FloorNumber >= 3) {
            achievements.Unlock(17);
        }
    } else if (oldNumber == 2 && FloorNumber >= 3) {
        achievements.Unlock(17);
    }
}

// Counts from zero at floor 1, cycle 0; floor 2, cycle 5 is index 15.
std::int32_t PlayerProfile::GetFloorIndex() const noexcept {
    return MathUtil::WrappingAdd(MathUtil::WrappingAdd(FloorCycle, std::int64_t{FloorNumber} * FloorCycleLength),
                                 -FloorCycleLength);
}

std::int32_t PlayerProfile::GetFloorCap() const noexcept { return IsRunFlagHeld(6) ? LongFloorCap : FloorCap; }

// Writes the field directly, so the scaled amount does not count as a gain that heals under run
// flag 40.
void PlayerProfile::ScaleCurrencyByFloor() noexcept { Currency = ScaleByFloor(Currency, FloorNumber, FloorCycle); }

void PlayerProfile::ScaleUpgradeCurrencyByFloor() noexcept {
    UpgradeCurrency = ScaleByFloor(UpgradeCurrency, FloorNumber, FloorCycle);
}

void PlayerProfile::SetSpecialMeter(float v) noexcept { SpecialMeter = std::min(v, SpecialMeterMax); }

// These setters bound the levels from above only; the caller must not pass a negative level. The
// caps also limit the factors below: level 20 of StatLevel3 alone doubles the attack factor.
void PlayerProfile::SetStatLevel0(std::int32_t v) noexcept { StatLevel0 = std::min(v, 20); }
void PlayerProfile::SetStatLevel1(std::int32_t v) noexcept { StatLevel1 = std::min(v, 5); }
void PlayerProfile::SetStatLevel2(std::int32_t v) noexcept { StatLevel2 = std::min(v, 10); }
void PlayerProfile::SetStatLevel3(std::int32_t v) noexcept { StatLevel3 = std::min(v, 20); }
void PlayerProfile::SetStatLevel4(std::int32_t v) noexcept { StatLevel4 = std::min(v, 20); }
void PlayerProfile::SetStatLevel5(std::int32_t v) noexcept { StatLevel5 = std::min(v, 20); }
void PlayerProfile::SetStatLevel6(std::int32_t v) noexcept { StatLevel6 = std::min(v, 10); }

// The bonuses add up instead of multiplying: StatLevel3 at 4 and run flag 36 give 1 + 0.2 + 0.5 =
// 1.7.
float PlayerProfile::ComputeAttackFactor() const noexcept {
    float factor = 1.0f + 0.05f * static_cast<float>(StatLevel3);
    AddMissingHealthTerm(*this, factor);
    if (IsRunFlagHeld(18)) {
        factor += 0.1f * static_cast<float>(RunCounterA);
    }
    if (IsRunFlagHeld(36)) {
        factor += 0.5f;
    }
    AddHealthEdgeTerms(*this, factor);
    if (IsRunFlagHeld(28)) {
        // A twentieth per thousand held, up to a half.
        const std::int64_t held = std::int64_t{BonusCurrency} + Currency;
        // The integer division counts full thousands only, so 3999 gives 0.15. At 10000 the sum
        // reaches 0.5, where the other branch holds it.
        factor += held < 11000 ? 0.05f * static_cast<float>(held / 1000) : 0.5f;
    }
    return factor;
}

float PlayerProfile::ComputeShotFactor() const noexcept {
    float factor = 1.0f + 0.05f * static_cast<float>(StatLevel4);
    AddMissingHealthTerm(*this, factor);
    if (IsRunFlagHeld(44)) {
        // The gain that goes with GetEffectiveLevel, where the same flag limits the usable shots
        // by the currency held.
        factor += 1.0f;
    }
    AddHealthEdgeTerms(*this, factor);
    if (IsRunFlagHeld(26) && StreakCount >= 1) {
        factor += 0.05f * static_cast<float>(StreakCount);
    }
    if (IsRunFlagHeld(43)) {
        // Comes after all the additions, so the lower bound applies to the finished sum.
        factor = std::max(factor - 0.5f, 0.0f);
    }
    return factor;
}

float PlayerProfile::ComputeStatLevel5Factor() const noexcept { return 1.0f + 0.05f * static_cast<float>(StatLevel5); }

// The cap of 10 on StatLevel6 keeps this at about 0.3 or above.
float PlayerProfile::ComputeStatLevel6Factor() const noexcept { return 1.0f - 0.07f * static_cast<float>(StatLevel6); }

// Falls by a twentieth per missing health point, down to a half: four missing points give 0.8, ten
// or more give 0.5.
float PlayerProfile::ComputeWoundFactor() const noexcept {
    if (!IsRunFlagHeld(8)) {
        return 1.0f;
    }
    return 1.0f - std::min(0.05f * static_cast<float>(std::int64_t{MaxHealth} - Health), 0.5f);
}

// A negative number is a caller's error and throws, while one past the end is ignored and reads
// back as not set.
void PlayerProfile::MarkSecondaryFlag(std::int32_t n) {
    if (n < 0) {
        throw fw::IndexOutOfRangeError("secondary flag " + std::to_string(n));
    }
    if (n < SecondaryFlagCount) {
        SecondaryFlags[static_cast<std::size_t>(n)] = true;
    }
}

bool PlayerProfile::IsSecondaryFlagSet(std::int32_t n) const {
    if (n < 0) {
        throw fw::IndexOutOfRangeError("secondary flag " + std::to_string(n));
    }
    return n < SecondaryFlagCount && SecondaryFlags[static_cast<std::size_t>(n)];
}

}  // namespace game
